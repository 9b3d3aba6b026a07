// The capture store in memory and its only writer. Registered as managed state
// Guarded<Store>; every change: lock, check, copy, change the copy, save_store, unlock.
#pragma once

#include <string>
#include <utility>

#include "files/save_result.h"
#include "store/records.h"
#include "support/guarded.h"
#include "support/result.h"

namespace tolvane::store {

struct Store {
    Store() = default;
    Store(std::string store_path, Data record)
        : path(std::move(store_path)), data(std::move(record)) {}

    std::string path;  // <app data folder>/quick-capture.json
    Data data;
    // The file's text as this program last wrote it and the number of captures in it, so an
    // enqueue splices one capture in instead of writing the whole queue again. Empty when not
    // known; only the saves below set it, which is why `data` changes only through them.
    std::string written;
    size_t written_captures = 0;
};

// Writes `data` through the temporary file (mode 0600), flushes it fully, renames it over
// the store file and flushes the folder; only then makes it the store's record. Errors:
// "capture_path_invalid", "capture_store_unwritable", "capture_invalid". The record is
// also replaced when only the folder flush failed (record_replaced() with an error).
files::SaveResult save_store(Store& store, Data data);
// save_store of the record with one capture more, without copying the queue: the capture is
// appended in place and taken off again unless the file was replaced.
files::SaveResult append_capture(Store& store, Capture capture);

// The start-up step: take-over from the legacy sibling folder when the store file is
// missing, then load. Errors: "capture_path_invalid", "capture_store_unreadable",
// "capture_store_invalid", "capture_store_unwritable", "capture_invalid".
Result<Store> open_capture_store(const std::string& app_data_dir);
Status migrate_legacy_store(const std::string& store_path, const std::string& legacy_path);
Result<Store> load_store(const std::string& store_path);

// The account test: an account is stored, its expiresAt is later than now, and its id
// equals user_id byte for byte.
bool account_matches_user(const Data& data, std::string_view user_id, uint64_t now);

}  // namespace tolvane::store
