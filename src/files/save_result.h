// How both stores save their record: through replace_file, with its outcome mapped the same
// way onto each store's own error codes.
#pragma once

#include <functional>
#include <string>

#include "files/file_io.h"
#include "support/result.h"

namespace tolvane::files {

struct SaveResult {
    Status status;
    ReplaceResult replaced = ReplaceResult::Failed;
    // The record in memory follows the file whenever the file was replaced, also when its
    // folder could not be flushed afterwards (status then is an error).
    bool record_replaced() const {
        return replaced == ReplaceResult::Durable || replaced == ReplaceResult::NotDurable;
    }
    std::string text;  // what the file holds, when the record was replaced
};

// A store's codes for the failures a save can meet.
struct SaveCodes {
    const char* no_parent;       // the path has no parent folder
    const char* unwritable;      // nothing replaced, or replaced but not known to be safe
    const char* unserialisable;  // the record cannot be written so that it reads back
};

SaveResult replace_record_file(const std::string& path,
                               const std::function<bool(std::string&)>& serialise,
                               const SaveCodes& codes, const ReplaceOptions& options);

// Replaces the file, then makes `data` the record in memory when the file holds it.
template <class Data, class Write>
SaveResult save_record(const std::string& path, Data& record, Data data, Write&& write,
                       const SaveCodes& codes, const ReplaceOptions& options) {
    SaveResult out = replace_record_file(
        path, [&](std::string& buffer) { return write(buffer, data); }, codes, options);
    if (out.record_replaced()) record = std::move(data);
    return out;
}

}  // namespace tolvane::files
