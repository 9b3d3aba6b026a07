// Builds the Content-Security-Policy header of a served HTML page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Marker tokens a page may carry where the shell puts a fresh nonce.
inline constexpr std::string_view kScriptNoncePlaceholder = "__TOLVANE_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__TOLVANE_STYLE_NONCE__";

struct CspSources {
    std::vector<std::string> script_hashes;  // "sha256-..."
    std::vector<std::string> style_hashes;
};

// Replaces each nonce placeholder in `page` with a number from `random_u64` and returns the
// policy with "'self'", the nonces and the hashes added to "script-src" / "style-src".
std::string apply_csp_nonces(std::string_view policy, std::string& page, const CspSources& sources,
                             const std::function<uint64_t()>& random_u64);

// 8 bytes of the system's entropy; a failure ends the process.
uint64_t random_nonce();

}  // namespace tolvane
