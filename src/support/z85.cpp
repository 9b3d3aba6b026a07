/*
 * Converts between bytes and Z85 text, mapping each four bytes, read as a big-endian word, to five
 * base-85 digits and back. It also draws a 16-byte random key and encodes it the same way.
 */
#include "support/z85.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tolvane {
namespace {

constexpr char kAlphabet[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

// The NUL check is needed because strchr also finds the terminating '\0' of the alphabet.
int digit_value(char c) {
    const char* at = std::strchr(kAlphabet, c);
    return (c != '\0' && at) ? int(at - kAlphabet) : -1;
}

}  // namespace

// Digits are written from the last one backwards. For example, bytes 00 00 00 01 give "00001".
std::optional<std::string> z85_encode(const uint8_t* data, size_t size) {
    if (size % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(size / 4 * 5);
    for (size_t i = 0; i < size; i += 4) {
        uint32_t word = uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 |
                        uint32_t(data[i + 2]) << 8 | uint32_t(data[i + 3]);
        char group[5];
        for (int k = 4; k >= 0; --k) {
            group[k] = kAlphabet[word % 85];
            word /= 85;
        }
        out.append(group, 5);
    }
    return out;
}

std::optional<std::vector<uint8_t>> z85_decode(std::string_view text) {
    if (text.size() % 5 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 5 * 4);
    for (size_t i = 0; i < text.size(); i += 5) {
        // Five base-85 digits can exceed 32 bits, so they are summed in 64 bits before the range
        // check.
        uint64_t word = 0;
        for (size_t k = 0; k < 5; ++k) {
            const int d = digit_value(text[i + k]);
            if (d < 0) return std::nullopt;
            word = word * 85 + uint64_t(d);
        }
        if (word > 0xffffffffu) return std::nullopt;  // "%nSc0" and above do not fit 32 bits
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(word >> shift));
    }
    return out;
}

Result<std::string> make_invoke_key() {
    uint8_t key[16];
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, so the loop continues until all 16 are filled.
    // A call interrupted by a signal (EINTR) is retried.
    while (filled < sizeof key) {
        const size_t want = std::min<size_t>(sizeof key - filled, 256);
        const ssize_t n = getrandom(key + filled, want, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return error(std::strerror(errno));
        }
        filled += size_t(n);
    }
    // 16 is a multiple of 4, so the optional always holds the 20-character text.
    return *z85_encode(key, sizeof key);
}

}  // namespace tolvane
