// POSIX Unix-socket code of the single-instance service.
#include "shell/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "shell/state_registry.h"
#include "support/utf8.h"

namespace tolvane::shell {

namespace {

// A hand-over larger than this is dropped while it is being read.
constexpr size_t kMaxHandover = 1 << 20;  // far beyond any real command line
// Counted per connection from the moment it is accepted.
constexpr auto kHandoverDeadline = std::chrono::seconds(2);
// At this many open hand-overs the listener is left out of the poll, so newcomers wait in the
// backlog.
constexpr size_t kMaxOpenConnections = 64;
// How long a launch waits for the lock holder to listen, and how often it looks.
constexpr auto kWaitForListener = std::chrono::seconds(5);
// The pause between connect attempts while the lock holder is not yet listening; with the
// five-second wait that is at most about a thousand attempts.
constexpr auto kRetryPause = std::chrono::milliseconds(5);

// The path must leave room for the terminating NUL that the zeroed address supplies, so a path as
// long as sun_path or longer is refused.
bool fill_address(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

// Compares the peer's user id, taken from the socket's credentials, with this process's effective
// user id; a failed query counts as a different user.
bool peer_is_same_user(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == geteuid();
}

// MSG_NOSIGNAL turns a peer that closed early into a failed send instead of a SIGPIPE. Interrupted
// sends are retried, and a zero-byte send counts as a failure.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Removes any file at the path first, because bind refuses a path that already exists. Callers get
// here only while holding the lock, with the file absent or their own.
int listen_on(const std::string& path, const sockaddr_un& addr) {
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Owner-only from the moment the file exists: other users may neither connect nor
    // hand us arguments.
    mode_t old = ::umask(0077);
    int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    // The chmod sets the owner-only mode explicitly once more. The backlog of 16 holds launches
    // that wait while the server is at its connection cap or backing off.
    if (rc != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// Identifier "org.sample-app" with runtime folder "/run/user/1000" gives
// "/run/user/1000/org_sample_app_si.sock"; with no usable runtime folder it gives
// "/tmp/org_sample_app_si.sock".
std::string single_instance_socket_path(std::string_view identifier, const char* runtime_dir) {
    std::string name(identifier);
    for (char& c : name) {
        if (c == '.' || c == '-') c = '_';
    }
    name += "_si.sock";
    const std::string in_tmp = "/tmp/" + name;
    // Relative or empty values are not a runtime folder.
    if (runtime_dir == nullptr || runtime_dir[0] != '/') return in_tmp;
    std::string path = runtime_dir;
    // runtime_dir is known to be non-empty here, because its first character is '/'.
    if (path.back() != '/') path += '/';
    path += name;
    // A path that does not fit a socket address would leave every launch running alone.
    return path.size() < sizeof(sockaddr_un{}.sun_path) ? path : in_tmp;
}

// A trailing ".sock" is swapped for ".lock", so "/tmp/a_si.sock" gives "/tmp/a_si.lock"; any other
// path just gets ".lock" appended.
std::string single_instance_lock_path(std::string_view socket_path) {
    std::string_view stem = socket_path;
    if (stem.ends_with(".sock")) stem.remove_suffix(5);
    return std::string(stem) + ".lock";
}

// The layout is the working folder, two NUL bytes, then the arguments joined by single NULs. For
// example, cwd "/home/u" with args {"prog", "x"} gives "/home/u\0\0prog\0x".
std::string encode_handover(std::string_view cwd, const std::vector<std::string>& args) {
    std::string out(cwd);
    out.append(2, '\0');
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out.push_back('\0');
        out += args[i];
    }
    return out;
}

// Data that is not valid UTF-8 is refused as a whole. Without the double NUL, everything is the
// working folder and there are no arguments; otherwise the rest splits at each NUL, keeping empty
// pieces.
bool decode_handover(std::string_view data, Handover& out) {
    if (!is_valid_utf8(data)) return false;
    out = Handover{};
    size_t sep = data.find(std::string_view("\0\0", 2));
    std::string_view rest;
    if (sep == std::string_view::npos) {
        out.cwd = std::string(data);
    } else {
        out.cwd = std::string(data.substr(0, sep));
        rest = data.substr(sep + 2);
    }
    if (sep == std::string_view::npos) return true;
    for (;;) {
        size_t nul = rest.find('\0');
        out.args.emplace_back(rest.substr(0, nul));
        if (nul == std::string_view::npos) break;
        rest.remove_prefix(nul + 1);
    }
    return true;
}

// Starts with a 4096-byte buffer and doubles it on ERANGE until it passes 1 MiB. Any other
// failure, or a folder name that is not valid UTF-8, gives an empty string.
std::string current_dir_utf8() {
    std::string buf(4096, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) {
            // Trims the buffer to the text getcwd wrote before its NUL.
            buf.resize(std::strlen(buf.c_str()));
            return is_valid_utf8(buf) ? buf : std::string();
        }
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

namespace {

// The lock file, opened without following a link another user may have planted in /tmp;
// -1 unless it is a regular file of our own.
int open_lock_file(const std::string& path) {
    // O_NOFOLLOW fails on a symbolic link at the path, and the fstat check then refuses anything
    // that is not a regular file owned by the effective user.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Lock : uint8_t { Taken, Held, Failed };

// A non-blocking exclusive flock: EWOULDBLOCK means another process holds it, EINTR is retried,
// and any other error is a failure.
Lock try_lock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
        if (errno == EWOULDBLOCK) return Lock::Held;
        if (errno != EINTR) return Lock::Failed;
    }
}

enum class Connect : uint8_t { HandedOver, NotListening, Failed };

// Connects to the socket and, when the peer runs as the same user, writes the encoded hand-over.
// Closing the socket afterwards is what tells the server the data is complete.
Connect hand_over(const sockaddr_un& addr, std::string_view cwd,
                  const std::vector<std::string>& args) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Connect::Failed;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        // ENOENT (no socket file yet) and ECONNREFUSED (a file with nobody listening) both mean
        // the holder may still be starting, so the caller retries.
        return err == ENOENT || err == ECONNREFUSED ? Connect::NotListening : Connect::Failed;
    }
    // A listener run by somebody else is not our instance: run on alone.
    bool handed = peer_is_same_user(fd) && write_all(fd, encode_handover(cwd, args));
    ::close(fd);
    return handed ? Connect::HandedOver : Connect::Failed;
}

}  // namespace

// The lock file decides the role. Whoever takes it listens and becomes primary, keeping the lock
// descriptor in the claim; the others hand over to that listener. A failure before the loop, or
// while locking or listening, gives the default claim.
InstanceClaim claim_single_instance(const std::string& path, std::string_view cwd,
                                    const std::vector<std::string>& args) {
    sockaddr_un addr;
    if (!fill_address(path, addr)) return {};
    int lock = open_lock_file(single_instance_lock_path(path));
    if (lock < 0) return {};
    const auto deadline = std::chrono::steady_clock::now() + kWaitForListener;
    for (;;) {
        switch (try_lock(lock)) {
            case Lock::Taken: {
                // Nobody else runs or is about to listen: a file at the path is stale.
                struct stat st {};
                int lfd = -1;
                // A missing socket file, or one owned by us, is replaced; a file another user owns
                // at the path makes this launch give up listening.
                if (::lstat(path.c_str(), &st) != 0 || st.st_uid == geteuid()) {
                    lfd = listen_on(path, addr);
                }
                if (lfd < 0) {
                    ::close(lock);
                    return {};
                }
                return {InstanceRole::Primary, lfd, lock};
            }
            case Lock::Failed:
                ::close(lock);
                return {};
            case Lock::Held:
                break;
        }
        // The holder listens, or is about to between its lock and its listen.
        Connect connected = hand_over(addr, cwd, args);
        // Only NotListening before the deadline loops again. A successful hand-over makes this
        // launch secondary, while a failed connection or a listener that never appeared leaves it
        // running alone.
        if (connected != Connect::NotListening || std::chrono::steady_clock::now() >= deadline) {
            ::close(lock);
            return {connected == Connect::HandedOver ? InstanceRole::Secondary
                                                     : InstanceRole::Alone};
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

SingleInstanceServer::SingleInstanceServer(int listen_fd, std::string path,
                                           SecondInstanceHandler handler)
    : fd_(listen_fd), path_(std::move(path)), handler_(std::move(handler)) {
    // The wake pipe is non-blocking so that stop never blocks writing to it; serve polls its read
    // end.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) fault("single instance: no pipe");
    // A connection that went away between poll and accept must not block the thread.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    // The thread starts last, once every descriptor that serve uses is in place.
    thread_ = std::thread([this] { serve(); });
}

SingleInstanceServer::~SingleInstanceServer() {
    stop();
}

void SingleInstanceServer::stop() {
    // Only the first call does the work, so the destructor's call after an explicit stop returns
    // at once.
    if (stopping_.exchange(true)) return;
    char byte = 1;
    while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    // Joining before closing keeps serve from polling or reading descriptors that are already
    // closed.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::unlink(path_.c_str());
}

namespace {

using Clock = std::chrono::steady_clock;

// One accepted hand-over in progress: its descriptor, the time it is cut off, and the bytes read
// so far.
struct Connection {
    int fd;
    Clock::time_point deadline;
    std::string data;
};

enum class Progress : uint8_t { Reading, Complete, Dropped };

// Takes what the peer has sent so far without waiting for more.
Progress read_available(Connection& c) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(c.fd, buf, sizeof buf);
        if (n > 0) {
            c.data.append(buf, static_cast<size_t>(n));
            if (c.data.size() > kMaxHandover) return Progress::Dropped;
            continue;
        }
        // End of file means the sender closed, so the data is whole; EAGAIN means more may arrive
        // on a later poll.
        if (n == 0) return Progress::Complete;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::Reading : Progress::Dropped;
    }
}

// Waits forever with no connections, or 100 ms while backing off, shortened to the nearest
// connection deadline rounded up. A deadline 1.2 ms away gives 2 ms, and one already past gives 0.
int poll_timeout_ms(const std::vector<Connection>& open, Clock::time_point now, bool backing_off) {
    int timeout = backing_off ? 100 : -1;
    for (const Connection& c : open) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now).count();
        int ms = static_cast<int>(std::max<decltype(left)>(left, 0));
        if (timeout < 0 || ms < timeout) timeout = ms;
    }
    return timeout;
}

}  // namespace

void SingleInstanceServer::serve() {
    std::vector<Connection> open;
    bool backing_off = false;  // out of descriptors: leave new connections in the backlog
    for (;;) {
        Clock::time_point now = Clock::now();
        // Connections past their deadline are closed, and their partial data discarded, before
        // polling.
        std::erase_if(open, [now](const Connection& c) {
            if (c.deadline > now) return false;
            ::close(c.fd);
            return true;
        });
        std::vector<pollfd> fds;
        // Slot 0 is the wake pipe, slot 1 the listener, and slot i + 2 the connection open[i].
        fds.push_back({wake_[0], POLLIN, 0});
        // poll skips a negative descriptor: at the cap, newcomers wait in the backlog.
        bool accepting = !backing_off && open.size() < kMaxOpenConnections;
        fds.push_back({accepting ? fd_ : -1, POLLIN, 0});
        for (const Connection& c : open) fds.push_back({c.fd, POLLIN, 0});
        int ready = ::poll(fds.data(), fds.size(), poll_timeout_ms(open, now, backing_off));
        if (ready < 0 && errno != EINTR) break;
        // A wake byte or the stopping flag ends the loop, even when connections are ready.
        if (fds[0].revents != 0 || stopping_.load()) break;
        // Backing off lasts a single poll, so the listener is offered again on the next pass.
        backing_off = false;

        std::vector<std::string> complete;
        // Walking backwards keeps the indices of entries not yet visited valid while finished ones
        // are erased.
        for (size_t i = open.size(); i-- > 0;) {
            if (fds[i + 2].revents == 0) continue;
            Progress progress = read_available(open[i]);
            if (progress == Progress::Reading) continue;
            if (progress == Progress::Complete) complete.push_back(std::move(open[i].data));
            ::close(open[i].fd);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // The completed list was filled last-first, so reversing it hands over in the order the
        // connections were accepted.
        for (auto it = complete.rbegin(); it != complete.rend(); ++it) {
            Handover handover;
            // Undecodable data is skipped, and no handler runs once stopping has begun; the
            // handler runs on this server thread.
            if (!decode_handover(*it, handover) || !handler_ || stopping_.load()) continue;
            handler_(std::move(handover.args), std::move(handover.cwd));
        }

        if ((fds[1].revents & POLLIN) == 0) continue;
        // Accepted connections are non-blocking, so read_available can stop at EAGAIN.
        int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (conn < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ||
                errno == ECONNABORTED) {
                continue;
            }
            // When descriptors or memory run out, the listener is left out of the next poll and
            // the wait is capped at 100 ms, instead of spinning on a connection that cannot be
            // accepted.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                backing_off = true;
                continue;
            }
            // Any other accept error ends the server thread.
            break;
        }
        if (!peer_is_same_user(conn)) {
            ::close(conn);
            continue;
        }
        // One deadline for the whole hand-over: a sender that trickles is cut off all the same.
        open.push_back({conn, Clock::now() + kHandoverDeadline, {}});
    }
    // Connections still open at shutdown are closed unread.
    for (const Connection& c : open) ::close(c.fd);
}

}  // namespace tolvane::shell
