// Builds the demo game's files from the universe builder and result writer.
#include "support/demo_game.h"

#include <stdexcept>
#include <string>

#include "shell/game_slots.h"

#include "store/map_objects.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

template <class Record>
Bytes RecordBytes(const Record& record) {
    const auto bytes = EncodeToArray(record);
    return Bytes(bytes.begin(), bytes.end());
}

template <class Record, class Encoder>
void PutRecords(Bytes& section, std::size_t size, const std::map<int, Record>& records, Encoder encode) {
    for (const auto& [index, record] : records) {
        encode(record, std::span(section).subspan(static_cast<std::size_t>(index - 1) * size, size));
    }
}

std::int16_t ShipId(int race, int n) { return I16(10 * race + n); }
std::int16_t HomePlanet(int race) { return I16(100 * race + 7); }

}  // namespace

Universe DemoUniverse(int race) {
    Universe u(race);
    const PlanetXY home = u.planetPosition(HomePlanet(race));
    const auto named = [&](ShipRecord& ship, const std::string& name) -> ShipRecord& {
        ship.Name = PadText(name + " " + std::to_string(race), kShipNameLength);
        return ship;
    };
    named(u.addShip(ShipId(race, 1), home.X, home.Y, 15), "Scout");
    auto& freighter = named(u.addShip(ShipId(race, 2), I16(home.X + 30), I16(home.Y - 20), 45), "Freighter");
    freighter.WaypointDx = 40;
    freighter.WaypointDy = 25;
    freighter.Supplies = 50;
    named(u.addShip(ShipId(race, 3), I16(home.X - 40), I16(home.Y + 35), 21), "Explorer").Mission = 1;

    auto& planet = u.addPlanet(HomePlanet(race));
    planet.Colonists = 25000;
    planet.Supplies = 200;
    planet.Megacredits = 1500;
    u.addStarbase(HomePlanet(race));
    auto& natives = u.addPlanet(I16(HomePlanet(race) + 1));
    natives.Natives = 5000;
    natives.NativeRace = 4;

    for (int other : kDemoRaces) {
        const PlanetXY otherHome = u.planetPosition(HomePlanet(other));
        for (int n = 1; n <= 3; ++n) {
            u.setPosition(ShipId(other, n), {I16(otherHome.X + 10 * n), otherHome.Y, I16(other), 150});
        }
        if (other == race) continue;
        auto& contact = u.addContact(ShipId(other, 1), I16(other), otherHome.X, otherHome.Y);
        contact.Warp = 5;
        contact.Heading = 90;
    }
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});

    for (int other : kDemoRaces) {
        const PlanetXY otherHome = u.planetPosition(HomePlanet(other));
        u.mapObjects->minefields[other] = {I16(otherHome.X + 20), otherHome.Y, I16(other == race ? 60 : 40), I16(other), "   "};
    }
    u.mapObjects->ionStorms[1] = {1800, 1800, 120, 60, 4, 180, 0, 0};
    return u;
}

ResultSpec ResultOfUniverse(const Universe& u) {
    ResultSpec spec;
    spec.player = I16(u.race());
    spec.halfB = u.halfB;
    spec.timestamp = kDemoTimestamp;
    spec.turnNumber = kDemoTurn;
    for (const auto& ship : u.ships) spec.ships.push_back(RecordBytes(ship));
    for (const auto& planet : u.planets) spec.planets.push_back(RecordBytes(planet));
    for (const auto& base : u.starbases) spec.starbases.push_back(RecordBytes(base));
    for (const auto& contact : u.contacts) spec.contacts.push_back(RecordBytes(contact));
    for (std::size_t i = 0; i < spec.shipPositions.size(); ++i) {
        const ShipPositionEntry& at = u.positions[i];
        spec.shipPositions[i] = ShipPosition{at.X, at.Y, at.Owner, at.Mass};
    }
    if (u.mapObjects) {
        PutRecords(spec.minefields, kMinefieldRecordSize, u.mapObjects->minefields, EncodeMinefield);
        PutRecords(spec.ionStorms, kIonStormRecordSize, u.mapObjects->ionStorms, EncodeIonStorm);
        PutRecords(spec.explosions, kExplosionRecordSize, u.mapObjects->explosions, EncodeExplosion);
        PutRecords(spec.ufos, kUfoRecordSize, u.mapObjects->ufos, EncodeUfo);
    }
    spec.raceNames = u.spec.raceNameFile();
    return spec;
}

void WriteDemoProgramFiles(const std::filesystem::path& programFolder) {
    std::filesystem::create_directories(programFolder);
    SpecFileSet::Standard().writeAll(programFolder);
    WriteFile(programFolder / kSettingsFileName,
              std::string(kSpecFileSumKey) + "=" + std::to_string(SpecFileCheckSum(programFolder)) + "\n");
}

void WriteDemoResults(const std::filesystem::path& resultFolder) {
    std::filesystem::create_directories(resultFolder);
    for (int race : kDemoRaces) {
        WriteFile(resultFolder / ("PLAYER" + std::to_string(race) + ".RST"),
                  BuildResult(ResultOfUniverse(DemoUniverse(race))).bytes);
    }
}

void WriteDemoGame(const std::filesystem::path& programFolder) {
    WriteDemoProgramFiles(programFolder);
    const auto results = programFolder / "results", turns = programFolder / "turns";
    WriteDemoResults(results);
    std::filesystem::create_directories(turns);
    if (const auto error = InitGameSlots(programFolder)) throw std::runtime_error(*error);
    GameSlotRecord slot = DefaultSlotRecord(kDemoSlot);
    for (const auto& [field, folder] : {std::pair{&slot.ResultFolder, results}, std::pair{&slot.TurnFolder, turns}}) {
        const auto text = FolderFieldText(folder.string());
        if (!text) throw std::runtime_error(FolderTooLongText(folder.string()));
        *field = *text;
    }
    slot.GameName = PadText(kDemoGameName, kSlotNameLength);
    for (int race : kDemoRaces) slot.RacePlayed[static_cast<std::size_t>(race - 1)] = kRacePlayed;
    if (!WriteSlotRecord(programFolder, kDemoSlot, slot)) {
        throw std::runtime_error("cannot write the game slots in " + programFolder.string());
    }
}

}  // namespace vk::test
