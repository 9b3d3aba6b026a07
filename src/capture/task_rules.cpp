/*
 * Validates a queued task's JSON object: its "id" must be a string of 1 to 128 bytes and its
 * "title" a string of at most 2000 code points that is not made wholly of Unicode white space.
 */
#include "capture/task_rules.h"

#include <cstdint>

#include "support/utf8.h"

namespace tolvane::capture {
namespace {

constexpr size_t kMaxIdBytes = 128;
constexpr size_t kMaxTitleCodePoints = 2000;

// The Unicode White_Space property (PropList.txt); stable across Unicode versions.
bool is_white_space(uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

}  // namespace

// The pointer refers into `task` and is valid only as long as the task is.
const std::string* task_id(const JsonValue& task) {
    if (!task.is_object()) return nullptr;
    auto it = task.find("id");
    if (it == task.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

bool valid_task_id(const JsonValue& task) {
    const std::string* id = task_id(task);
    return id && !id->empty() && id->size() <= kMaxIdBytes;
}

// An empty text counts as blank, so an empty title is rejected.
bool is_blank_after_trim(std::string_view text) {
    // Trimming both ends leaves nothing exactly when every character is white space.
    for (size_t i = 0; i < text.size();) {
        if (!is_white_space(next_code_point(text, i))) return false;  // U+FFFD is not
    }
    return true;
}

bool valid_task_title(const JsonValue& task) {
    if (!task.is_object()) return false;
    auto it = task.find("title");
    if (it == task.end() || !it->is_string()) return false;
    const auto& title = it->get_ref<const std::string&>();
    // E.g. a title of two spaces and U+3000 is blank and fails.
    return !is_blank_after_trim(title) && code_point_count(title) <= kMaxTitleCodePoints;
}

}  // namespace tolvane::capture
