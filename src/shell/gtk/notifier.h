// Notifications through the freedesktop Notifications D-Bus service, posted asynchronously.
#pragma once

#include <gio/gio.h>

#include <string>
#include <utility>
#include <vector>

namespace tolvane::shell::gtk {

class Notifier {
  public:
    explicit Notifier(std::string app_name);
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Main thread. Never waits: the call goes out on the bus and its answer is not awaited.
    void post(std::string title, std::string body);

  private:
    static void on_bus(GObject*, GAsyncResult* result, gpointer self);
    void send(const std::string& title, const std::string& body);

    std::string app_name_;
    GDBusConnection* bus_ = nullptr;
    GCancellable* cancel_ = nullptr;
    bool bus_failed_ = false;
    std::vector<std::pair<std::string, std::string>> waiting_;  // until the bus is there
};

}  // namespace tolvane::shell::gtk
