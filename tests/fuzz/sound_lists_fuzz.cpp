// Feeds arbitrary bytes to the sound and music list readers (KRSOUND.INI and
// KRMIDI.INI): slot 0 and every slot past the file's limit stay empty, a
// used slot names a file of visible characters, and a table longer than
// the program's is never written past its slots.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shell/sound.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckList(std::span<const std::uint8_t> input, std::size_t slots, vk::SlotFileLimit limit) {
    std::vector<vk::SlotEntry> table(slots + 8);
    vk::FillSlotTable(std::span(table).first(slots), input, "/program", limit);
    Require(table[0] == vk::SlotEntry{});
    for (std::size_t i = 0; i < table.size(); ++i) {
        const vk::SlotEntry& entry = table[i];
        if (i >= slots || static_cast<int>(i) > limit.stopAt || (!limit.storeLast && static_cast<int>(i) >= limit.stopAt))
            Require(entry == vk::SlotEntry{});
        Require(entry.Enabled == 0 || entry.Enabled == 1);
        for (const char c : entry.FileName) Require(static_cast<unsigned char>(c) > 32);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckList(input, vk::kSoundSlotCount, vk::kSoundSlotLimit);
    CheckList(input, vk::kMidiSlotCount, vk::kMidiSlotLimit);
    CheckList(input, 5, vk::kMidiSlotLimit);  // a table shorter than the limit
    return 0;
}
