/*
 * Maps a path to one slot; an absent path can land on a taken slot, so paths are compared.
 */
#include "assets/table.h"

#include "assets/perfect_hash.h"

namespace tolvane::asset_table {

const Entry* find(std::string_view path) {
    const int16_t index = kSlots[slot_hash(kSeed, path) & (kSlotCount - 1)];
    if (index < 0) return nullptr;
    const Entry& entry = kEntries[index];
    return entry.path == path ? &entry : nullptr;
}

}  // namespace tolvane::asset_table
