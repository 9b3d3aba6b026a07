// Building the GTK application: the single-instance check comes before gtk_init so that a
// second launch hands over and ends within a few milliseconds.
#include "shell/gtk/backend.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

#include "config/app_context.h"
#include "shell/gtk/app.h"
#include "shell/single_instance.h"

namespace tolvane::shell::gtk {

GtkBackend::GtkBackend(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) args_.emplace_back(argv[i] ? argv[i] : "");
}

GtkBackend::~GtkBackend() = default;

Status GtkBackend::build(AppSpec spec) {
    if (syscall(SYS_gettid) != getpid()) {
        fault("the event loop must be created on the main thread");
    }
    if (!spec.context) return error("no application context");
    std::string socket_path;
    InstanceClaim claim;
    bool single = false;
    for (Service s : spec.services) single = single || s == Service::SingleInstance;
    if (single) {
        socket_path = single_instance_socket_path(spec.context->config.identity.identifier);
        claim = claim_single_instance(socket_path, current_dir_utf8(), args_);
        if (claim.role == InstanceRole::Secondary) std::exit(0);
    }

    g_set_prgname("tolvane");
    if (!gtk_init_check(nullptr, nullptr)) {
        if (claim.listen_fd >= 0) {
            close(claim.listen_fd);
            unlink(socket_path.c_str());
        }
        return error("failed to initialise GTK: cannot open the display");
    }
    g_set_application_name(spec.context->config.identity.product_name.c_str());

    auto app = std::make_unique<GtkApp>(std::move(spec), args_);
    const auto& icon = app->context().window_icon_png;
    if (!icon.empty()) (void)app->set_app_icon_png(icon.data(), icon.size());
    app->start_services(claim.listen_fd, socket_path);
    app_ = std::move(app);
    return ok_status();
}

int GtkBackend::run() {
    if (!app_) return 1;
    return app_->run_loop();
}

}  // namespace tolvane::shell::gtk
