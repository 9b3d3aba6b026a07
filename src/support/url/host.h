// The URL Standard's host parser; hosts are returned in their serialised form.
#pragma once

#include <string>
#include <string_view>

#include "support/result.h"

namespace tolvane::url_detail {

// input is UTF-8. is_opaque: the URL's scheme is not special.
Result<std::string> parse_host(std::string_view input, bool is_opaque);

bool ends_in_a_number(std::string_view domain);

}  // namespace tolvane::url_detail
