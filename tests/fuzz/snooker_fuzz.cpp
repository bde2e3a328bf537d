// Feeds arbitrary bytes to the turn authenticity table's reader and writer
// as SNOOKER.DAT. A look-up finds what the table holds or says no entry or
// damaged; adding an entry changes nothing but its own slot and the
// last-used word, and the entry it adds is then found with its values; a
// table that is refused or already holds the key stays as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/bytes.h"
#include "support/temp_dir.h"
#include "turns/snooker.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr std::size_t kKeysPos = 3, kValuesPos = 723, kBlock = 4 * vk::kSnookerValueCount;

const vk::test::TempDir& Folder() {
    static const vk::test::TempDir folder;
    return folder;
}

// The bytes of a slot's key and of its values, as far as the table holds them.
vk::Bytes SlotBytes(const vk::Bytes& table, int slot) {
    vk::Bytes out;
    const auto copy = [&](std::size_t from, std::size_t length) {
        if (from >= table.size()) return;
        const auto first = table.begin() + static_cast<std::ptrdiff_t>(from);
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(std::min(length, table.size() - from)));
    };
    copy(kKeysPos - 1 + vk::kSnookerKeyLength * static_cast<std::size_t>(slot - 1), vk::kSnookerKeyLength);
    copy(kValuesPos - 1 + kBlock * static_cast<std::size_t>(slot - 1), kBlock);
    return out;
}

// The timestamp looked up and added: one the table may hold (the key of a
// slot chosen by the first byte) or a fixed one.
std::string Timestamp(const vk::Bytes& table) {
    if (table.empty() || table[0] % 2 == 0) return "11-30-202621:15:07";
    const std::size_t at = kKeysPos - 1 + vk::kSnookerKeyLength * (table[0] % vk::kSnookerSlotCount);
    if (at + vk::kSnookerKeyLength > table.size()) return "12-01-202600:00:00";
    return std::string(table.begin() + static_cast<std::ptrdiff_t>(at),
                       table.begin() + static_cast<std::ptrdiff_t>(at + vk::kSnookerKeyLength));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vk::Bytes table(data, data + size);
    const auto& folder = Folder().path();
    const auto path = folder / vk::kSnookerFileName;
    vk::test::WriteFile(path, table);
    const std::string timestamp = Timestamp(table);

    vk::SnookerValueSet found{};
    const vk::SnookerFind before = vk::FindSnookerEntry(folder, timestamp, found);
    vk::SnookerValueSet added{};
    const vk::SnookerAdd add =
        vk::AddSnookerEntry(folder, timestamp, {"11-30-2026", "21:15:07"}, [] { return 0.25; }, added);
    const vk::Bytes after = vk::test::ReadFile(path);
    if (add != vk::SnookerAdd::Added) {
        Require(after == table);
        Require(add != vk::SnookerAdd::AlreadyPresent || before != vk::SnookerFind::NoEntry);
        return 0;
    }
    Require(before != vk::SnookerFind::Found);
    Require(after.size() >= table.size() && after.size() <= std::max(table.size(), vk::kSnookerFullSize));
    int changed = 0;
    for (int slot = 1; slot <= vk::kSnookerSlotCount; ++slot) {
        // A slot the table was too short for may have grown by zeros.
        const vk::Bytes was = SlotBytes(table, slot), is = SlotBytes(after, slot);
        if (is.size() < was.size() || !std::equal(was.begin(), was.end(), is.begin())) ++changed;
    }
    Require(changed <= 1);
    vk::SnookerValueSet again{};
    Require(vk::FindSnookerEntry(folder, timestamp, again) == vk::SnookerFind::Found && again == added);
    return 0;
}
