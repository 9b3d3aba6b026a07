#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tolvane::files {
namespace {

// Closes the descriptor on every path out of a scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool is_regular_file(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

int sync_fd(int fd) {
#ifdef __APPLE__
    return ::fcntl(fd, F_FULLFSYNC);
#else
    return ::fsync(fd);
#endif
}

// A flush that reaches the storage device, not only the drive's cache where the platform
// tells the two apart.
bool full_flush(int fd) {
    for (;;) {
        if (sync_fd(fd) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;  // no progress
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string folder_or_dot(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

}  // namespace

std::optional<std::string> parent_folder(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path.empty() || path == "/") return std::nullopt;
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    std::string_view parent = path.substr(0, slash);
    while (parent.size() > 1 && parent.back() == '/') parent.remove_suffix(1);
    if (parent.empty()) return std::string("/");
    return std::string(parent);
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

ReadOutcome read_whole_file(const std::string& path) {
    ReadOutcome out;
    // Without O_NONBLOCK a FIFO at the path would hold the open until a writer came.
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        out.status = errno == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
        return out;
    }
    if (!is_regular_file(file.fd)) return out;  // Failed: a FIFO, device or socket
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.bytes.clear();
            return out;  // Failed: an I/O error
        }
        if (n == 0) break;
        out.bytes.append(buf, static_cast<size_t>(n));
    }
    out.status = ReadStatus::Ok;
    return out;
}

PathStatus stat_path(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return PathStatus::Exists;
    return errno == ENOENT ? PathStatus::Missing : PathStatus::Failed;
}

bool make_folders(const std::string& folder) {
    if (folder.empty()) return true;  // the working folder
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    if (errno == EEXIST) {
        struct stat st;
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (errno != ENOENT) return false;
    auto parent = parent_folder(folder);
    if (!parent || *parent == folder || !make_folders(*parent)) return false;
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    struct stat st;
    return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool flush_folder_to_device(const std::string& folder, const std::function<int(int)>& sync) {
    Fd dir(::open(folder_or_dot(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return false;
    for (;;) {
        if ((sync ? sync(dir.fd) : sync_fd(dir.fd)) == 0) return true;
        if (errno == EINTR) continue;
        // File systems that cannot flush a folder say so with these; the rename is then as
        // safe as that file system makes it.
        return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
    }
}

ReplaceResult replace_file(const std::string& path,
                           const std::function<bool(std::string&)>& serialise,
                           const ReplaceOptions& options, std::string* written) {
    auto folder = parent_folder(path);
    if (!folder) return ReplaceResult::NoParent;
    if (!make_folders(*folder)) return ReplaceResult::Failed;

    const std::string tmp = temp_path(path);
    // Whatever a crash or someone else left there (a link to another file, a FIFO, a file
    // open to others) is removed, and the save writes only a file it created itself; a
    // folder there, or an entry that appears between the two steps, fails the save.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return ReplaceResult::Failed;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    Fd file(options.open_temp ? options.open_temp(tmp.c_str(), flags, 0600)
                              : ::open(tmp.c_str(), flags, 0600));
    if (file.fd < 0) return ReplaceResult::Failed;

    std::string buffer;
    buffer.reserve(128);
    if (!serialise(buffer)) return ReplaceResult::Unserialisable;

    if (!write_all(file.fd, buffer)) return ReplaceResult::Failed;
    if (options.flush && !full_flush(file.fd)) return ReplaceResult::Failed;
    if (::rename(tmp.c_str(), path.c_str()) != 0) return ReplaceResult::Failed;
    if (written) *written = std::move(buffer);

    // Without this the rename may still be only in memory: a power loss could bring back
    // the old file after the caller was told the new content is safe.
    if (options.flush) {
        if (!flush_folder_to_device(*folder, options.sync_folder)) {
            return ReplaceResult::NotDurable;
        }
    }
    return ReplaceResult::Durable;
}

std::string temp_path(std::string_view path) {
    // Find the last component, looking past trailing "/" and "." components.
    size_t end = path.size();
    for (;;) {
        while (end > 0 && path[end - 1] == '/') --end;
        const size_t start = path.rfind('/', end == 0 ? 0 : end - 1);
        const size_t name_start = start == std::string_view::npos ? 0 : start + 1;
        if (end == 0) return std::string(path);
        const std::string_view name = path.substr(name_start, end - name_start);
        if (name == "." && name_start > 0) {
            end = name_start;
            continue;
        }
        if (name == "." || name == "..") return std::string(path);
        const size_t dot = name.rfind('.');
        const size_t stem_len = (dot == std::string_view::npos || dot == 0) ? name.size() : dot;
        std::string out(path.substr(0, name_start + stem_len));
        out += ".tmp";
        return out;
    }
}

}  // namespace tolvane::files
