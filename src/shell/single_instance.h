// The single-instance socket: a second launch hands its working folder and arguments to the
// running instance over a Unix-domain socket and ends. Plain POSIX, shared by the shells.
// Both ends accept only a peer that runs as the same user, and the socket file is owner-only.
// Becoming the running instance is decided by an exclusive lock on a file beside the socket,
// held for the life of the process, so launches started together never both run.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tolvane::shell {

// The identifier with '.' and '-' turned into '_', then "_si.sock", in `runtime_dir` when it
// names an absolute folder ($XDG_RUNTIME_DIR, owner-only) and the path fits a socket address,
// else in "/tmp".
std::string single_instance_socket_path(std::string_view identifier, const char* runtime_dir);
// The lock file beside the socket: its path with ".sock" replaced by ".lock".
std::string single_instance_lock_path(std::string_view socket_path);

// The hand-over bytes: working folder, two NUL bytes, the arguments joined by one NUL.
std::string encode_handover(std::string_view cwd, const std::vector<std::string>& args);

struct Handover {
    std::string cwd;
    std::vector<std::string> args;
};
// False when the data is not valid UTF-8 (the connection is then dropped).
bool decode_handover(std::string_view data, Handover& out);

// The current working folder, or "" when it cannot be read or is not UTF-8.
std::string current_dir_utf8();

enum class InstanceRole : uint8_t {
    Secondary,  // handed over to the running instance: end the process with 0
    Primary,    // listening: this is the running instance
    Alone,      // neither: run on without single-instance handling
};

struct InstanceClaim {
    InstanceRole role = InstanceRole::Alone;
    int listen_fd = -1;  // Primary only
    int lock_fd = -1;    // Primary only: keep it open until the process ends
};

// Takes the lock beside `path`; taken: removes a stale socket file and listens, owner-only
// (Primary). Held by another instance: connects (waiting a few seconds for it to listen) and,
// to a peer of our own user, writes the hand-over (Secondary).
InstanceClaim claim_single_instance(const std::string& path, std::string_view cwd,
                                    const std::vector<std::string>& args);

using SecondInstanceHandler = std::function<void(std::vector<std::string> args, std::string cwd)>;

// Serves a listening socket on a worker thread: each connection of our own user, read to its
// end within its deadline and valid UTF-8, reaches the handler on that thread. Connections
// are read side by side, so a slow one holds up no other. stop() ends the thread and removes
// the socket file.
class SingleInstanceServer {
  public:
    SingleInstanceServer(int listen_fd, std::string path, SecondInstanceHandler handler);
    ~SingleInstanceServer();
    SingleInstanceServer(const SingleInstanceServer&) = delete;
    SingleInstanceServer& operator=(const SingleInstanceServer&) = delete;

    void stop();

  private:
    void serve();

    int fd_;
    int wake_[2] = {-1, -1};  // stop() writes here to end the poll
    std::string path_;
    SecondInstanceHandler handler_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace tolvane::shell
