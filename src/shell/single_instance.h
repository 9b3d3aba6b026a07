// The single-instance socket: a second launch hands its working folder and arguments to the
// running instance over a Unix-domain socket and ends. Plain POSIX, shared by the shells.
// Both ends accept only a peer that runs as the same user, and the socket file is owner-only.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tolvane::shell {

// "/tmp/" + identifier with '.' and '-' turned into '_' + "_si.sock".
std::string single_instance_socket_path(std::string_view identifier);

// The hand-over bytes: working folder, two NUL bytes, the arguments joined by one NUL.
std::string encode_handover(std::string_view cwd, const std::vector<std::string>& args);

struct Handover {
    std::string cwd;
    std::vector<std::string> args;
};
// False when the data is not valid UTF-8 (the connection is then dropped).
bool decode_handover(std::string_view data, Handover& out);

bool is_valid_utf8(std::string_view text);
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
};

// Connects to `path`; connected to a peer of our own user: writes the hand-over (Secondary).
// Not found or refused: removes the stale file and listens, owner-only (Primary).
InstanceClaim claim_single_instance(const std::string& path, std::string_view cwd,
                                    const std::vector<std::string>& args);

using SecondInstanceHandler = std::function<void(std::vector<std::string> args, std::string cwd)>;

// Serves a listening socket on a worker thread: each connection of our own user, read to its
// end and valid UTF-8, reaches the handler on that thread. stop() ends the thread and
// removes the socket file.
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
    std::string path_;
    SecondInstanceHandler handler_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace tolvane::shell
