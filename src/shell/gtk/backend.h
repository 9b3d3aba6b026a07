// The real window shell on GTK 3 + WebKitGTK 4.1 + X11. This header is free of platform
// headers so that the process entry can include it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace tolvane::shell::gtk {

class GtkBackend : public Backend {
  public:
    GtkBackend(int argc, char** argv);
    ~GtkBackend() override;

    // Single-instance check before GTK is even loaded (a second launch ends here with 0),
    // then the shell module: gtk_init, the default window icon, the services in order.
    Status build(AppSpec spec) override;
    // The GTK main loop with the ready sequence at its start; returns the exit code.
    int run() override;

  private:
    std::vector<std::string> args_;
    std::unique_ptr<Backend> shell_;
};

}  // namespace tolvane::shell::gtk
