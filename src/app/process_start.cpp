#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/main_routine.h"
#include "shell/state_registry.h"

namespace tolvane::app {

namespace {

// A closed standard descriptor would otherwise be handed out by the next open(), and our
// diagnostics would land in whatever file got it.
void reopen_if_closed(int fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
    int opened = open("/dev/null", O_RDWR);
    if (opened == -1) std::abort();
    if (opened != fd) {
        if (dup2(opened, fd) == -1) std::abort();
        close(opened);
    }
}

}  // namespace

void prepare_process() {
    shell::name_current_thread("main");
    for (int fd = 0; fd <= 2; ++fd) reopen_if_closed(fd);
    // Writes to a closed pipe or socket must fail with EPIPE, not end the process.
    if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        std::fputs("fatal runtime error: failed to ignore SIGPIPE\n", stderr);
        std::abort();
    }
}

void end_process(int code) {
    std::fflush(nullptr);
    // Not exit(): static destructors would run while the reminder thread still works.
    ::_exit(code);
}

}  // namespace tolvane::app
