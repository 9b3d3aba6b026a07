// POSIX Unix-socket code of the single-instance service.
#include "shell/single_instance.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tolvane::shell {

namespace {

constexpr size_t kMaxHandover = 1 << 20;  // far beyond any real command line

bool fill_address(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

bool peer_is_same_user(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == geteuid();
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Reads until the peer closes; false on an error, a timeout or an oversized message.
bool read_to_end(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > kMaxHandover) return false;
    }
}

int listen_on(const std::string& path, const sockaddr_un& addr) {
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Owner-only from the moment the file exists: other users may neither connect nor
    // hand us arguments.
    mode_t old = ::umask(0077);
    int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (rc != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string single_instance_socket_path(std::string_view identifier) {
    std::string name(identifier);
    for (char& c : name) {
        if (c == '.' || c == '-') c = '_';
    }
    return "/tmp/" + name + "_si.sock";
}

std::string encode_handover(std::string_view cwd, const std::vector<std::string>& args) {
    std::string out(cwd);
    out.append(2, '\0');
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out.push_back('\0');
        out += args[i];
    }
    return out;
}

bool is_valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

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

std::string current_dir_utf8() {
    std::string buf(4096, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) {
            buf.resize(std::strlen(buf.c_str()));
            return is_valid_utf8(buf) ? buf : std::string();
        }
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

InstanceClaim claim_single_instance(const std::string& path, std::string_view cwd,
                                    const std::vector<std::string>& args) {
    sockaddr_un addr;
    if (!fill_address(path, addr)) return {};
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        // A listener run by somebody else is not our instance: run on alone.
        bool handed = peer_is_same_user(fd) && write_all(fd, encode_handover(cwd, args));
        ::close(fd);
        return {handed ? InstanceRole::Secondary : InstanceRole::Alone, -1};
    }
    int err = errno;
    ::close(fd);
    if (err != ENOENT && err != ECONNREFUSED) return {};
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && st.st_uid != geteuid()) return {};
    int lfd = listen_on(path, addr);
    if (lfd < 0) return {};
    return {InstanceRole::Primary, lfd};
}

SingleInstanceServer::SingleInstanceServer(int listen_fd, std::string path,
                                           SecondInstanceHandler handler)
    : fd_(listen_fd), path_(std::move(path)), handler_(std::move(handler)) {
    thread_ = std::thread([this] { serve(); });
}

SingleInstanceServer::~SingleInstanceServer() {
    stop();
}

void SingleInstanceServer::stop() {
    if (stopping_.exchange(true)) return;
    ::shutdown(fd_, SHUT_RDWR);  // wakes the accept
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    ::unlink(path_.c_str());
}

void SingleInstanceServer::serve() {
    while (!stopping_.load()) {
        int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (stopping_.load()) return;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                ::usleep(100 * 1000);
                continue;
            }
            return;
        }
        // A sender that never finishes must not hold up later launches.
        timeval tv{2, 0};
        ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string data;
        Handover handover;
        bool good =
            peer_is_same_user(conn) && read_to_end(conn, data) && decode_handover(data, handover);
        ::close(conn);
        if (good && handler_ && !stopping_.load()) {
            handler_(std::move(handover.args), std::move(handover.cwd));
        }
    }
}

}  // namespace tolvane::shell
