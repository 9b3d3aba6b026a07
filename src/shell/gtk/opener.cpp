/*
 * Starts the opener program directly with the URL as its only argument, and leaves reaping the
 * child to the GLib main loop through a child watch.
 */
#include "shell/gtk/opener.h"

#include <glib.h>
#include <spawn.h>

#include <cstring>
#include <string>

extern char** environ;

namespace tolvane::shell::gtk {

namespace {
void reaped(GPid pid, gint, gpointer) {
    g_spawn_close_pid(pid);
}
}  // namespace

Status spawn_opener(const char* program, std::string_view url) {
    std::string prog(program);
    std::string arg(url);
    // A NUL would cut the C string short, so such a URL is refused rather than passed on
    // truncated.
    if (arg.find('\0') != std::string::npos) return error("URL holds a NUL byte");
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return error("failed to start " + prog + ": " + std::strerror(rc));
    g_child_watch_add(pid, reaped, nullptr);
    return ok_status();
}

}  // namespace tolvane::shell::gtk
