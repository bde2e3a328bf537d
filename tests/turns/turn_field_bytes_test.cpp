// Every byte of every field a turn command compares counts: a record that
// differs from the one received in any single byte of such a field (the
// last character of a ship's name, the high byte of the tenth torpedo
// stock) gives that field's command, and a byte of no compared field gives
// none. The fields are the records' layout; the test walks each record's
// every byte.
#include "turns/turn_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>

#include "support/turn_fixture.h"

namespace vk {
namespace turn_field_bytes_test {

// A field whose change gives a command: its 0-based offset and width.
struct ComparedField {
    TurnCode code;
    std::size_t offset, width;
};

constexpr ComparedField kShipFields[] = {
    {TurnCode::ShipSetFriendlyCode, 4, 3},     {TurnCode::ShipSetWarp, 7, 2},
    {TurnCode::ShipSetWaypoint, 9, 4},         {TurnCode::ShipSetAmmunition, 29, 2},
    {TurnCode::ShipSetMission, 33, 2},         {TurnCode::ShipSetPrimaryEnemy, 35, 2},
    {TurnCode::ShipSetTowTarget, 37, 2},       {TurnCode::ShipSetColonists, 43, 2},
    {TurnCode::ShipSetName, 45, 20},           {TurnCode::ShipSetNeutronium, 65, 2},
    {TurnCode::ShipSetTritanium, 67, 2},       {TurnCode::ShipSetDuranium, 69, 2},
    {TurnCode::ShipSetMolybdenum, 71, 2},      {TurnCode::ShipSetSupplies, 73, 2},
    {TurnCode::ShipSetPlanetTransfer, 75, 12},  // six amounts; the target alone is no order
    {TurnCode::ShipSetShipTransfer, 89, 12},   {TurnCode::ShipSetInterceptTarget, 103, 2},
    {TurnCode::ShipSetMegacredits, 105, 2},
};

constexpr ComparedField kPlanetFields[] = {
    {TurnCode::PlanetSetFriendlyCode, 4, 3}, {TurnCode::PlanetSetMines, 7, 2},
    {TurnCode::PlanetSetFactories, 9, 2},    {TurnCode::PlanetSetDefense, 11, 2},
    {TurnCode::PlanetSetNeutronium, 13, 4},  {TurnCode::PlanetSetTritanium, 17, 4},
    {TurnCode::PlanetSetDuranium, 21, 4},    {TurnCode::PlanetSetMolybdenum, 25, 4},
    {TurnCode::PlanetSetColonists, 29, 4},   {TurnCode::PlanetSetSupplies, 33, 4},
    {TurnCode::PlanetSetMegacredits, 37, 4}, {TurnCode::PlanetSetColonistTax, 65, 2},
    {TurnCode::PlanetSetNativeTax, 67, 2},
};

// The stocks are arrays of 16-bit numbers: engines 9, hulls 20, beams,
// launchers and torpedoes 10 each.
constexpr ComparedField kBaseFields[] = {
    {TurnCode::BaseSetDefense, 4, 2},        {TurnCode::BaseSetEngineTech, 8, 2},
    {TurnCode::BaseSetHullTech, 10, 2},      {TurnCode::BaseSetBeamTech, 12, 2},
    {TurnCode::BaseSetTorpedoTech, 14, 2},   {TurnCode::BaseSetEngineStock, 16, 2 * 9},
    {TurnCode::BaseSetHullStock, 34, 2 * 20}, {TurnCode::BaseSetBeamStock, 74, 2 * 10},
    {TurnCode::BaseSetLauncherStock, 94, 2 * 10}, {TurnCode::BaseSetTorpedoStock, 114, 2 * 10},
    {TurnCode::BaseSetFighters, 134, 2},     {TurnCode::BaseSetShipyardShip, 136, 2},
    {TurnCode::BaseSetShipyardAction, 138, 2}, {TurnCode::BaseSetMission, 140, 2},
};

using Compile = std::function<void(TurnCommands&, std::span<const std::uint8_t>, std::span<const std::uint8_t>)>;

struct RecordKind {
    const char* name;
    Bytes received;
    std::span<const ComparedField> fields;
    Compile compile;
    std::set<int> always;  // codes every record gives, changed or not
    std::size_t skipFrom = 0, skipTo = 0;  // a word whose value alone gives its command
};

// The codes the record gives against the one received, those of every
// record left out.
std::set<int> Codes(const RecordKind& kind, const Bytes& current) {
    TurnCommands commands;
    kind.compile(commands, current, kind.received);
    std::set<int> codes;
    for (std::int32_t pos : commands.positions()) {
        const int code = GetInt16(commands.bodies(), static_cast<std::size_t>(pos));
        if (!kind.always.contains(code)) codes.insert(code);
    }
    return codes;
}

// The field holding the byte, as a set of its code (empty for none).
std::set<int> FieldAt(std::span<const ComparedField> fields, std::size_t byte) {
    for (const ComparedField& f : fields)
        if (byte >= f.offset && byte < f.offset + f.width) return {static_cast<int>(f.code)};
    return {};
}

TEST(TurnFieldBytes, EveryByteOfAComparedFieldGivesItsCommandAndNoOtherByteDoes) {
    const RecordKind kinds[] = {
        {"ship", test::FixtureShip(21, 3), kShipFields, CompileShipCommands, {}},
        {"planet", test::FixturePlanet(77, 3), kPlanetFields, CompilePlanetCommands, {}, 83, 85},  // build base word
        {"starbase", test::FixtureBase(9, 3), kBaseFields, CompileBaseCommands,
         {static_cast<int>(TurnCode::BaseSetBuildOrder)}},
    };
    for (const RecordKind& kind : kinds) {
        ASSERT_TRUE(Codes(kind, kind.received).empty()) << kind.name;
        for (std::size_t byte = 0; byte < kind.received.size(); ++byte) {
            if (byte >= kind.skipFrom && byte < kind.skipTo) continue;
            Bytes current = kind.received;
            current[byte] ^= 0x41;
            EXPECT_EQ(Codes(kind, current), FieldAt(kind.fields, byte)) << kind.name << " byte " << byte;
        }
    }
}

}  // namespace turn_field_bytes_test
}  // namespace vk
