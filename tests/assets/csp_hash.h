// The content-security-policy source of a script ("sha256-<base64>"), hashed by GLib so that
// the check does not rest on the generator's own hashing.
#pragma once

#include <glib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::testing {

inline std::string csp_sha256_source(const std::vector<uint8_t>& bytes) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, bytes.data(), static_cast<gssize>(bytes.size()));
    guint8 digest[32];
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* encoded = g_base64_encode(digest, length);
    std::string source = std::string("sha256-") + encoded;
    g_free(encoded);
    return source;
}

}  // namespace tolvane::testing
