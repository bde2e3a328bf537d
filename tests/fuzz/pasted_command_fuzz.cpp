// Feeds arbitrary command lines to the pasted-command handler over a loaded
// race. The first byte picks a command word to put in front of the rest, so
// that random input reaches the ship-line checks. A rejected line must leave
// the race's files and tables as they were; an accepted one must leave the
// current ship where it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "store/files.h"
#include "store/pasted_commands.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/universe_builder.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

struct Fixture {
    vk::test::LoadedUniverse loaded{vk::test::Universe::Small(3)};
    Fixture() {
        vk::RecordState& records = vk::CurrentRecords();
        records.CurrentShipId = 5;
        vk::ReadShip(records, vk::CurrentRaceTables().ships[5].RecordIndex);
    }
    std::map<std::string, vk::Bytes> files() const {
        std::map<std::string, vk::Bytes> all;
        for (const auto& e : std::filesystem::directory_iterator(loaded.gameFolder())) {
            all[e.path().filename().string()] = vk::ReadWholeFile(e.path()).value_or(vk::Bytes{});
        }
        return all;
    }
};

Fixture& TheFixture() {
    static auto* fixture = new Fixture();  // lives for the whole run
    return *fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    Fixture& fixture = TheFixture();
    static const char* const kWords[] = {"SS1", "SS1", "SS1", "NOT", "ORM", ""};
    std::string line = kWords[data[0] % 6];
    line.append(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto before = fixture.files();
    const vk::ShipTable ships = vk::CurrentRaceTables().ships;
    vk::PastedCommandView view;
    const vk::PastedResult result = vk::RunPastedCommand(line, view);
    if (result == vk::PastedResult::Rejected || result == vk::PastedResult::Nothing) {
        Require(fixture.files() == before);
        Require(std::memcmp(&ships, &vk::CurrentRaceTables().ships, sizeof ships) == 0);
    }
    Require(vk::CurrentRecords().CurrentShipId == 5);
    Require(vk::CurrentRecords().WorkShip.Id == 5);
    return 0;
}
