// The part of the GTK shell that runs before any GTK code is loaded: the single-instance
// check. A second launch hands over and ends without loading GTK and WebKit, which alone take
// hundreds of milliseconds to map and relocate; the first one loads the shell module.
#include "shell/gtk/backend.h"

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "config/app_context.h"
#include "shell/gtk/module.h"
#include "shell/single_instance.h"

namespace tolvane::shell::gtk {

namespace {

std::string own_dir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

Result<ShellFactory> load_shell(std::string& tried) {
    std::string dir = own_dir();
    for (const std::string& candidate :
         {dir + "/" + kShellModule, dir + "/../lib/tolvane/" + kShellModule}) {
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            tried += std::string(tried.empty() ? "" : "; ") + dlerror();
            continue;
        }
        auto factory = reinterpret_cast<ShellFactory>(dlsym(handle, kShellFactory));
        if (factory != nullptr) return factory;
        tried += "; " + candidate + " has no " + kShellFactory;
    }
    return error("cannot load the GTK shell: " + tried);
}

}  // namespace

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
        socket_path = single_instance_socket_path(spec.context->config.identity.identifier,
                                                  std::getenv("XDG_RUNTIME_DIR"));
        claim = claim_single_instance(socket_path, current_dir_utf8(), args_);
        if (claim.role == InstanceRole::Secondary) std::exit(0);
        // claim.lock_fd stays open until the process ends: while it is, no other launch
        // becomes the running instance.
    }
    std::string tried;
    auto factory = load_shell(tried);
    if (!factory) {
        if (claim.listen_fd >= 0) {
            close(claim.listen_fd);
            unlink(socket_path.c_str());
        }
        return std::move(factory).take_error();
    }
    shell_.reset((*factory)(args_, claim.listen_fd, socket_path));
    return shell_->build(std::move(spec));
}

int GtkBackend::run() {
    return shell_ ? shell_->run() : 1;
}

}  // namespace tolvane::shell::gtk
