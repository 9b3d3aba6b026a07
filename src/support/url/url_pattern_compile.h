// Component compilation and canonicalisation for the URL pattern subset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tolvane::url_pattern_detail {

// The standard's encoding callbacks: canonical text of a literal part of one component.
using Canonicalizer = Result<std::string> (*)(std::string_view);
Result<std::string> canonicalize_protocol(std::string_view value);
Result<std::string> canonicalize_userinfo(std::string_view value);
Result<std::string> canonicalize_hostname(std::string_view value);
Result<std::string> canonicalize_ipv6_hostname(std::string_view value);
Result<std::string> canonicalize_port(std::string_view value);
Result<std::string> canonicalize_port_for(std::string_view value, std::string_view protocol);
Result<std::string> canonicalize_pathname(std::string_view value);
Result<std::string> canonicalize_opaque_pathname(std::string_view value);
Result<std::string> canonicalize_search(std::string_view value);
Result<std::string> canonicalize_hash(std::string_view value);

// Compiles one component's pattern into a glob: literal text with "*" and "\" escaped by
// "\", and "*" for a wildcard. prefix is the component's prefix code point ('/' for
// special pathnames, 0 for none).
Result<std::string> compile_component(std::string_view pattern, Canonicalizer canonicalize,
                                      char32_t prefix);

bool glob_match(std::string_view glob, std::string_view text);

// Whether the compiled protocol pattern matches one of the special schemes.
Result<bool> protocol_matches_special_scheme(std::string_view protocol_pattern);

}  // namespace tolvane::url_pattern_detail
