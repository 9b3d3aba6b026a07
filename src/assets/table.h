// The generated table of the capture page's files (tools/gen_assets.py writes its data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvane::asset_table {

struct Entry {
    std::string_view path;  // "/desktop/index.html"
    const uint8_t* data;    // Brotli stream
    std::size_t stored_size;
    std::size_t raw_size;
};

extern const Entry kEntries[];
extern const std::size_t kEntryCount;
extern const uint32_t kSeed;
extern const uint32_t kSlotCount;               // a power of two
extern const int16_t kSlots[];                  // entry index per slot, -1 when free
extern const std::string_view kScriptHashes[];  // ascending
extern const std::size_t kScriptHashCount;
extern const std::size_t kStoredBytes;
extern const std::size_t kRawBytes;

// The entry stored under exactly this path: one hash, one comparison, no allocation.
const Entry* find(std::string_view path);

}  // namespace tolvane::asset_table
