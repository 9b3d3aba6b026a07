// The loaded half of the GTK shell: GTK starts here, after the single-instance check.
#include <unistd.h>

#include "config/app_context.h"
#include "shell/gtk/app.h"
#include "shell/gtk/module.h"

namespace tolvane::shell::gtk {

namespace {

// Holds the launch arguments and the claimed single-instance socket until `build` passes them to a
// new `GtkApp`.
class ShellBackend final : public Backend {
  public:
    ShellBackend(std::vector<std::string> args, int listen_fd, std::string socket_path)
        : args_(std::move(args)), listen_fd_(listen_fd), socket_path_(std::move(socket_path)) {}

    Status build(AppSpec spec) override {
        g_set_prgname("tolvane");
        if (!gtk_init_check(nullptr, nullptr)) {
            // No `GtkApp` will take the socket, so it is closed and its path removed here.
            if (listen_fd_ >= 0) {
                close(listen_fd_);
                unlink(socket_path_.c_str());
            }
            return error("failed to initialise GTK: cannot open the display");
        }
        g_set_application_name(spec.context->config.identity.product_name.c_str());
        auto app = std::make_unique<GtkApp>(std::move(spec), args_);
        const auto& icon = app->context().window_icon_png;
        // A window icon that fails to decode is ignored.
        if (!icon.empty()) (void)app->set_app_icon_png(icon.data(), icon.size());
        app->start_services(listen_fd_, socket_path_);
        // `start_services` now owns the descriptor, having either closed it or given it to the
        // server.
        listen_fd_ = -1;
        app_ = std::move(app);
        return ok_status();
    }

    // Returns 1 when `build` has not produced an app.
    int run() override { return app_ ? app_->run_loop() : 1; }

  private:
    std::vector<std::string> args_;
    int listen_fd_;
    std::string socket_path_;
    std::unique_ptr<GtkApp> app_;
};

}  // namespace

}  // namespace tolvane::shell::gtk

// C linkage with default visibility exports the factory under its plain name. The caller owns the
// returned backend.
extern "C" __attribute__((visibility("default"))) tolvane::shell::Backend* tolvane_gtk_shell_create(
    const std::vector<std::string>& args, int listen_fd, const std::string& socket_path) {
    return new tolvane::shell::gtk::ShellBackend(args, listen_fd, socket_path);
}
