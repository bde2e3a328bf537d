// Feeds arbitrary bytes to the small readers of a game's files, the first
// byte choosing which: the storm names STORM.NM, the race kinds FRIDAY.DAT,
// the unpacked flags INIT.TMP (read, one flag set, read again), the game
// list's look at a result's header (PLAYER3.RST) and at a work folder's
// GEN3.DAT. Each reads what the file holds and nothing past it.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "chart/chart_scene.h"
#include "shell/slot_results.h"
#include "store/gen_record.h"
#include "store/race_kinds.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

const vk::test::TempDir& Folder() {
    static const vk::test::TempDir folder;
    return folder;
}

void StormNames(const fs::path& folder, std::span<const std::uint8_t> bytes) {
    vk::test::WriteFile(folder / vk::kStormNameFile, bytes);
    const vk::StormNameTable names = vk::StormNameTable::Read(folder);
    for (std::int32_t id = -1; id <= vk::kMaxIonStorms + 2; ++id) {
        const std::string name = names.Name(id);
        Require(name.size() <= 20);
        if (id < 1 || id > vk::kMaxIonStorms || static_cast<std::size_t>(id) * 20 > bytes.size()) Require(name.empty());
    }
}

void RaceKinds(const fs::path& folder, std::span<const std::uint8_t> bytes) {
    vk::test::WriteFile(folder / vk::kRaceKindFileName, bytes);
    const vk::RaceKindTable kinds = vk::ReadRaceKinds(folder);
    Require(kinds[0] == 0 && kinds[12] == 0);
    for (std::size_t player = 1; player <= 11; ++player) {
        if (2 * player > bytes.size()) Require(kinds[player] == static_cast<std::int16_t>(player));
    }
}

void UnpackedFlags(const fs::path& folder, std::uint8_t choice, std::span<const std::uint8_t> bytes) {
    const fs::path path = folder / vk::kInitFileName;
    vk::test::WriteFile(path, bytes);
    const vk::UnpackedFlags before = vk::ReadUnpackedFlags(folder);
    const int race = 1 + choice % vk::kMaxRace;
    Require(vk::WriteUnpackedFlag(folder, race, 1));
    vk::UnpackedFlags expected = before;
    expected[static_cast<std::size_t>(race - 1)] = 1;
    Require(vk::ReadUnpackedFlags(folder) == expected);
    // Every byte but the flag's stays; a short file grows by zeros up to it.
    const vk::Bytes after = vk::test::ReadFile(path);
    const std::size_t flagAt = 2 * static_cast<std::size_t>(race - 1);
    Require(after.size() == std::max(bytes.size(), flagAt + 2));
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == flagAt || i == flagAt + 1) continue;
        Require(after[i] == (i < bytes.size() ? bytes[i] : 0));
    }
}

void ResultHeader(const fs::path& folder, std::span<const std::uint8_t> bytes) {
    const fs::path path = folder / "PLAYER3.RST";
    vk::test::WriteFile(path, bytes);
    const vk::RstGenInfo info = vk::ReadRstGenInfo(path);
    Require(info.stamp.size() == vk::kTimestampLength && info.race.has_value());
    Require(vk::test::ReadFile(path) == vk::Bytes(bytes.begin(), bytes.end()));
}

void GenPeek(const fs::path& folder, std::span<const std::uint8_t> bytes) {
    vk::test::WriteFile(vk::GenFilePath(folder, 3), bytes);
    std::string stamp;
    std::int16_t turn = -1;
    Require(vk::ReadSlotGenInfo(folder, 3, stamp, turn).empty());
    Require(stamp.size() == vk::kTimestampLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const fs::path& folder = Folder().path();
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);
    switch (data[0] % 5) {
        case 0: StormNames(folder, bytes); break;
        case 1: RaceKinds(folder, bytes); break;
        case 2: UnpackedFlags(folder, data[1], bytes); break;
        case 3: ResultHeader(folder, bytes); break;
        default: GenPeek(folder, bytes); break;
    }
    return 0;
}
