#include "capture/task_rules.h"

#include <cstdint>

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

// Decodes the code point at `i`, advancing `i`; a malformed byte reads as itself (never
// white space) and advances by one.
uint32_t decode_at(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    size_t len = b0 < 0x80           ? 1
                 : (b0 >> 5) == 0x6  ? 2
                 : (b0 >> 4) == 0xE  ? 3
                 : (b0 >> 3) == 0x1E ? 4
                                     : 0;
    if (len <= 1 || i + len > s.size()) {
        ++i;
        return len == 1 ? b0 : 0xFFFD;
    }
    uint32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < len; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

}  // namespace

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

size_t code_point_count(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        decode_at(text, i);
        ++n;
    }
    return n;
}

bool is_blank_after_trim(std::string_view text) {
    // Trimming both ends leaves nothing exactly when every character is white space.
    for (size_t i = 0; i < text.size();) {
        if (!is_white_space(decode_at(text, i))) return false;
    }
    return true;
}

bool valid_task_title(const JsonValue& task) {
    if (!task.is_object()) return false;
    auto it = task.find("title");
    if (it == task.end() || !it->is_string()) return false;
    const auto& title = it->get_ref<const std::string&>();
    return !is_blank_after_trim(title) && code_point_count(title) <= kMaxTitleCodePoints;
}

}  // namespace tolvane::capture
