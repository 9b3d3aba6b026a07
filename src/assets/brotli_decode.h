// Brotli decoding of one stored file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// The decoded bytes, which must be exactly `raw_size` long; nothing when the stream is
// malformed, ends early or decodes to another length.
std::optional<std::vector<uint8_t>> brotli_decode(std::span<const uint8_t> stream,
                                                  std::size_t raw_size);

}  // namespace tolvane
