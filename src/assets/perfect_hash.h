// The slot hash of the asset table; tools/gen_assets.py computes the same function when it
// chooses the seed.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::asset_table {

constexpr uint32_t slot_hash(uint32_t seed, std::string_view text) {
    uint32_t h = 2166136261u ^ seed;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // FNV's low bits depend only on the inputs' low bits: mix before taking a slot.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace tolvane::asset_table
