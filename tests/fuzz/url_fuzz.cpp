// Parses arbitrary text as a URL; a parsed URL must serialise to a text that parses back
// to the same serialisation, and its origin must be computable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/url/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto url = tolvane::parse_url(input);
    if (!url) return 0;
    const std::string href = tolvane::serialize_url(*url);
    auto again = tolvane::parse_url(href);
    if (!again || tolvane::serialize_url(*again) != href) std::abort();
    (void)tolvane::origin_ascii(*url);
    (void)tolvane::parse_form_urlencoded(url->query.value_or(""));
    return 0;
}
