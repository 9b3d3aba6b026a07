// Semantic versions (semver.org 2.0.0) of the package information.
#pragma once

#include <string_view>

#include "config/built_in_config.h"
#include "support/result.h"

namespace tolvane {

// "MAJOR.MINOR.PATCH[-PRE][+BUILD]": numbers without leading zeros; identifiers of ASCII
// letters, digits and '-'.
Result<SemVer> parse_semver(std::string_view text);

}  // namespace tolvane
