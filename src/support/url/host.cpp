/*
 * Parses a URL host and returns it in serialised form. A bracketed host goes to the IPv6 parser. A
 * host of a non-special scheme is percent-encoded as an opaque host. Any other host is
 * percent-decoded, mapped to ASCII by domain_to_ascii and checked for forbidden code points; if
 * its last label is a number, it is then parsed and rewritten as dotted-decimal IPv4. IPv6 comes
 * back in brackets with its longest zero run compressed.
 */
#include "support/url/host.h"

#include <array>
#include <cstdint>
#include <optional>

#include "support/url/percent_encode.h"
#include "support/url/url.h"

namespace tolvane::url_detail {
namespace {

bool is_forbidden_host_code_point(char32_t c) {
    switch (c) {
        case 0x00:
        case 0x09:
        case 0x0a:
        case 0x0d:
        case ' ':
        case '#':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '|':
            return true;
        default:
            return false;
    }
}

bool is_forbidden_domain_code_point(char32_t c) {
    // A domain forbids more than a host does: also every C0 control, '%' and DEL.
    return is_forbidden_host_code_point(c) || c <= 0x1f || c == '%' || c == 0x7f;
}

// The URL Standard's IPv4 number parser. Values beyond 32 bits are clamped, which keeps
// them beyond every limit the caller tests against.
std::optional<uint64_t> parse_ipv4_number(std::string_view s) {
    // "0x" selects hex. A leading "0" followed by more characters selects octal, while "0" alone
    // stays decimal. A bare "0x" leaves nothing to read and yields 0.
    if (s.empty()) return std::nullopt;
    unsigned radix = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        radix = 16;
    } else if (s.size() >= 2 && s[0] == '0') {
        s.remove_prefix(1);
        radix = 8;
    }
    uint64_t value = 0;
    for (char c : s) {
        unsigned digit;
        // Hex letters count only in radix 16; in octal, '8' or '9' fails.
        if (radix == 16 && is_ascii_hex(c)) {
            digit = unsigned(hex_value(c));
        } else if (is_ascii_digit(c) && unsigned(c - '0') < radix) {
            digit = unsigned(c - '0');
        } else {
            return std::nullopt;
        }
        value = value * radix + digit;
        // Clamping at 2^40 stops overflow on long digit strings. It still leaves the value above
        // 2^32, so every limit parse_ipv4 tests still rejects it.
        if (value > (uint64_t{1} << 40)) value = uint64_t{1} << 40;
    }
    return value;
}

// The result always has at least one part: "" gives [""] and "a..b" gives ["a", "", "b"].
std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = s.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, dot - start));
        start = dot + 1;
    }
}

Result<std::string> parse_ipv4(std::string_view input) {
    auto parts = split_dots(input);
    // One trailing dot is dropped, so "1.2.3.4." has four parts. An empty input stays as one empty
    // part and fails as a number.
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return error("invalid IPv4 address");
    std::vector<uint64_t> numbers;
    for (auto part : parts) {
        auto n = parse_ipv4_number(part);
        if (!n) return error("invalid IPv4 address");
        numbers.push_back(*n);
    }
    // Every part except the last must fit in one byte.
    for (size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255) return error("invalid IPv4 address");
    // The last number fills the bytes that remain. With two numbers it must be below 2^24; with
    // four, below 256. numbers holds 1 to 4 entries, so the shift is at most 32.
    if (numbers.back() >= (uint64_t{1} << (8 * (5 - numbers.size()))))
        return error("invalid IPv4 address");
    uint64_t ipv4 = numbers.back();
    // Example: "127.1" gives 1 + (127 << 24), which is written as 127.0.0.1.
    for (size_t i = 0; i + 1 < numbers.size(); ++i) ipv4 += numbers[i] << (8 * (3 - i));
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((ipv4 >> shift) & 0xff);
        if (shift) out += '.';
    }
    return out;
}

std::string serialize_ipv6(const std::array<uint16_t, 8>& pieces) {
    // The first longest run of two or more zero pieces is compressed.
    int best = -1, best_len = 1;
    // best_len starts at 1, so only runs of two or more qualify. The strict > keeps the first of
    // two equal runs.
    for (int i = 0; i < 8;) {
        if (pieces[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && pieces[j] == 0) ++j;
        if (j - i > best_len) {
            best = i;
            best_len = j - i;
        }
        i = j;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "[";
    bool ignore0 = false;
    for (int i = 0; i < 8; ++i) {
        // The piece before the run has already written its ':', so one more ':' makes "::". For
        // [1,0,0,0,0,0,0,0] the output is "[1::]".
        if (ignore0 && pieces[i] == 0) continue;
        ignore0 = false;
        if (i == best) {
            out += i == 0 ? "::" : ":";
            ignore0 = true;
            continue;
        }
        bool started = false;
        // Leading zeros are dropped but at least one digit is kept: 0x00ab gives "ab" and 0 gives
        // "0".
        for (int shift = 12; shift >= 0; shift -= 4) {
            const int d = (pieces[i] >> shift) & 15;
            if (d || started || shift == 0) {
                out += digits[d];
                started = true;
            }
        }
        if (i != 7) out += ':';
    }
    return out + "]";
}

// The URL Standard's IPv6 parser, over the text between the brackets.
Result<std::string> parse_ipv6(std::u32string_view in) {
    const Error fail = error("invalid IPv6 address");
    std::array<uint16_t, 8> address{};
    int piece_index = 0;
    int compress = -1;
    size_t p = 0;
    // Past the end, at() returns a value no character test matches, so lookahead needs no bounds
    // check.
    auto at = [&](size_t i) -> char32_t { return i < in.size() ? in[i] : 0xffffffff; };
    // A leading ':' must be doubled. compress records the piece index where the zero run is later
    // expanded.
    if (at(p) == ':') {
        if (at(p + 1) != ':') return fail;
        p += 2;
        compress = ++piece_index;
    }
    while (p < in.size()) {
        if (piece_index == 8) return fail;
        if (at(p) == ':') {
            // A second "::" fails.
            if (compress != -1) return fail;
            ++p;
            compress = ++piece_index;
            continue;
        }
        unsigned value = 0, length = 0;
        // A piece takes at most four hex digits. A fifth is then neither '.', ':' nor the end, so
        // it fails at the check below.
        while (length < 4 && p < in.size() && is_ascii_hex(in[p])) {
            value = value * 16 + unsigned(hex_value(in[p]));
            ++p;
            ++length;
        }
        // Digits followed by '.' begin an embedded IPv4 address. p steps back so they are reread
        // as decimal, and two pieces must still be free (piece_index at most 6).
        if (at(p) == '.') {
            if (length == 0) return fail;
            p -= length;
            if (piece_index > 6) return fail;
            int numbers_seen = 0;
            while (p < in.size()) {
                int ipv4_piece = -1;
                if (numbers_seen > 0) {
                    if (in[p] == '.' && numbers_seen < 4) {
                        ++p;
                    } else {
                        return fail;
                    }
                }
                if (!is_ascii_digit(at(p))) return fail;
                while (p < in.size() && is_ascii_digit(in[p])) {
                    const int number = int(in[p] - '0');
                    // A number with a leading zero and more digits, such as "01", fails.
                    if (ipv4_piece == -1) {
                        ipv4_piece = number;
                    } else if (ipv4_piece == 0) {
                        return fail;
                    } else {
                        ipv4_piece = ipv4_piece * 10 + number;
                    }
                    if (ipv4_piece > 255) return fail;
                    ++p;
                }
                address[piece_index] = uint16_t(address[piece_index] * 0x100 + ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
            }
            if (numbers_seen != 4) return fail;
            // The IPv4 part must end the address.
            break;
        } else if (at(p) == ':') {
            ++p;
            // A single ':' must not end the text, so "1:2:" fails.
            if (p >= in.size()) return fail;
        } else if (p < in.size()) {
            return fail;
        }
        address[piece_index] = uint16_t(value);
        ++piece_index;
    }
    if (compress != -1) {
        // The pieces after the compress point move to the end. For "1::2", address is [1,2,0,...]
        // with compress 1 and piece_index 2; the single swap gives [1,0,0,0,0,0,0,2].
        int swaps = piece_index - compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        // Without "::", exactly eight pieces are required.
        return fail;
    }
    return serialize_ipv6(address);
}

Result<std::string> parse_opaque_host(std::string_view input) {
    std::string out;
    for (char32_t c : decode_utf8(input)) {
        if (is_forbidden_host_code_point(c)) return error("invalid host");
        // Other code points are kept, with C0 controls and non-ASCII percent-encoded as UTF-8.
        append_encoded(out, c, EncodeSet::c0_control);
    }
    return out;
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
    auto parts = split_dots(domain);
    // One trailing dot is ignored: in "1.2.3.4." the last label is "4". An empty domain is not a
    // number.
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    // An all-digit last label counts, so "example.123" is handed to parse_ipv4, which rejects it.
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos)
        return true;
    // A hexadecimal number ("0x", "0xff") also counts; decimal and octal are covered above.
    return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
           parse_ipv4_number(last).has_value();
}

Result<std::string> parse_host(std::string_view input, bool is_opaque) {
    if (!input.empty() && input.front() == '[') {
        // "[" alone fails already on back() being '[', so the size check never sees a one-byte
        // input.
        if (input.back() != ']' || input.size() < 2) return error("invalid IPv6 address");
        const std::u32string inner = decode_utf8(input.substr(1, input.size() - 2));
        return parse_ipv6(inner);
    }
    if (is_opaque) return parse_opaque_host(input);
    // Decoding can produce bytes that are not valid UTF-8; these are replaced before mapping.
    const std::string domain = utf8_replace_invalid(percent_decode(input));
    auto ascii = domain_to_ascii(domain, false);
    if (!ascii) return ascii;
    // The check runs on the ASCII result, after domain_to_ascii has mapped the text.
    for (char c : *ascii)
        if (is_forbidden_domain_code_point(static_cast<unsigned char>(c)))
            return error("invalid host");
    // Example: "0x7f.1" becomes 127.0.0.1.
    if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
    return ascii;
}

}  // namespace tolvane::url_detail
