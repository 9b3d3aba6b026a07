// The URL Pattern standard's constructor-string parser, splitting a pattern text such as
// "https://tolvane.app/*" into its components.
#include <optional>

#include "support/url/percent_encode.h"
#include "support/url/url_pattern.h"
#include "support/url/url_pattern_compile.h"
#include "support/url/url_pattern_tokenizer.h"

namespace tolvane {
namespace {

using namespace url_pattern_detail;

// The parser's states, in the order the constructor-string walk reaches them. The init, authority
// and done states never store a field of their own. Init and authority only look ahead and then
// rewind, and done ends the loop.
enum class State : uint8_t {
    init,
    protocol,
    authority,
    username,
    password,
    hostname,
    port,
    pathname,
    search,
    hash,
    done,
};

// Walks the token list once. index_ is the current token and component_start_ is the first token
// of the component being read. Each transition stores the text between the two into result_
// through field(), so an instance is good for one run() only.
class ConstructorParser {
  public:
    ConstructorParser(std::u32string input, std::vector<Token> tokens)
        : in_(std::move(input)), tokens_(std::move(tokens)) {}

    Result<UrlPatternInit> run();

  private:
    // Any index past the end falls back to the last token, which tokenize always makes the end
    // token. This keeps lookahead such as index_ + 2 inside the vector.
    const Token& safe_token(size_t i) const {
        return i < tokens_.size() ? tokens_[i] : tokens_.back();
    }
    // Only a one-code-point character, escaped_char or invalid_char token counts. A ':' that
    // starts a name token, or a '?' read as a modifier, is not a delimiter here.
    bool is_non_special_char(size_t i, char32_t value) const {
        const Token& t = safe_token(i);
        if (t.value.size() != 1 || t.value[0] != value) return false;
        return t.type == TokenType::character || t.type == TokenType::escaped_char ||
               t.type == TokenType::invalid_char;
    }
    // A '?' read as a modifier still starts the search, unless the token before it is something a
    // modifier applies to. In "/a?b" the '?' follows the character 'a', so it starts the search;
    // in "/:id?" it follows a name, so it makes :id optional instead.
    bool is_search_prefix() const {
        if (is_non_special_char(index_, '?')) return true;
        const Token& t = tokens_[index_];
        if (t.value != U"?") return false;
        if (index_ == 0) return true;
        const TokenType prev = safe_token(index_ - 1).type;
        return !(prev == TokenType::name || prev == TokenType::regexp || prev == TokenType::close ||
                 prev == TokenType::asterisk);
    }
    bool is_hash_prefix() const { return is_non_special_char(index_, '#'); }
    bool is_pathname_start() const { return is_non_special_char(index_, '/'); }
    bool is_protocol_suffix() const { return is_non_special_char(index_, ':'); }
    bool is_identity_terminator() const { return is_non_special_char(index_, '@'); }

    // Copies input code points from the start token's position up to, but not including, the
    // current token's position. Because it uses token positions in in_, escapes and names keep
    // their written text. The bound on in_.size() covers the end token, whose position is the
    // input length.
    std::string component_string() const {
        const size_t start = safe_token(component_start_).index;
        const size_t end = tokens_[index_].index;
        std::string out;
        for (size_t i = start; i < end && i < in_.size(); ++i) append_utf8(out, in_[i]);
        return out;
    }
    // States without a result field get scratch_, so every state yields a valid reference.
    std::optional<std::string>& field(State s) {
        switch (s) {
            case State::protocol:
                return result_.protocol;
            case State::username:
                return result_.username;
            case State::password:
                return result_.password;
            case State::hostname:
                return result_.hostname;
            case State::port:
                return result_.port;
            case State::pathname:
                return result_.pathname;
            case State::search:
                return result_.search;
            case State::hash:
                return result_.hash;
            default:
                return scratch_;
        }
    }
    void change_state(State next, size_t skip);
    // Returning to component_start_ with increment_ at 0 makes run() read that token again under
    // the new state.
    void rewind() {
        index_ = component_start_;
        increment_ = 0;
    }
    void rewind_and_set(State s) {
        rewind();
        state_ = s;
    }

    std::u32string in_;
    std::vector<Token> tokens_;
    UrlPatternInit result_;
    std::optional<std::string> scratch_;
    // run() resets increment_ to 1 at the top of each step. rewind() and change_state() set it to
    // 0, so the loop stays on the token that index_ now names.
    size_t component_start_ = 0, index_ = 0, increment_ = 1;
    // While group_depth_ is positive, tokens inside "{...}" are skipped, so delimiters there never
    // split components. ipv6_depth_ keeps a ':' inside "[::1]" from being read as the port
    // separator.
    int group_depth_ = 0, ipv6_depth_ = 0;
    // Set when the protocol ends. It decides whether a missing pathname defaults to "/" and
    // whether the authority follows even without "//".
    bool protocol_is_special_ = false;
    State state_ = State::init;
};

void ConstructorParser::change_state(State next, size_t skip) {
    if (state_ != State::init && state_ != State::authority && state_ != State::done)
        field(state_) = component_string();
    // No defaults are filled when leaving init, or when the end of input finishes the last
    // component.
    if (state_ != State::init && next != State::done) {
        const bool before_host = state_ == State::protocol || state_ == State::authority ||
                                 state_ == State::username || state_ == State::password;
        if (before_host &&
            (next == State::port || next == State::pathname || next == State::search ||
             next == State::hash) &&
            !result_.hostname)
            result_.hostname = "";
        if ((before_host || state_ == State::hostname || state_ == State::port) &&
            (next == State::search || next == State::hash) && !result_.pathname)
            result_.pathname = protocol_is_special_ ? "/" : "";
        if ((before_host || state_ == State::hostname || state_ == State::port ||
             state_ == State::pathname) &&
            next == State::hash && !result_.search)
            result_.search = "";
    }
    state_ = next;
    index_ += skip;
    component_start_ = index_;
    increment_ = 0;
}

// Each step looks at one token and either stays, advances, or rewinds to component_start_ under a
// new state. The end token decides how relative or authority-only text is read.
Result<UrlPatternInit> ConstructorParser::run() {
    while (index_ < tokens_.size()) {
        increment_ = 1;
        const Token& token = tokens_[index_];
        if (token.type == TokenType::end) {
            // Reaching the end from init means no protocol ':' was found. The whole text is then
            // relative, and its first token picks hash, search or pathname.
            if (state_ == State::init) {
                rewind();
                if (is_hash_prefix()) {
                    change_state(State::hash, 1);
                } else if (is_search_prefix()) {
                    change_state(State::search, 1);
                } else {
                    change_state(State::pathname, 0);
                }
                index_ += increment_;
                continue;
            }
            // No '@', '/', '?' or '#' followed the "//", so the whole authority is reread as a
            // hostname.
            if (state_ == State::authority) {
                rewind_and_set(State::hostname);
                index_ += increment_;
                continue;
            }
            change_state(State::done, 0);
            break;
        }
        // The '{' itself is never a delimiter. Inside a group every token but '}' is skipped, and
        // the closing '}' then falls through to the state switch.
        if (token.type == TokenType::open) {
            ++group_depth_;
            index_ += increment_;
            continue;
        }
        if (group_depth_ > 0) {
            if (token.type == TokenType::close) {
                --group_depth_;
            } else {
                index_ += increment_;
                continue;
            }
        }
        switch (state_) {
            case State::init:
                // A ':' delimiter anywhere means the text names a protocol. Rewinding lets the
                // protocol state read from the first token and meet the same ':' again.
                if (is_protocol_suffix()) rewind_and_set(State::protocol);
                break;
            case State::protocol:
                if (is_protocol_suffix()) {
                    auto special = protocol_matches_special_scheme(component_string());
                    if (!special) return std::move(special).take_error();
                    protocol_is_special_ = *special;
                    State next = State::pathname;
                    size_t skip = 1;
                    if (is_non_special_char(index_ + 1, '/') &&
                        is_non_special_char(index_ + 2, '/')) {
                        next = State::authority;
                        skip = 3;
                    } else if (protocol_is_special_) {
                        next = State::authority;
                    }
                    change_state(next, skip);
                }
                break;
            case State::authority:
                // Authority only looks ahead. An '@' means user info comes first, while '/', '?'
                // or '#' before any '@' means there is none; either way it rewinds so the chosen
                // state rereads from the start.
                if (is_identity_terminator()) {
                    rewind_and_set(State::username);
                } else if (is_pathname_start() || is_search_prefix() || is_hash_prefix()) {
                    rewind_and_set(State::hostname);
                }
                break;
            case State::username:
                // The first ':' ends the username, so later colons belong to the password.
                if (is_non_special_char(index_, ':')) {
                    change_state(State::password, 1);
                } else if (is_identity_terminator()) {
                    change_state(State::hostname, 1);
                }
                break;
            case State::password:
                if (is_identity_terminator()) change_state(State::hostname, 1);
                break;
            case State::hostname:
                if (is_non_special_char(index_, '[')) {
                    ++ipv6_depth_;
                } else if (is_non_special_char(index_, ']')) {
                    --ipv6_depth_;
                } else if (is_non_special_char(index_, ':') && ipv6_depth_ == 0) {
                    change_state(State::port, 1);
                } else if (is_pathname_start()) {
                    // A skip of 0 keeps the '/' as the first character of the pathname, while '?'
                    // and '#' are dropped by a skip of 1.
                    change_state(State::pathname, 0);
                } else if (is_search_prefix()) {
                    change_state(State::search, 1);
                } else if (is_hash_prefix()) {
                    change_state(State::hash, 1);
                }
                break;
            case State::port:
                if (is_pathname_start()) {
                    change_state(State::pathname, 0);
                } else if (is_search_prefix()) {
                    change_state(State::search, 1);
                } else if (is_hash_prefix()) {
                    change_state(State::hash, 1);
                }
                break;
            case State::pathname:
                if (is_search_prefix()) {
                    change_state(State::search, 1);
                } else if (is_hash_prefix()) {
                    change_state(State::hash, 1);
                }
                break;
            case State::search:
                if (is_hash_prefix()) change_state(State::hash, 1);
                break;
            case State::hash:
            case State::done:
                break;
        }
        index_ += increment_;
    }
    // A host without a port means the scheme's default port.
    if (result_.hostname && !result_.port) result_.port = "";
    return result_;
}

}  // namespace

// Ill-formed UTF-8 decodes to U+FFFD. The tokenizer runs in lenient mode, so malformed escapes,
// names or groups become invalid_char tokens.
Result<UrlPatternInit> parse_url_pattern_string(std::string_view text) {
    std::u32string input = decode_utf8(text);
    auto tokens = tokenize(input, true);
    if (!tokens) return std::move(tokens).take_error();
    auto init = ConstructorParser(std::move(input), std::move(*tokens)).run();
    // Without a base URL a pattern text must name its protocol.
    if (init && !init->protocol) return error("relative pattern text needs a base URL");
    return init;
}

}  // namespace tolvane
