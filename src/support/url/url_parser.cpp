// The URL Standard's basic URL parser (no state override: the program never edits URLs).
#include <cstddef>
#include <string>

#include "support/url/host.h"
#include "support/url/parser_override.h"
#include "support/url/percent_encode.h"
#include "support/url/url.h"

namespace tolvane {
namespace {

using namespace url_detail;

// One state per step of the URL Standard's basic parser; step() dispatches on the current value,
// and the handlers move between states by assigning it.
enum class State : uint8_t {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    path_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
};

// A sentinel outside the Unicode range that at() returns past either end of the input; every state
// treats it as the end of input.
constexpr char32_t kEof = 0xffffffff;

// Two characters: an ASCII letter, then ':' or '|'. For example "C|" passes here but not in the
// normalised test below, which accepts only ':'.
bool is_windows_drive_letter(std::string_view s) {
    return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
bool is_normalized_windows_drive_letter(std::string_view s) {
    return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}

// Looks at the remaining input rather than a segment. The drive letter must be followed by the end
// or by '/', '\', '?' or '#', so "c:/x" qualifies and "c:x" does not.
bool starts_with_windows_drive_letter(std::u32string_view s) {
    if (s.size() < 2 || !is_ascii_alpha(s[0]) || (s[1] != ':' && s[1] != '|')) return false;
    return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

// Only a is lowered, so b must already be lower case; every caller passes a lower-case literal.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != b[i]) return false;
    return true;
}
bool is_single_dot(std::string_view s) {
    return s == "." || iequals(s, "%2e");
}
// Accepts ".." and, ignoring case, the percent-encoded spellings, so "%2E." and ".%2e" also count
// as a parent step.
bool is_double_dot(std::string_view s) {
    return s == ".." || iequals(s, ".%2e") || iequals(s, "%2e.") || iequals(s, "%2e%2e");
}

void shorten_path(Url& url) {
    if (url.scheme == "file" && url.path.size() == 1 &&
        is_normalized_windows_drive_letter(url.path[0]))
        return;
    if (!url.path.empty()) url.path.pop_back();
}

// Every code point up to U+0020 counts: all C0 controls and the space.
bool is_c0_or_space(char32_t c) {
    return c <= 0x20;
}
bool is_tab_or_newline(char32_t c) {
    return c == 0x09 || c == 0x0a || c == 0x0d;
}

std::u32string prepare_input(std::string_view raw) {
    std::u32string all = decode_utf8(raw);
    size_t b = 0, e = all.size();
    while (b < e && is_c0_or_space(all[b])) ++b;
    while (e > b && is_c0_or_space(all[e - 1])) --e;
    std::u32string out;
    out.reserve(e - b);
    for (size_t i = b; i < e; ++i)
        if (!is_tab_or_newline(all[i])) out += all[i];
    return out;
}

class Parser {
  public:
    Parser(std::u32string in, const Url* base) : in_(std::move(in)), base_(base) {}
    // Runs from the path start state with a state override, as URL pattern
    // canonicalisation does on a dummy "https://dummy.invalid/" URL.
    static std::string special_path(std::u32string in) {
        Parser parser(std::move(in), nullptr);
        parser.url_.scheme = "https";
        parser.url_.host = "dummy.invalid";
        // The override makes the path state treat '?' and '#' as ordinary code points to encode
        // instead of starting a query or fragment.
        parser.state_ = State::path_start;
        parser.state_override_ = true;
        auto url = parser.run();
        // A failed parse yields the empty string.
        return url ? serialize_path(*url) : std::string();
    }

    Result<Url> run();

  private:
    // Out-of-range positions, including -1 after a restart, read as kEof.
    char32_t at(ptrdiff_t i) const { return i >= 0 && i < size() ? in_[size_t(i)] : kEof; }
    ptrdiff_t size() const { return ptrdiff_t(in_.size()); }
    // Includes the code point at p_ itself, so drive-letter checks see the character being
    // handled.
    std::u32string_view rest_from_pointer() const {
        return p_ < size() ? std::u32string_view(in_).substr(size_t(p_)) : std::u32string_view();
    }
    bool special() const { return is_special_scheme(url_.scheme); }
    bool is_end_of_authority(char32_t c) const {
        // A backslash ends the authority only for special schemes.
        return c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\');
    }
    // The loop in run() increments p_ after each step, so stepping back makes the next step
    // re-read the same code point in the new state.
    void back() { --p_; }

    // Each returns false when parsing fails.
    bool step(char32_t c);
    bool scheme_start(char32_t c);
    bool scheme(char32_t c);
    bool no_scheme(char32_t c);
    void relative(char32_t c);
    void relative_slash(char32_t c);
    bool authority(char32_t c);
    bool host(char32_t c);
    bool port(char32_t c);
    void file(char32_t c);
    void file_slash(char32_t c);
    bool file_host(char32_t c);
    void path_start(char32_t c);
    void path(char32_t c);
    void opaque_path(char32_t c);
    // Requires base_ to be non-null; it is reached only through states that a base made possible.
    void copy_authority_from_base() {
        url_.username = base_->username;
        url_.password = base_->password;
        url_.host = base_->host;
        url_.port = base_->port;
    }

    std::u32string in_;
    const Url* base_;
    Url url_;
    State state_ = State::scheme_start;
    std::string buffer_;
    ptrdiff_t p_ = 0;  // may go to -1 ("start over"); incremented before the next step
    // Set by the first '@'; a later '@' means the earlier text was userinfo too.
    bool at_sign_seen_ = false;
    // While inside "[...]" a ':' belongs to an IPv6 literal and does not start the port.
    bool inside_brackets_ = false;
    // The first ':' in the userinfo splits user name from password; later colons are encoded into
    // the password.
    bool password_token_seen_ = false;
    // Set only by special_path().
    bool state_override_ = false;
};

// The loop also runs one step at p_ == size() with kEof. A handler that steps back at that point
// lowers p_ below size(), so the loop continues and the next state sees kEof as well; end of input
// can pass through several states this way. Any failing step gives the same error.
Result<Url> Parser::run() {
    for (p_ = 0;; ++p_) {
        if (!step(at(p_))) return error("invalid URL");
        if (p_ >= size()) break;
    }
    return std::move(url_);
}

bool Parser::step(char32_t c) {
    switch (state_) {
        case State::scheme_start:
            return scheme_start(c);
        case State::scheme:
            return scheme(c);
        case State::no_scheme:
            return no_scheme(c);
        case State::special_relative_or_authority:
            // "//" consumes both slashes and goes to the authority; anything else re-reads the
            // code point as a relative reference.
            if (c == '/' && at(p_ + 1) == '/') {
                state_ = State::special_authority_ignore_slashes;
                ++p_;
            } else {
                state_ = State::relative;
                back();
            }
            return true;
        case State::path_or_authority:
            if (c == '/') {
                state_ = State::authority;
            } else {
                state_ = State::path;
                back();
            }
            return true;
        case State::relative:
            relative(c);
            return true;
        case State::relative_slash:
            relative_slash(c);
            return true;
        case State::special_authority_slashes:
            state_ = State::special_authority_ignore_slashes;
            if (c == '/' && at(p_ + 1) == '/') {
                ++p_;
            } else {
                back();
            }
            return true;
        case State::special_authority_ignore_slashes:
            if (c != '/' && c != '\\') {
                state_ = State::authority;
                back();
            }
            return true;
        case State::authority:
            return authority(c);
        case State::host:
            return host(c);
        case State::port:
            return port(c);
        case State::file:
            file(c);
            return true;
        case State::file_slash:
            file_slash(c);
            return true;
        case State::file_host:
            return file_host(c);
        case State::path_start:
            path_start(c);
            return true;
        case State::path:
            path(c);
            return true;
        case State::opaque_path:
            opaque_path(c);
            return true;
        case State::query:
            if (c == '#') {
                url_.fragment = "";
                state_ = State::fragment;
            } else if (c != kEof) {
                // The query was set to "" on entering this state, so the dereference has a value.
                // The encode set depends on whether the scheme is special.
                append_encoded(*url_.query, c,
                               special() ? EncodeSet::special_query : EncodeSet::query);
            }
            return true;
        case State::fragment:
            if (c != kEof) append_encoded(*url_.fragment, c, EncodeSet::fragment);
            return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

bool Parser::scheme_start(char32_t c) {
    // The first code point must be an ASCII letter; otherwise parsing continues without a scheme,
    // re-reading the same code point.
    if (is_ascii_alpha(c)) {
        buffer_ += ascii_lower(char(c));
        state_ = State::scheme;
    } else {
        state_ = State::no_scheme;
        back();
    }
    return true;
}

bool Parser::scheme(char32_t c) {
    // The range test comes before the char cast so that a non-ASCII code point cannot truncate to
    // an ASCII one. For example, U+0141 would become 0x41, 'A'.
    if (c < 0x80 && (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.')) {
        buffer_ += ascii_lower(char(c));
        return true;
    }
    if (c == ':') {
        url_.scheme = std::move(buffer_);
        buffer_.clear();
        // A file scheme goes to the file states. A special scheme equal to the base's scheme may
        // be relative. Other special schemes need an authority. A non-special scheme followed by
        // '/' consumes that slash. Anything else, such as "mailto:x", has an opaque path.
        if (url_.scheme == "file") {
            state_ = State::file;
        } else if (special() && base_ && base_->scheme == url_.scheme) {
            state_ = State::special_relative_or_authority;
        } else if (special()) {
            state_ = State::special_authority_slashes;
        } else if (at(p_ + 1) == '/') {
            state_ = State::path_or_authority;
            ++p_;
        } else {
            url_.has_opaque_path = true;
            state_ = State::opaque_path;
        }
        return true;
    }
    // No ':' ended the scheme, as in "/a/b" or "a b": the buffer is dropped and the parse restarts
    // at position 0 in the no-scheme state, because run() increments p_ from -1.
    buffer_.clear();
    state_ = State::no_scheme;
    p_ = -1;
    return true;
}

bool Parser::no_scheme(char32_t c) {
    // Without a base a scheme-less input fails. A base with an opaque path accepts only
    // fragment-only input such as "#x".
    if (!base_ || (base_->has_opaque_path && c != '#')) return false;
    if (base_->has_opaque_path && c == '#') {
        url_.scheme = base_->scheme;
        url_.has_opaque_path = true;
        url_.opaque_path = base_->opaque_path;
        url_.query = base_->query;
        url_.fragment = "";
        state_ = State::fragment;
    } else if (base_->scheme != "file") {
        state_ = State::relative;
        back();
    } else {
        state_ = State::file;
        back();
    }
    return true;
}

void Parser::relative(char32_t c) {
    url_.scheme = base_->scheme;
    // A slash, or a backslash for special schemes, defers the choice between authority and path.
    // Otherwise the authority, path and query come from the base. '?' replaces the query and '#'
    // keeps it. End of input keeps all of it, so empty input gives the base without its fragment.
    // Any other code point drops the query and the last segment: base "/a/b" with "c" gives
    // "/a/c".
    if (c == '/' || (special() && c == '\\')) {
        state_ = State::relative_slash;
        return;
    }
    copy_authority_from_base();
    url_.path = base_->path;
    url_.query = base_->query;
    if (c == '?') {
        url_.query = "";
        state_ = State::query;
    } else if (c == '#') {
        url_.fragment = "";
        state_ = State::fragment;
    } else if (c != kEof) {
        url_.query.reset();
        shorten_path(url_);
        state_ = State::path;
        back();
    }
}

void Parser::relative_slash(char32_t c) {
    // "//" after a relative reference starts a new authority; a single slash keeps the base
    // authority and starts an absolute path.
    if (special() && (c == '/' || c == '\\')) {
        state_ = State::special_authority_ignore_slashes;
    } else if (c == '/') {
        state_ = State::authority;
    } else {
        copy_authority_from_base();
        state_ = State::path;
        back();
    }
}

bool Parser::authority(char32_t c) {
    // Everything up to an '@' is userinfo and is split and percent-encoded into username and
    // password. An earlier '@' is re-inserted as "%40", so "a@b@host" gives the user name "a%40b".
    if (c == '@') {
        if (at_sign_seen_) buffer_.insert(0, "%40");
        at_sign_seen_ = true;
        for (char32_t bc : decode_utf8(buffer_)) {
            if (bc == ':' && !password_token_seen_) {
                password_token_seen_ = true;
                continue;
            }
            append_encoded(password_token_seen_ ? url_.password : url_.username, bc,
                           EncodeSet::userinfo);
        }
        buffer_.clear();
        return true;
    }
    if (is_end_of_authority(c)) {
        if (at_sign_seen_ && buffer_.empty()) return false;
        p_ -= ptrdiff_t(code_point_count(buffer_)) + 1;
        buffer_.clear();
        state_ = State::host;
        return true;
    }
    append_utf8(buffer_, c);
    return true;
}

bool Parser::host(char32_t c) {
    if (c == ':' && !inside_brackets_) {
        if (buffer_.empty()) return false;
        auto h = parse_host(buffer_, !special());
        if (!h) return false;
        url_.host = std::move(*h);
        buffer_.clear();
        state_ = State::port;
        return true;
    }
    if (is_end_of_authority(c)) {
        back();
        // An empty host fails only for special schemes; non-special ones keep the empty host.
        if (special() && buffer_.empty()) return false;
        auto h = parse_host(buffer_, !special());
        if (!h) return false;
        url_.host = std::move(*h);
        buffer_.clear();
        state_ = State::path_start;
        return true;
    }
    if (c == '[') inside_brackets_ = true;
    if (c == ']') inside_brackets_ = false;
    append_utf8(buffer_, c);
    return true;
}

bool Parser::port(char32_t c) {
    if (is_ascii_digit(c)) {
        buffer_ += char(c);
        return true;
    }
    if (!is_end_of_authority(c)) return false;
    if (!buffer_.empty()) {
        uint32_t value = 0;
        for (char d : buffer_) {
            value = value * 10 + uint32_t(d - '0');
            // The check runs after each digit, so the value cannot wrap; "65536" fails.
            if (value > 65535) return false;
        }
        if (default_port(url_.scheme) == value) {
            url_.port.reset();
        } else {
            url_.port = uint16_t(value);
        }
        buffer_.clear();
    }
    state_ = State::path_start;
    back();
    return true;
}

void Parser::file(char32_t c) {
    url_.scheme = "file";
    // File URLs always have a host, empty unless a later state or the base sets one.
    url_.host = "";
    if (c == '/' || c == '\\') {
        state_ = State::file_slash;
        return;
    }
    if (base_ && base_->scheme == "file") {
        url_.host = base_->host;
        url_.path = base_->path;
        url_.query = base_->query;
        if (c == '?') {
            url_.query = "";
            state_ = State::query;
        } else if (c == '#') {
            url_.fragment = "";
            state_ = State::fragment;
        } else if (c != kEof) {
            url_.query.reset();
            // When the rest begins with a drive letter, the base path is cleared rather than
            // shortened, so the new drive letter replaces the whole base path.
            if (!starts_with_windows_drive_letter(rest_from_pointer())) {
                shorten_path(url_);
            } else {
                url_.path.clear();
            }
            state_ = State::path;
            back();
        }
        return;
    }
    // Without a file base, the code point starts the path directly.
    state_ = State::path;
    back();
}

void Parser::file_slash(char32_t c) {
    if (c == '/' || c == '\\') {
        state_ = State::file_host;
        return;
    }
    if (base_ && base_->scheme == "file") {
        url_.host = base_->host;
        if (!starts_with_windows_drive_letter(rest_from_pointer()) && !base_->path.empty() &&
            is_normalized_windows_drive_letter(base_->path[0]))
            url_.path.push_back(base_->path[0]);
    }
    state_ = State::path;
    back();
}

bool Parser::file_host(char32_t c) {
    if (!(c == kEof || c == '/' || c == '\\' || c == '?' || c == '#')) {
        append_utf8(buffer_, c);
        return true;
    }
    back();
    if (is_windows_drive_letter(buffer_)) {
        // The buffer is kept: the path state takes it as the drive letter.
        state_ = State::path;
        return true;
    }
    if (buffer_.empty()) {
        url_.host = "";
        state_ = State::path_start;
        return true;
    }
    auto h = parse_host(buffer_, !special());
    if (!h) return false;
    url_.host = *h == "localhost" ? std::string() : std::move(*h);
    buffer_.clear();
    state_ = State::path_start;
    return true;
}

void Parser::path_start(char32_t c) {
    // Special schemes always enter the path, consuming one leading slash or backslash. Non-special
    // ones may go straight to a query or fragment. At end of input the path stays empty.
    if (special()) {
        state_ = State::path;
        if (c != '/' && c != '\\') back();
    } else if (c == '?') {
        url_.query = "";
        state_ = State::query;
    } else if (c == '#') {
        url_.fragment = "";
        state_ = State::fragment;
    } else if (c != kEof) {
        state_ = State::path;
        if (c != '/') back();
    }
}

void Parser::path(char32_t c) {
    const bool slash = c == '/' || (special() && c == '\\');
    // Code points of the current segment are encoded into buffer_ until a slash, the end, or,
    // without an override, '?' or '#'.
    if (!(c == kEof || slash || (!state_override_ && (c == '?' || c == '#')))) {
        append_encoded(buffer_, c, EncodeSet::path);
        return;
    }
    if (is_double_dot(buffer_)) {
        shorten_path(url_);
        // A segment that is not followed by a slash leaves an empty segment behind, keeping the
        // trailing slash: "/a/b/.." gives "/a/" and "/a/." gives "/a/". Dots followed by a slash
        // leave nothing.
        if (!slash) url_.path.emplace_back();
    } else if (is_single_dot(buffer_) && !slash) {
        url_.path.emplace_back();
    } else if (!is_single_dot(buffer_)) {
        if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_))
            buffer_[1] = ':';
        url_.path.push_back(std::move(buffer_));
    }
    buffer_.clear();
    // At end of input nothing follows; run() stops after this step.
    if (c == '?') {
        url_.query = "";
        state_ = State::query;
    } else if (c == '#') {
        url_.fragment = "";
        state_ = State::fragment;
    }
}

void Parser::opaque_path(char32_t c) {
    if (c == '?') {
        url_.query = "";
        state_ = State::query;
    } else if (c == '#') {
        url_.fragment = "";
        state_ = State::fragment;
    } else if (c == ' ') {
        // A space before the query or fragment would be lost by a later strip: keep it.
        const char32_t next = at(p_ + 1);
        url_.opaque_path += (next == '?' || next == '#') ? "%20" : " ";
    } else if (c != kEof) {
        // Other code points are percent-encoded with the C0 control set.
        append_encoded(url_.opaque_path, c, EncodeSet::c0_control);
    }
}

}  // namespace

namespace url_detail {

// Drops tabs and newlines as prepare_input does, but does not trim, then canonicalises through the
// overriding path parser.
std::string canonical_special_path(std::string_view value) {
    std::u32string in;
    for (char32_t c : decode_utf8(value))
        if (!is_tab_or_newline(c)) in += c;
    return Parser::special_path(std::move(in));
}

}  // namespace url_detail

// Prepares the input, then runs a fresh parser over it with the optional base.
Result<Url> parse_url(std::string_view input, const Url* base) {
    return Parser(prepare_input(input), base).run();
}

}  // namespace tolvane
