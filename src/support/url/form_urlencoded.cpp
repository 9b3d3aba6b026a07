// application/x-www-form-urlencoded parsing, as the URL Standard defines it.
#include "support/url/percent_encode.h"
#include "support/url/url.h"

namespace tolvane {

std::string form_urldecode(std::string_view text) {
    // '+' becomes a space before percent-decoding, so "a+b" gives "a b" while "%2B" still decodes
    // to a literal '+'.
    std::string plus_replaced(text);
    for (char& c : plus_replaced)
        if (c == '+') c = ' ';
    return utf8_replace_invalid(url_detail::percent_decode(plus_replaced));
}

std::vector<FormPair> parse_form_urlencoded(std::string_view query) {
    std::vector<FormPair> pairs;
    size_t start = 0;
    // Using <= reads the piece after the last '&'. With no '&' that piece is the whole query. An
    // empty query gives one empty piece and no pairs.
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string_view::npos) amp = query.size();
        const std::string_view piece = query.substr(start, amp - start);
        // Empty pieces, as in "a&&b" or after a trailing '&', add no pair.
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            const std::string_view name = piece.substr(0, eq);
            // A piece without '=' gets an empty value: "flag" gives ("flag", "").
            const std::string_view value =
                eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
            pairs.push_back({form_urldecode(name), form_urldecode(value)});
        }
        start = amp + 1;
    }
    return pairs;
}

}  // namespace tolvane
