// Writes a race's unpacked data files for a small universe chosen in code:
// own ships, planets and starbases (".DAT" and ".DIS"), ship positions,
// contacts, the map-object and extra-object files, and the game rule
// files, so a test starts from a loadable race in a few lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"

namespace vk::test {

// KORE<n>.DAT: entries by index; missing entries stay zero.
struct MapObjectFile {
    std::map<int, MinefieldRecord> minefields;  // 1..500
    std::map<int, IonStormRecord> ionStorms;    // 1..50
    std::map<int, ExplosionRecord> explosions;  // 1..50
    std::map<int, UfoRecord> ufos;              // 1..100
    // Extra contacts, names as shown (they are scrambled when written). The
    // tag "1120" and their count are written when there are any, or when
    // `announcedContacts` is set (which then replaces the count).
    std::vector<TargetRecord> extraContacts;
    std::optional<std::int32_t> announcedContacts;

    Bytes bytes() const;
};

// SKORE<n>.DAT: objects 101 and on.
struct ExtraObjectFile {
    std::string tag = skore::kTagText;
    std::vector<UfoRecord> objects;          // objects 101, 102, ...
    std::optional<std::int16_t> announced;   // the count word; default 100 + objects
    std::size_t minimumSize = 0;             // padded with zeros up to this size

    Bytes bytes() const;
};

class Universe {
public:
    // A race with nothing of its own; the standard specification files.
    explicit Universe(int race = 3);
    // A small but complete universe: own ships (one coded "hyp", one towing),
    // own planets (two with starbases, one with natives), a foreign planet
    // record, contacts, minefields, a storm and an unidentified object.
    static Universe Small(int race = 3);

    int race() const { return race_; }

    // Adds an own ship at (x, y) with the given hull; the record is returned
    // for further changes.
    ShipRecord& addShip(std::int16_t id, std::int16_t x, std::int16_t y, std::int16_t hull = 15);
    // Adds an own planet record (the planet stands where XYPLAN.DAT puts it).
    PlanetRecord& addPlanet(std::int16_t id);
    StarbaseRecord& addStarbase(std::int16_t id);
    TargetRecord& addContact(std::int16_t id, std::int16_t owner, std::int16_t x, std::int16_t y);
    // Sets the ship position file entry of id.
    void setPosition(std::int16_t id, ShipPositionEntry entry);

    // Writes every file of the race into the game folder and the
    // specification files into the program folder.
    void write(const std::filesystem::path& gameFolder, const std::filesystem::path& programFolder) const;

    // The planet position written to XYPLAN.DAT.
    PlanetXY planetPosition(std::int16_t id) const { return spec.planetXY[static_cast<std::size_t>(id)]; }

    std::vector<ShipRecord> ships;
    std::vector<PlanetRecord> planets;
    std::vector<StarbaseRecord> starbases;
    ShipPositionTable positions{};
    std::vector<TargetRecord> contacts;
    std::optional<MapObjectFile> mapObjects = MapObjectFile{};  // nothing = no KORE file
    std::optional<ExtraObjectFile> extraObjects;                 // nothing = no SKORE file
    SpecFileSet spec = SpecFileSet::Standard();
    std::string halfB = "QWERTYUIOP";

private:
    int race_;
};

// A universe written into a fresh temporary folder (the program folder, with
// the game slot's work folder KRWORK<slot> in it) and loaded as the program's
// race through LoadRaceData; the race names are read as at start-up. Leaving
// scope closes the race's files and restores the session.
class LoadedUniverse {
public:
    explicit LoadedUniverse(const Universe& universe, int slot = 1);
    ~LoadedUniverse();
    LoadedUniverse(const LoadedUniverse&) = delete;
    LoadedUniverse& operator=(const LoadedUniverse&) = delete;

    const std::filesystem::path& gameFolder() const { return game_; }
    const std::filesystem::path& programFolder() const { return dir_.path(); }

private:
    TempDir dir_;
    Session saved_;
    std::filesystem::path game_;
};

// File names of race n's data files.
std::string DataFileName(std::string_view stem, int race, std::string_view extension = ".DAT");

}  // namespace vk::test
