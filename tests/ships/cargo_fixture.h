// A loaded race for the cargo window tests: two own ships over an own planet
// with a starbase, a foreign ship beside them, an own ship alone in space,
// and readers of what reached the data files (records at their offsets,
// their checksums, the compiled turn).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell_state.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/spec_tables.h"
#include "support/record_builders.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"
#include "support/universe_builder.h"
#include "turns/maketurn.h"

namespace vk::test {

inline constexpr int kCargoRace = 3;
inline constexpr std::int16_t kFreighter = 5;   // hull 15: cargo 450, fuel 200, fighter bays
inline constexpr std::int16_t kCarrier = 6;     // hull 18: cargo 540, fuel 230, fighter bays
inline constexpr std::int16_t kLoner = 9;       // hull 16 (torpedo launchers), alone in space
inline constexpr std::int16_t kForeign = 300;   // race 8, over the planet
inline constexpr std::int16_t kHomePlanet = 10; // own, with a starbase
inline constexpr std::int16_t kWildPlanet = 44; // nobody's record

inline Universe CargoUniverse() {
    Universe u(kCargoRace);
    const auto home = u.planetPosition(kHomePlanet);
    auto& freighter = u.addShip(kFreighter, home.X, home.Y, 15);
    freighter.Duranium = 120;
    freighter.Tritanium = 30;
    freighter.Supplies = 50;
    freighter.Colonists = 20;
    freighter.Megacredits = 9950;
    freighter.Ammunition = 10;
    freighter.FighterBays = 3;
    auto& carrier = u.addShip(kCarrier, home.X, home.Y, 18);
    carrier.Molybdenum = 40;
    carrier.Megacredits = 200;
    carrier.Ammunition = 20;
    carrier.FighterBays = 6;
    auto& loner = u.addShip(kLoner, 1111, 1222, 16);
    loner.Duranium = 60;
    loner.TorpedoLaunchers = 6;
    loner.TorpedoType = 2;
    loner.Ammunition = 5;
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    u.addContact(kForeign, 8, home.X, home.Y);
    u.setPosition(kForeign, {home.X, home.Y, 8, 100});
    auto& planet = u.addPlanet(kHomePlanet);
    planet.Neutronium = 500;
    planet.Duranium = 1000;
    planet.Supplies = 250;
    planet.Megacredits = 700;
    u.addStarbase(kHomePlanet);
    return u;
}

// A loaded cargo universe with warnings recorded instead of shown, Transport
// Safety off and the current ship made `current`.
class CargoRace {
public:
    explicit CargoRace(const Universe& universe = CargoUniverse())
        : loaded_(std::make_unique<LoadedUniverse>(universe)) {
        previousHooks_ = SetNotifyHooks({[this](const std::string& text) { warnings.push_back(text); }, {}, {},
                                         [this](int slot) { sounds.push_back(slot); }});
        CurrentPreferences().TransportSafetyOption = 0;
        Shell() = ShellState{};
    }
    ~CargoRace() {
        SetNotifyHooks(previousHooks_);
        Shell() = ShellState{};
    }

    const std::filesystem::path& game() const { return loaded_->gameFolder(); }

    // Makes a ship current as the ship screen does, with the planet under it.
    void selectShip(std::int16_t id, std::int16_t planetId = kHomePlanet) {
        auto& records = CurrentRecords();
        records.CurrentShipId = id;
        ReadShip(records, CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
        ReadShipAuto(id);
        SelectHullSpec(CurrentSpecTables(), records.WorkShip.Hull);
        records.CurrentPlanetId = planetId;
        const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planetId)];
        if (entry.PlanetRecordIndex > 0) ReadPlanet(records, entry.PlanetRecordIndex);
        if (entry.BaseRecordIndex > 0) ReadBase(records, entry.BaseRecordIndex);
    }

    // Leaves the race as the program does: no race loaded, files closed.
    void leave() {
        CurrentRaceTables().raceLoaded = 0;
        CurrentRecords().slots.closeAll();
    }

    std::vector<std::string> warnings;
    std::vector<int> sounds;

private:
    std::unique_ptr<LoadedUniverse> loaded_;
    NotifyHooks previousHooks_;
};

// --- what reached the files ---------------------------------------------------

inline Bytes RecordBytesOnDisk(const std::filesystem::path& game, const char* stem, std::size_t size, int id,
                               std::size_t idOffset = 0) {
    const Bytes file = ReadFile(game / RaceFileName(stem, kCargoRace, ".DAT"));
    if (file.size() < 2) return {};
    const int count = GetInt16(file, 1);
    for (int k = 1; k <= count; ++k) {
        const std::size_t at = RecordPosition(size, k) - 1;
        if (at + size > file.size()) break;
        const std::span<const std::uint8_t> record(file.data() + at, size);
        if (GetInt16(record, idOffset + 1) == id) return Bytes(record.begin(), record.end());
    }
    return {};
}

inline Bytes ShipBytesOnDisk(const std::filesystem::path& game, int id) {
    return RecordBytesOnDisk(game, kShipFileStem, kShipRecordSize, id);
}
inline ShipRecord ShipOnDisk(const std::filesystem::path& game, int id) { return DecodeShip(ShipBytesOnDisk(game, id)); }
inline Bytes PlanetBytesOnDisk(const std::filesystem::path& game, int id) {
    return RecordBytesOnDisk(game, kPlanetFileStem, kPlanetRecordSize, id, 2);
}
inline PlanetRecord PlanetOnDisk(const std::filesystem::path& game, int id) {
    return DecodePlanet(PlanetBytesOnDisk(game, id));
}

// The int16 at a 0-based offset of a record.
inline int FieldAt(const Bytes& record, std::size_t offset) { return GetInt16(record, offset + 1); }

// The sum CONTRL<n>.DAT holds for a record, and whether it matches the bytes.
inline bool ChecksumMatches(const std::filesystem::path& game, RecordKind kind, int id, const Bytes& record) {
    const Bytes sums = ReadFile(game / RaceFileName(kChecksumFileStem, kCargoRace, ".DAT"));
    const auto at = ChecksumPosition(kind, id);
    if (!at || *at + 3 > sums.size()) return false;
    return GetInt32(sums, *at) == static_cast<std::int32_t>(ByteSum(record));
}

// One cargo row summed over the ships and the planet, from the files.
inline std::int64_t CargoOnDisk(const std::filesystem::path& game, std::int16_t ShipRecord::*field,
                                std::initializer_list<int> ships) {
    std::int64_t sum = 0;
    for (int id : ships) sum += ShipOnDisk(game, id).*field;
    return sum;
}

// Compiles the race's turn from the game folder and decodes it.
inline DecodedTurn CompileCargoTurn(const std::filesystem::path& game) {
    WriteGenFile(game, kCargoRace, MakeGen(kCargoRace));
    MakeTurnRequest rq;
    rq.workFolder = game;
    rq.turnFolder = game;
    rq.race = kCargoRace;
    rq.trailer = {667, 13, Bytes(208, 0), Bytes(204, 0)};
    rq.messageShift = 13;
    rq.random = [] { return 0.3; };
    MakeTurnState state;
    EXPECT_EQ(MakeTurnFile(rq, state), MakeTurnOutcome::Written);
    std::string error;
    const auto turn = DecodeTurn(ReadFile(game / RaceFileName("PLAYER", kCargoRace, ".TRN")), &error);
    EXPECT_TRUE(turn.has_value()) << error;
    return turn.value_or(DecodedTurn{});
}

// The command of a code for an id, or nullptr.
inline const DecodedCommand* FindCommand(const DecodedTurn& turn, int code, int id) {
    for (const auto& command : turn.commands)
        if (command.code == code && command.id == id) return &command;
    return nullptr;
}

}  // namespace vk::test
