/*
 * Posts desktop notifications over the session D-Bus. The constructor starts an asynchronous bus
 * connection; until on_bus delivers it, post queues title and body pairs in waiting_, which on_bus
 * then sends in order, or drops for good if no bus can be had, making later posts no-ops. The
 * destructor cancels a connection still pending, so on_bus returns before it touches the freed
 * object.
 */
#include "shell/gtk/notifier.h"

namespace tolvane::shell::gtk {

Notifier::Notifier(std::string app_name) : app_name_(std::move(app_name)) {
    cancel_ = g_cancellable_new();
    g_bus_get(G_BUS_TYPE_SESSION, cancel_, on_bus, this);
}

Notifier::~Notifier() {
    g_cancellable_cancel(cancel_);
    g_object_unref(cancel_);
    if (bus_) g_object_unref(bus_);
}

void Notifier::on_bus(GObject*, GAsyncResult* result, gpointer self) {
    GError* err = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &err);
    if (bus == nullptr) {
        bool cancelled = g_error_matches(err, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(err);
        if (cancelled) return;  // the notifier is gone
        auto* n = static_cast<Notifier*>(self);
        n->bus_failed_ = true;
        n->waiting_.clear();
        return;
    }
    auto* n = static_cast<Notifier*>(self);
    n->bus_ = bus;
    for (const auto& [title, body] : n->waiting_) n->send(title, body);
    n->waiting_.clear();
}

void Notifier::post(std::string title, std::string body) {
    if (bus_failed_) return;  // no session bus: nothing can show it
    if (bus_ == nullptr) {
        waiting_.emplace_back(std::move(title), std::move(body));
        return;
    }
    send(title, body);
}

void Notifier::send(const std::string& title, const std::string& body) {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Notify's arguments: the app name, replaces-id 0 (a new notification), no icon, summary,
    // body, no actions, no hints, and expire timeout -1 (the server's default).
    GVariant* args = g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "", title.c_str(),
                                   body.c_str(), &actions, &hints, -1);
    g_dbus_connection_call(bus_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", args, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

}  // namespace tolvane::shell::gtk
