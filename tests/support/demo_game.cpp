// Builds the demo game's files from the universe builder and result writer.
#include "support/demo_game.h"

#include <stdexcept>
#include <string>

#include "shell/game_slots.h"

#include "store/map_objects.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/host_settings.h"
#include "store/spec_tables.h"
#include "support/message_builder.h"
#include "support/temp_dir.h"
#include "support/vcr_builder.h"

namespace vk::test {
namespace {

// Narrows without a check, so callers must keep ids and coordinates within 16 bits.
std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

template <class Record>
Bytes RecordBytes(const Record& record) {
    const auto bytes = EncodeToArray(record);
    return Bytes(bytes.begin(), bytes.end());
}

// Writes each record into its fixed place in the section, which must already be large enough. Keys
// count from 1: key 3 with records of 8 bytes lands at offset 16. Places without a record keep the
// bytes they had, and a key of 0 would fall outside the section.
template <class Record, class Encoder>
void PutRecords(Bytes& section, std::size_t size, const std::map<int, Record>& records, Encoder encode) {
    for (const auto& [index, record] : records) {
        encode(record, std::span(section).subspan(static_cast<std::size_t>(index - 1) * size, size));
    }
}

// The first two buildable hulls of every race in the demo: a torpedo ship
// (six tubes) and a carrier (three fighter bays).
constexpr std::int16_t kDemoTorpedoHull = 16;
constexpr std::int16_t kDemoCarrierHull = 15;

// Demo ship `n` of the universe's race, named with the race's number, with
// its hull's crew and half its fuel.
ShipRecord& AddDemoShip(Universe& u, int n, const std::string& name, PlanetXY at, std::int16_t hull) {
    // The returned reference lets the caller add weapons, cargo or a mission to what is set here.
    ShipRecord& ship = u.addShip(DemoShipId(u.race(), n), at.X, at.Y, hull);
    ship.Name = PadText(name + " " + std::to_string(u.race()), kShipNameLength);
    // The hull number is the index as it stands, without subtracting one, and the universe's spec
    // must be filled before this is called.
    const HullSpec& spec = u.spec.hulls[static_cast<std::size_t>(hull)];
    ship.Crew = spec.Crew;
    // Whole-number division: an odd tank size rounds down.
    ship.Neutronium = static_cast<std::int16_t>(spec.FuelTank / 2);
    return ship;
}

// Armed ships at the home starbase: one with torpedo tubes, one with fighter
// bays, and the scout beside them (with them a fleet at one place).
void AddShipsAtHome(Universe& u, PlanetXY home) {
    AddDemoShip(u, kDemoScout, "Scout", home, 15);
    ShipRecord& torpedoShip = AddDemoShip(u, kDemoTorpedoShip, "Lancer", home, kDemoTorpedoHull);
    torpedoShip.BeamType = 2;
    torpedoShip.BeamCount = 3;
    torpedoShip.TorpedoType = 3;
    torpedoShip.TorpedoLaunchers = 4;
    torpedoShip.Ammunition = 20;
    // The torpedo ship is finished before this ship is added, so no reference to an earlier ship
    // is used after the list grows.
    ShipRecord& carrier = AddDemoShip(u, kDemoCarrier, "Hive", home, kDemoCarrierHull);
    carrier.BeamType = 1;
    carrier.BeamCount = 2;
    // Taken from the hull's spec, so the bays follow the spec tables, while the beams are fixed
    // numbers.
    carrier.FighterBays = u.spec.hulls[kDemoCarrierHull].FighterBays;
    carrier.Ammunition = 12;
}

// Ships away from planets: a freighter with cargo in deep space, an explorer.
void AddShipsInSpace(Universe& u, PlanetXY home) {
    // Placed relative to the home planet, so the ship moves with it from race to race. The offsets
    // are narrowed back to 16 bits.
    ShipRecord& freighter = AddDemoShip(u, kDemoFreighter, "Freighter", {I16(home.X + 30), I16(home.Y - 20)}, 45);
    freighter.WaypointDx = 40;
    freighter.WaypointDy = 25;
    freighter.Tritanium = 60;
    freighter.Duranium = 45;
    freighter.Molybdenum = 30;
    freighter.Colonists = 20;
    freighter.Supplies = 50;
    freighter.Megacredits = 100;
    AddDemoShip(u, kDemoExplorer, "Explorer", {I16(home.X - 40), I16(home.Y + 35)}, 21).Mission = 1;
}

// A planet's minerals on the surface and in the ground, with densities.
void GiveMinerals(PlanetRecord& planet, int scale) {
    // Amounts grow with the scale, densities do not: scale 2 for the home world gives 240
    // neutronium on the surface and 1800 in the ground, scale 1 for the native world half of that.
    planet.Neutronium = 120 * scale;
    planet.Tritanium = 160 * scale;
    planet.Duranium = 140 * scale;
    planet.Molybdenum = 100 * scale;
    planet.GroundNeutronium = 900 * scale;
    planet.GroundTritanium = 700 * scale;
    planet.GroundDuranium = 600 * scale;
    planet.GroundMolybdenum = 400 * scale;
    planet.DensityNeutronium = 60;
    planet.DensityTritanium = 45;
    planet.DensityDuranium = 35;
    planet.DensityMolybdenum = 25;
}

// The home planet, rich and content, and its starbase stocked to build a
// torpedo ship at once, with torpedoes and fighters to load.
void AddHomeWorld(Universe& u, std::int16_t id) {
    auto& planet = u.addPlanet(id);
    GiveMinerals(planet, 2);
    planet.Mines = 40;
    planet.Factories = 80;
    planet.DefensePosts = 20;
    planet.Colonists = 25000;
    planet.ColonistTax = 5;
    planet.ColonistHappiness = 95;
    planet.Supplies = 200;
    planet.Megacredits = 1500;
    auto& base = u.addStarbase(id);
    base.Defense = 40;
    base.EngineTech = base.BeamTech = base.TorpedoTech = 5;
    base.HullTech = 7;
    // Hull stock counts from 0 while the race's hull list is filled from entry 1: stock 0 goes
    // with entry 1, the torpedo hull that DemoSpecFiles puts there, and stock 1 with entry 2, the
    // carrier.
    base.HullStock[0] = 1;  // a torpedo ship's hull
    base.HullStock[1] = 1;  // a carrier's hull
    base.EngineStock[4] = 2;
    base.BeamStock[1] = 6;
    base.LauncherStock[2] = 4;
    base.TorpedoStock[2] = 30;
    base.Fighters = 30;
}

// A colony on a planet of happy natives.
void AddNativeWorld(Universe& u, std::int16_t id) {
    auto& natives = u.addPlanet(id);
    GiveMinerals(natives, 1);
    natives.ColonistHappiness = 92;
    natives.ColonistTax = 3;
    natives.Natives = 5000;
    natives.NativeRace = 4;
    natives.NativeGovernment = 5;
    natives.NativeTax = 2;
    natives.NativeHappiness = 94;
}

// The first demo race that is not `race`.
int OtherRace(int race) { return race % static_cast<int>(kDemoRaces.size()) + 1; }

// A demo ship of `race` as a battle records it: its id, owner, hull picture,
// mass and crew; its weapons are added by the caller.
VcrSideBuilder DemoShipSide(int race, int n, std::string_view name, std::int16_t hull) {
    // Mass and crew are simple multiples of the hull number, not the spec's values: hull 16 gives
    // mass 320 and crew 160. The name is built like the one in AddDemoShip, so a battle and the
    // ship list show the same ship.
    VcrSideBuilder side(PadText(std::string(name) + " " + std::to_string(race), kVcrNameLength));
    side.id(DemoShipId(race, n)).owner(I16(race)).picture(hull).mass(I16(20 * hull)).crew(I16(10 * hull));
    return side;
}

}  // namespace

// Race 2's ship 3 has id 23. Ids of different races stay apart only while n is below 10.
std::int16_t DemoShipId(int race, int n) { return I16(10 * race + n); }
// Race 2 has its home on planet 207 and its natives on the next one, 208.
std::int16_t DemoHomePlanet(int race) { return I16(100 * race + 7); }
std::int16_t DemoNativePlanet(int race) { return I16(DemoHomePlanet(race) + 1); }

SpecFileSet DemoSpecFiles() {
    SpecFileSet spec = SpecFileSet::Standard();
    // Each race gets the same two hulls in entries 1 and 2, so the home starbase's stock fits
    // whichever race is played. The other entries stay standard.
    for (auto& hulls : spec.trueHulls) {
        hulls[1] = kDemoTorpedoHull;
        hulls[2] = kDemoCarrierHull;
    }
    return spec;
}

Universe DemoUniverse(int race) {
    Universe u(race);
    // Must come before any ship is added, since AddDemoShip reads crew and fuel tank from the
    // spec.
    u.spec = DemoSpecFiles();
    const PlanetXY home = u.planetPosition(DemoHomePlanet(race));
    AddShipsAtHome(u, home);
    AddShipsInSpace(u, home);
    AddHomeWorld(u, DemoHomePlanet(race));
    AddNativeWorld(u, DemoNativePlanet(race));

    for (int other : kDemoRaces) {
        const PlanetXY otherHome = u.planetPosition(DemoHomePlanet(other));
        // Places the ships of each demo race in a row beside its home, 10 apart: ship 3 stands 30
        // to the right. The played race is included here, but its real ships get their true places
        // from the loop over u.ships below, which therefore has to run later.
        for (int n = 1; n <= kDemoShipCount; ++n) {
            u.setPosition(DemoShipId(other, n), {I16(otherHome.X + 10 * n), otherHome.Y, I16(other), 150});
        }
        // The played race's own ships are full records already; only the others appear as
        // contacts, one ship for each race.
        if (other == race) continue;
        auto& contact = u.addContact(DemoShipId(other, 1), I16(other), otherHome.X, otherHome.Y);
        contact.Warp = 5;
        contact.Heading = 90;
    }
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});

    for (int other : kDemoRaces) {
        const PlanetXY otherHome = u.planetPosition(DemoHomePlanet(other));
        // Keyed by race number, so each demo race has one field, near its home. The played race's
        // field gets 60 where the others get 40.
        u.mapObjects->minefields[other] = {I16(otherHome.X + 20), otherHome.Y, I16(other == race ? 60 : 40), I16(other), "   "};
    }
    // The 60 and the 4 are the voltage and warp that DemoMessages tells the player about storm 1;
    // change both places together.
    u.mapObjects->ionStorms[1] = {1800, 1800, 120, 60, 4, 180, 0, 0};
    u.mapObjects->explosions[1] = {I16(home.X - 60), I16(home.Y - 50)};
    return u;
}

std::vector<std::string> DemoMessages(int race) {
    // Race number modulo the count of demo races, plus 1: the last race wraps round to race 1, and
    // the result differs from the given race as long as there are at least two.
    const int other = OtherRace(race);
    // A single digit character, so this holds only for races 1 to 9.
    const char otherSender = static_cast<char>('0' + other);
    const std::string r = std::to_string(race);
    // Ids come from the same helpers as the universe's ships and planets, so each ship or planet
    // report names an object the player has. Lines within a text are parted by a carriage return.
    return {
        HostMessage('h', '0', 0, "HOST NEWS\rTurn 5 has been run.\rWelcome to the demo game."),
        HostMessage('p', 'z', DemoHomePlanet(race), "Planet " + std::to_string(DemoHomePlanet(race)) +
                                                         " reports\rThe colonists are happy\rand the mines are busy."),
        HostMessage('p', 'z', DemoNativePlanet(race), "Natives on planet " + std::to_string(DemoNativePlanet(race)) +
                                                           "\rThey are willing to trade."),
        HostMessage('s', 'z', DemoShipId(race, kDemoScout), "Scout " + r + " reports\rAll systems well."),
        HostMessage('d', 'z', DemoHomePlanet(race), "Space dock\rOur starbase can build\ra new ship this turn."),
        HostMessage('f', 'z', DemoShipId(race, kDemoTorpedoShip), "Battle report\rLancer " + r +
                                                                       " fought and survived."),
        HostMessage('l', 'z', race, "Mines laid\rMinefield " + r + " grows around our home."),
        HostMessage('i', 'z', 1, "Ion storm 1\rVoltage 60, moving at warp 4."),
        HostMessage('x', 'z', 1, "Explosion\rA ship exploded near our home."),
        HostMessage('r', otherSender, 0, "From Race " + std::to_string(other) + "\rGreetings, neighbour.\rShall we trade?"),
    };
}

std::vector<VcrRecord> DemoBattles(int race) {
    const int other = OtherRace(race);
    // The other race's home planet, as the second side of the middle battle below.
    const VcrSide planet = VcrSideBuilder(PadText("Planet " + std::to_string(DemoHomePlanet(other)), kVcrNameLength))
                               .id(DemoHomePlanet(other)).owner(I16(other)).beams(4, 3).fighters(2, 6)
                               .mass(200).shield(100).picture(0);
    // The played race fights in all three: as the first side in two and as the second side in the
    // last, so both views of a battle occur. The middle one is against a planet.
    return {
        ShipBattleRecord(7, DemoShipSide(race, kDemoTorpedoShip, "Lancer", kDemoTorpedoHull).beams(2, 3)
                                .torpedoes(3, 4, 20).shield(100),
                         DemoShipSide(other, kDemoScout, "Scout", 15).beams(3, 2).shield(60)),
        PlanetBattleRecord(42, DemoShipSide(race, kDemoCarrier, "Hive", kDemoCarrierHull).beams(1, 2)
                                   .fighters(3, 12).shield(100),
                           planet),
        ShipBattleRecord(90, DemoShipSide(other, kDemoCarrier, "Hive", kDemoCarrierHull).fighters(3, 10).shield(80),
                         DemoShipSide(race, kDemoExplorer, "Explorer", 21).beams(2, 2).shield(100)),
    };
}

// Turns the universe's objects into the encoded sections of a result. Messages and battles are not
// part of a universe, so DemoResult adds them afterwards.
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
    // Runs over the result's fixed number of places, so the universe's position list must be at
    // least as long. Index i means the same ship in both.
    for (std::size_t i = 0; i < spec.shipPositions.size(); ++i) {
        const ShipPositionEntry& at = u.positions[i];
        spec.shipPositions[i] = ShipPosition{at.X, at.Y, at.Owner, at.Mass};
    }
    // A universe without map objects leaves these four sections as the result spec made them.
    if (u.mapObjects) {
        PutRecords(spec.minefields, kMinefieldRecordSize, u.mapObjects->minefields, EncodeMinefield);
        PutRecords(spec.ionStorms, kIonStormRecordSize, u.mapObjects->ionStorms, EncodeIonStorm);
        PutRecords(spec.explosions, kExplosionRecordSize, u.mapObjects->explosions, EncodeExplosion);
        PutRecords(spec.ufos, kUfoRecordSize, u.mapObjects->ufos, EncodeUfo);
    }
    spec.raceNames = u.spec.raceNameFile();
    return spec;
}

ResultSpec DemoResult(int race) {
    ResultSpec spec = ResultOfUniverse(DemoUniverse(race));
    // The fallback shift is the right one here because the settings file of the demo holds only
    // the check sum and sets no shift of its own.
    const int shift = static_cast<int>(kMessageTextShiftKey.fallback);
    for (const std::string& text : DemoMessages(race)) spec.messages.push_back(ShiftedBytes(text, shift));
    for (const VcrRecord& battle : DemoBattles(race)) spec.combats.push_back(EncodeVcrRecord(battle));
    return spec;
}

void WriteDemoProgramFiles(const std::filesystem::path& programFolder) {
    std::filesystem::create_directories(programFolder);
    DemoSpecFiles().writeAll(programFolder);
    // The check sum is taken from the files in the folder, so they must be written first. A change
    // to the spec files afterwards would no longer match this line.
    WriteFile(programFolder / kSettingsFileName,
              std::string(kSpecFileSumKey) + "=" + std::to_string(SpecFileCheckSum(programFolder)) + "\n");
}

void WriteDemoResults(const std::filesystem::path& resultFolder) {
    std::filesystem::create_directories(resultFolder);
    // One result for each demo race, each built from its own universe: race 1 goes to PLAYER1.RST.
    for (int race : kDemoRaces) {
        WriteFile(resultFolder / ("PLAYER" + std::to_string(race) + ".RST"),
                  BuildResult(DemoResult(race)).bytes);
    }
}

// Lays out a whole playable folder: spec files and settings, results, an empty turns folder, and a
// slot record that points to both folders. The slots are initialised before the record is written
// into them. A slot step that fails throws a runtime_error, and the files written so far stay.
void WriteDemoGame(const std::filesystem::path& programFolder) {
    WriteDemoProgramFiles(programFolder);
    const auto results = programFolder / "results", turns = programFolder / "turns";
    WriteDemoResults(results);
    std::filesystem::create_directories(turns);
    if (const auto error = InitGameSlots(programFolder)) throw std::runtime_error(*error);
    GameSlotRecord slot = DefaultSlotRecord(kDemoSlot);
    // Pairs each folder field with its path so both get the same length check. A path too long for
    // the field throws instead of being cut, since a shortened path would name another folder.
    for (const auto& [field, folder] : {std::pair{&slot.ResultFolder, results}, std::pair{&slot.TurnFolder, turns}}) {
        const auto text = FolderFieldText(folder.string());
        if (!text) throw std::runtime_error(FolderTooLongText(folder.string()));
        *field = *text;
    }
    slot.GameName = PadText(kDemoGameName, kSlotNameLength);
    // The array counts from 0, races from 1: race 1 sets element 0. Races outside the demo keep
    // the default record's value.
    for (int race : kDemoRaces) slot.RacePlayed[static_cast<std::size_t>(race - 1)] = kRacePlayed;
    if (!WriteSlotRecord(programFolder, kDemoSlot, slot)) {
        throw std::runtime_error("cannot write the game slots in " + programFolder.string());
    }
}

}  // namespace vk::test
