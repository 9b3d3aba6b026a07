// What enqueue_capture requires of a task: an `id` of 1 to 128 bytes and a `title` that
// has at most 2000 code points and is not blank once Unicode white space is trimmed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/json/value.h"

namespace tolvane::capture {

// The task's `id` when it is a JSON string (the task an object), else nullptr.
const std::string* task_id(const JsonValue& task);
bool valid_task_id(const JsonValue& task);
bool valid_task_title(const JsonValue& task);

// Helpers of the title rule, on UTF-8 text.
size_t code_point_count(std::string_view text);
bool is_blank_after_trim(std::string_view text);  // only White_Space characters

}  // namespace tolvane::capture
