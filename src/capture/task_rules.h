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

// The title rule's blank test, on UTF-8 text: only White_Space characters.
bool is_blank_after_trim(std::string_view text);

}  // namespace tolvane::capture
