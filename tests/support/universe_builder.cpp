/*
 * Turns records chosen in a test into a race's data files and loads them. The add functions and
 * setPosition collect data in a Universe, and write() encodes it into the game and program
 * folders. LoadedUniverse points the shared session at a temporary folder, writes the universe
 * there, reads the race names and then loads the race; its destructor closes the files and puts
 * the session back.
 */
#include "support/universe_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/race_load.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

// Positions count from 1, so the record starts at byte pos - 1. The file grows with zeros when the
// record ends past it and never shrinks: position 11 with size 4 takes a 10-byte file to 14 bytes
// and fills bytes 10 to 13.
template <class Record, class Encoder>
void PutAt(Bytes& file, std::size_t pos, std::size_t size, const Record& record, Encoder encode) {
    if (file.size() < pos - 1 + size) file.resize(pos - 1 + size, 0);
    encode(record, std::span(file).subspan(pos - 1, size));
}

// Both files hold the same records and differ only in the signature, each derived from the same
// halfB.
template <class Record>
void WritePair(const std::filesystem::path& folder, std::string_view stem, int race,
               const std::vector<Record>& records, std::string_view halfB) {
    WriteFile(folder / DataFileName(stem, race, ".DAT"),
              BuildRecordFile<Record>(std::span(records), DatSignature(halfB)));
    WriteFile(folder / DataFileName(stem, race, ".DIS"),
              BuildRecordFile<Record>(std::span(records), DisSignature(halfB)));
}

std::int16_t UniverseI16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

std::string DataFileName(std::string_view stem, int race, std::string_view extension) {
    return RaceFileName(stem, race, extension);
}

Bytes MapObjectFile::bytes() const {
    // The shortest file ends with four zero bytes where the contact tag would stand.
    Bytes file(kore::kContactTag - 1 + 4, 0);
    for (const auto& [m, field] : minefields)
        PutAt(file, kore::MinefieldPosition(m), kMinefieldRecordSize, field, EncodeMinefield);
    for (const auto& [s, storm] : ionStorms)
        PutAt(file, kore::IonStormPosition(s), kIonStormRecordSize, storm, EncodeIonStorm);
    for (const auto& [e, explosion] : explosions)
        PutAt(file, kore::ExplosionPosition(e), kExplosionRecordSize, explosion, EncodeExplosion);
    for (const auto& [u, ufo] : ufos) PutAt(file, kore::UfoPosition(u), kUfoRecordSize, ufo, EncodeUfo);
    // Tests whether a count was set, not its value: an announced count of 0 still writes the tag
    // and the count.
    if (extraContacts.empty() && !announcedContacts) return file;
    PutText(file, kore::kContactTag, 4, kore::kContactTagText);
    // Ends the file just before the first contact; each contact written below extends it. With 3
    // announced and one in the list, the file claims three but holds one.
    file.resize(kore::kContacts - 1, 0);
    PutInt32(file, kore::kContactCount, announcedContacts.value_or(static_cast<std::int32_t>(extraContacts.size())));
    for (std::size_t k = 1; k <= extraContacts.size(); ++k) {
        // Works on a copy, so the test's record keeps its readable name. The name is padded first,
        // so the scrambling covers the padding too.
        TargetRecord scrambled = extraContacts[k - 1];
        scrambled.Name = ScrambleContactName(PadText(scrambled.Name, kShipNameLength));
        PutAt(file, kore::ContactPosition(static_cast<int>(k)), kTargetRecordSize, scrambled, EncodeTarget);
    }
    return file;
}

Bytes ExtraObjectFile::bytes() const {
    Bytes file(skore::kUfos - 1, 0);
    PutText(file, skore::kTag, 5, tag);
    // The count includes the objects of the map file: two objects here give 102 unless a count is
    // announced.
    PutInt16(file, skore::kCount, announced.value_or(UniverseI16(kUfosInMapFile + static_cast<int>(objects.size()))));
    for (std::size_t i = 0; i < objects.size(); ++i)
        PutAt(file, skore::UfoPosition(kUfosInMapFile + 1 + static_cast<int>(i)), kUfoRecordSize, objects[i], EncodeUfo);
    // Only lengthens: a file already larger than minimumSize keeps its size.
    if (file.size() < minimumSize) file.resize(minimumSize, 0);
    return file;
}

Universe::Universe(int race) : race_(race) {}

// The reference points into the vector, so finish with it before adding another ship, which may
// move the records. The same holds for the other add functions.
ShipRecord& Universe::addShip(std::int16_t id, std::int16_t x, std::int16_t y, std::int16_t hull) {
    ShipRecord ship;
    ship.Id = id;
    ship.Owner = UniverseI16(race_);
    ship.FriendlyCode = "abc";
    ship.Warp = 5;
    ship.X = x;
    ship.Y = y;
    ship.EngineType = 5;
    ship.Hull = hull;
    ship.Crew = 10;
    ship.Name = PadText("SHIP " + std::to_string(id), kShipNameLength);
    ship.Neutronium = 40;
    ships.push_back(ship);
    return ships.back();
}

PlanetRecord& Universe::addPlanet(std::int16_t id) {
    PlanetRecord planet;
    planet.Owner = UniverseI16(race_);
    planet.Id = id;
    // The remainder keeps the code to three digits at most: planet 1005 would get "5", padded.
    planet.FriendlyCode = PadText(std::to_string(id % 1000), kFriendlyCodeLength);
    planet.Mines = 10;
    planet.Factories = 20;
    planet.Colonists = 1000;
    planet.Temperature = 50;
    planets.push_back(planet);
    return planets.back();
}

StarbaseRecord& Universe::addStarbase(std::int16_t id) {
    StarbaseRecord base;
    base.Id = id;
    base.Owner = UniverseI16(race_);
    base.EngineTech = base.HullTech = base.BeamTech = base.TorpedoTech = 1;
    starbases.push_back(base);
    return starbases.back();
}

TargetRecord& Universe::addContact(std::int16_t id, std::int16_t owner, std::int16_t x, std::int16_t y) {
    TargetRecord contact;
    contact.Id = id;
    contact.Owner = owner;
    contact.Warp = 0;
    contact.X = x;
    contact.Y = y;
    contact.Hull = 15;
    contact.Heading = -1;
    contact.Name = PadText("CONTACT " + std::to_string(id), kShipNameLength);
    contacts.push_back(contact);
    return contacts.back();
}

// Ids start at 1 and entry 0 belongs to id 1, so an id of 0 is not allowed.
void Universe::setPosition(std::int16_t id, ShipPositionEntry entry) {
    positions[static_cast<std::size_t>(id - 1)] = entry;
}

// Ship 5 stands exactly at planet 10, and ship 7 has it as its tow target. Owners that must be
// foreign depend on the race: planet 40 goes to race 5, or to 6 when the universe is race 5's own.
Universe Universe::Small(int race) {
    Universe u(race);
    const auto p10 = u.planetPosition(10);
    u.addShip(5, p10.X, p10.Y, 15).FriendlyCode = "hyp";
    auto& tug = u.addShip(7, 1500, 1500, 45);
    tug.Mission = 7;
    tug.TowTarget = 5;
    tug.WaypointDx = 30;
    tug.WaypointDy = -40;
    u.addShip(120, 1600, 1400, 21);
    // Comes after the last addShip, so that every own ship gets a position entry matching its
    // record.
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});

    u.addPlanet(10);
    auto& natives = u.addPlanet(20);
    natives.Natives = 5000;
    natives.NativeRace = 4;
    u.addPlanet(30);
    u.addPlanet(40).Owner = UniverseI16(race == 5 ? 6 : 5);  // a record of a planet lost this turn
    u.addStarbase(10);
    u.addStarbase(20);

    auto& mover = u.addContact(300, 6, 1700, 1800);
    mover.Warp = 5;
    mover.Hull = 45;
    mover.Heading = 90;
    u.addContact(340, 8, 1750, 1850);
    u.setPosition(200, {1200, 1300, 6, 100});  // seen by position only
    u.setPosition(900, {1900, 1900, 2, 300});  // above every id seen: dropped

    const auto p20 = u.planetPosition(20);
    u.mapObjects->minefields[1] = {UniverseI16(p20.X + 10), p20.Y, 50, UniverseI16(race), "   "};
    // The second minefield is foreign for every race: owner 6, or 7 when race is 6.
    u.mapObjects->minefields[4] = {2500, 2500, 80, UniverseI16(race == 6 ? 7 : 6), "   "};
    u.mapObjects->ionStorms[1] = {2000, 2000, 100, 50, 4, 180, 0, 0};
    UfoRecord wormhole;
    wormhole.Colour = 5;
    wormhole.Name = PadText("Wormhole", kUfoTextLength);
    wormhole.X = 2100;
    wormhole.Y = 2200;
    wormhole.Radius = 10;
    u.mapObjects->ufos[1] = wormhole;
    return u;
}

void Universe::write(const std::filesystem::path& gameFolder, const std::filesystem::path& programFolder) const {
    WritePair(gameFolder, "SHIP", race_, ships, halfB);
    WritePair(gameFolder, "PDATA", race_, planets, halfB);
    WritePair(gameFolder, "BDATA", race_, starbases, halfB);
    // Positions and contacts are written as a .DAT alone, without a .DIS twin.
    WriteFile(gameFolder / DataFileName("SHIPXY", race_), BuildShipPositionFile(positions, DatSignature(halfB)));
    WriteFile(gameFolder / DataFileName("TARGET", race_),
              BuildRecordFile<TargetRecord>(std::span(contacts), DatSignature(halfB)));
    if (mapObjects) WriteFile(gameFolder / DataFileName("KORE", race_), mapObjects->bytes());
    if (extraObjects) WriteFile(gameFolder / DataFileName("SKORE", race_), extraObjects->bytes());
    spec.writeAll(programFolder);
}

// Members are initialised in the order they are declared, so dir_ exists before game_ is made
// inside it, and saved_ holds the session as it was before the changes below.
LoadedUniverse::LoadedUniverse(const Universe& universe, int slot)
    : saved_(CurrentSession()), game_(dir_.makeDir("KRWORK" + std::to_string(slot))) {
    auto& session = CurrentSession();
    session.programFolder = dir_.path();
    session.gameFolder = game_;
    session.currentSlot = slot;
    universe.write(game_, dir_.path());
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
    // Gets only the race number, so the session's folders and the files must be in place before
    // this call.
    LoadRaceData(static_cast<std::int16_t>(universe.race()));
}

// The body runs before the members are destroyed, so the race's files are closed while the
// temporary folder still exists.
LoadedUniverse::~LoadedUniverse() {
    CurrentRecords().slots.closeAll();
    CurrentSession() = saved_;
}

}  // namespace vk::test
