// Z85 (ZeroMQ RFC 32) and the per-launch bridge key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace tolvane {

// Encodes a byte string whose length is a multiple of 4; nothing otherwise.
std::optional<std::string> z85_encode(const uint8_t* data, size_t size);
// Decodes a text whose length is a multiple of 5; nothing for other lengths or characters.
std::optional<std::vector<uint8_t>> z85_decode(std::string_view text);

// 16 bytes from getrandom (at most 256 bytes a request), Z85-encoded into 20 characters.
// The error text is the system error.
Result<std::string> make_invoke_key();

}  // namespace tolvane
