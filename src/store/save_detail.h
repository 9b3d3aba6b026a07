// save_store with the file-replacement options exposed, for the benchmarks (no flush) and
// for tests that make the folder flush fail. Not for the program's own callers.
#pragma once

#include "store/save_result.h"
#include "store/store.h"

namespace tolvane::store::detail {

// Same steps and codes as save_store; also tells whether the file was replaced.
SaveResult save_store_with(Store& store, Data data, const ReplaceOptions& options);
// save_store of the record with one capture more, without copying the queue: the capture is
// appended in place and taken off again unless the file was replaced.
SaveResult append_capture_with(Store& store, Capture capture, const ReplaceOptions& options);

// The record's generic values nest no deeper than the file's reader accepts.
bool fits_reader_nesting(const Data& data);

}  // namespace tolvane::store::detail
