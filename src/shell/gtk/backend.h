// The real window shell on GTK 3 + WebKitGTK 4.1 + X11. This header is free of platform
// headers so that the process entry can include it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace tolvane::shell::gtk {

class GtkApp;

class GtkBackend : public Backend {
  public:
    GtkBackend(int argc, char** argv);
    ~GtkBackend() override;

    // Single-instance check before GTK starts (a second launch ends here with 0), then
    // gtk_init, the default window icon, the services in order and the application object.
    Status build(AppSpec spec) override;
    // The GTK main loop with the ready sequence at its start; returns the exit code.
    int run() override;

  private:
    std::vector<std::string> args_;
    std::unique_ptr<GtkApp> app_;
};

}  // namespace tolvane::shell::gtk
