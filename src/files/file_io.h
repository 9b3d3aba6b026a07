// The file-system steps both stores share: whole-file reads that tell "not found" apart,
// and the write-through-a-temporary-file replacement of a store file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::files {

// The folder that holds `path` ("" for a bare relative name, meaning the working folder);
// none for "" and "/".
std::optional<std::string> parent_folder(std::string_view path);
std::string join_path(std::string_view folder, std::string_view name);

// The store path with its extension replaced by "tmp" ("quick-capture.json" ->
// "quick-capture.tmp"); paths without a plain last name come back unchanged.
std::string temp_path(std::string_view path);

enum class ReadStatus : uint8_t { Ok, NotFound, Failed };
struct ReadOutcome {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
};
// Only ENOENT counts as not found; anything but a regular file at the path (a folder, a
// FIFO, a device), a file used as a folder, no permission and I/O errors are failures.
// Never waits for another process.
ReadOutcome read_whole_file(const std::string& path);

enum class PathStatus : uint8_t { Exists, Missing, Failed };
PathStatus stat_path(const std::string& path);  // follows symbolic links

// Creates the folder and its missing parents with mode 0777 (the umask applies).
bool make_folders(const std::string& folder);

enum class ReplaceResult : uint8_t {
    Durable,         // the new content is in place and its folder entry is on the device
    NotDurable,      // the file was replaced, but flushing its folder failed
    NoParent,        // the path has no parent folder
    Unserialisable,  // the record cannot be written in a form its reader accepts
    Failed,          // nothing was replaced; the store file is as it was
};

struct ReplaceOptions {
    bool flush = true;  // full flush of the file and of its folder (benchmarks turn it off)
    // Flushes the open folder as fsync does (0, or -1 with errno set); tests replace it to
    // answer a chosen errno.
    std::function<int(int folder_fd)> sync_folder;
    // Opens the temporary file as open(2) does; tests replace it to answer a chosen errno
    // (a read-only folder refuses even root only this way).
    std::function<int(const char* path, int flags, unsigned mode)> open_temp;
};

// Creates the parent folders, removes whatever is at temp_path(path) and creates it anew
// (mode 0600, links not followed; a folder there fails), serialises into
// memory (false: unserialisable), writes the whole buffer, flushes it fully, renames it over
// `path`, then flushes the folder so the rename itself survives a power loss. Once the rename
// is done, the bytes now in the file are moved into `*written` when given.
ReplaceResult replace_file(const std::string& path,
                           const std::function<bool(std::string&)>& serialise,
                           const ReplaceOptions& options = {}, std::string* written = nullptr);

// True when the folder reached the device, or its file system answers that a folder cannot
// be flushed (EINVAL, ENOTSUP, EOPNOTSUPP). `sync` replaces the system's flush (tests).
bool flush_folder_to_device(const std::string& folder,
                            const std::function<int(int folder_fd)>& sync = nullptr);

}  // namespace tolvane::files
