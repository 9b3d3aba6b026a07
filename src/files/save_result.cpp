#include "files/save_result.h"

namespace tolvane::files {

SaveResult replace_record_file(const std::string& path,
                               const std::function<bool(std::string&)>& serialise,
                               const SaveCodes& codes, const ReplaceOptions& options) {
    SaveResult out;
    out.replaced = replace_file(path, serialise, options, &out.text);
    switch (out.replaced) {
        case ReplaceResult::Durable:
            break;
        case ReplaceResult::NotDurable:
            // The file holds the new record already; the caller must not report the change
            // as safely stored.
            out.status = error(codes.unwritable);
            break;
        case ReplaceResult::NoParent:
            out.status = error(codes.no_parent);
            break;
        case ReplaceResult::Unserialisable:
            out.status = error(codes.unserialisable);
            break;
        case ReplaceResult::Failed:
            out.status = error(codes.unwritable);
            break;
    }
    return out;
}

}  // namespace tolvane::files
