#include "assets/brotli_decode.h"

#include <brotli/decode.h>

namespace tolvane {

std::optional<std::vector<uint8_t>> brotli_decode(std::span<const uint8_t> stream,
                                                  std::size_t raw_size) {
    // One byte of room past the expected size tells a longer stream from an exact one.
    std::vector<uint8_t> out(raw_size + 1);
    std::size_t decoded = out.size();
    if (BrotliDecoderDecompress(stream.size(), stream.data(), &decoded, out.data()) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        decoded != raw_size) {
        return std::nullopt;
    }
    out.resize(raw_size);
    return out;
}

}  // namespace tolvane
