#include "store/store.h"

#include <string_view>

#include "files/file_io.h"
#include "store/detail/save.h"

namespace tolvane::store {
namespace {

constexpr const char* kStoreFile = "quick-capture.json";
constexpr const char* kLegacyFolder = "com.pellum.planner";
constexpr files::SaveCodes kSaveCodes{"capture_path_invalid", "capture_store_unwritable",
                                      "capture_invalid"};
constexpr std::string_view kEarlierDefaults[] = {"Command+Shift+Space", "Control+Shift+Space"};

// The reader refuses more than 127 open containers. The root, the captures array and the
// capture (or the account and its lists) take three, leaving 124 for one generic value.
constexpr int kValueDepthLimit = 124;

// Stops descending once past the limit, so a hostile depth cannot exhaust the stack.
bool depth_within(const JsonValue& v, int depth_left) {
    if (!v.is_array() && !v.is_object()) return true;
    if (depth_left == 0) return false;
    for (const auto& child : v) {
        if (!depth_within(child, depth_left - 1)) return false;
    }
    return true;
}

// After a save that replaced the file, its text. A failed save never reached the rename, so
// the file, and what is remembered of it, are as they were.
void remember_written(Store& store, files::SaveResult& saved) {
    if (!saved.record_replaced()) return;
    store.written = std::move(saved.text);
    store.written_captures = store.data.captures.size();
}

}  // namespace

namespace detail {

bool fits_reader_nesting(const Data& data) {
    if (data.account) {
        for (const auto& v : data.account->lists) {
            if (!depth_within(v, kValueDepthLimit)) return false;
        }
    }
    for (const auto& c : data.captures) {
        if (!depth_within(c.task, kValueDepthLimit)) return false;
    }
    return true;
}

files::SaveResult save_store_with(Store& store, Data data, const files::ReplaceOptions& options) {
    files::SaveResult out = files::save_record(
        store.path, store.data, std::move(data),
        [](std::string& buffer, const Data& record) {
            // A record the reader would refuse would stop every later start-up.
            if (!fits_reader_nesting(record)) return false;
            write_store_data(buffer, record);
            return true;
        },
        kSaveCodes, options);
    remember_written(store, out);
    return out;
}

files::SaveResult append_capture_with(Store& store, Capture capture,
                                      const files::ReplaceOptions& options) {
    auto& captures = store.data.captures;
    captures.push_back(std::move(capture));
    // The text on file is of the queue without the new capture only while the counts agree.
    const bool known = !store.written.empty() && store.written_captures + 1 == captures.size();
    files::SaveResult out = files::replace_record_file(
        store.path,
        [&](std::string& buffer) {
            // Only the new task needs the test: the rest passed it, or the reader's, before.
            if (!depth_within(captures.back().task, kValueDepthLimit)) return false;
            if (!known || !write_store_data_appended(buffer, store.written, store.data)) {
                buffer.clear();
                write_store_data(buffer, store.data);
            }
            return true;
        },
        kSaveCodes, options);
    if (!out.record_replaced()) captures.pop_back();
    remember_written(store, out);
    return out;
}

}  // namespace detail

files::SaveResult save_store(Store& store, Data data) {
    return detail::save_store_with(store, std::move(data), files::ReplaceOptions{});
}

files::SaveResult append_capture(Store& store, Capture capture) {
    return detail::append_capture_with(store, std::move(capture), files::ReplaceOptions{});
}

Result<Store> load_store(const std::string& store_path) {
    files::ReadOutcome read = files::read_whole_file(store_path);
    Store store;
    store.path = store_path;
    if (read.status == files::ReadStatus::Failed) return error("capture_store_unreadable");
    if (read.status == files::ReadStatus::Ok) {
        auto parsed = parse_store_data(read.bytes);
        if (!parsed) return error("capture_store_invalid");
        store.data = std::move(parsed).value();
    } else {
        store.data = Data{};
        store.data.shortcut = default_capture_shortcut();
    }
    for (std::string_view earlier : kEarlierDefaults) {
        if (store.data.shortcut == earlier) {
            Data copy = store.data;
            copy.shortcut = default_capture_shortcut();
            Status saved = save_store(store, std::move(copy)).status;
            if (!saved) return std::move(saved).take_error();
            break;
        }
    }
    return store;
}

Status migrate_legacy_store(const std::string& store_path, const std::string& legacy_path) {
    files::ReadOutcome read = files::read_whole_file(legacy_path);
    if (read.status == files::ReadStatus::NotFound) return ok_status();
    if (read.status == files::ReadStatus::Failed) return error("capture_store_unreadable");
    auto parsed = parse_store_data(read.bytes);
    if (!parsed) return error("capture_store_invalid");
    Store temporary;
    temporary.path = store_path;
    temporary.data.shortcut.clear();
    return save_store(temporary, std::move(parsed).value()).status;
}

Result<Store> open_capture_store(const std::string& app_data_dir) {
    auto parent = files::parent_folder(app_data_dir);
    if (!parent) return error("capture_path_invalid");
    const std::string legacy_file =
        files::join_path(files::join_path(*parent, kLegacyFolder), kStoreFile);
    const std::string store_path = files::join_path(app_data_dir, kStoreFile);
    switch (files::stat_path(store_path)) {
        case files::PathStatus::Exists:
            break;
        case files::PathStatus::Failed:
            return error("capture_store_unreadable");
        case files::PathStatus::Missing: {
            Status migrated = migrate_legacy_store(store_path, legacy_file);
            if (!migrated) return std::move(migrated).take_error();
            break;
        }
    }
    return load_store(store_path);
}

bool account_matches_user(const Data& data, std::string_view user_id, uint64_t now) {
    return data.account && data.account->expires_at > now && data.account->id == user_id;
}

}  // namespace tolvane::store
