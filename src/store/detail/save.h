// The saves with the file-replacement options exposed, for the benchmarks (no flush) and for
// tests that make the folder flush fail. Only the store itself, its tests and the benchmarks
// see this folder.
#pragma once

#include "files/save_result.h"
#include "store/store.h"

namespace tolvane::store::detail {

files::SaveResult save_store_with(Store& store, Data data, const files::ReplaceOptions& options);
files::SaveResult append_capture_with(Store& store, Capture capture,
                                      const files::ReplaceOptions& options);

// The record's generic values nest no deeper than the file's reader accepts.
bool fits_reader_nesting(const Data& data);

}  // namespace tolvane::store::detail
