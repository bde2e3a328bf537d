// Gathering the chart's scene from the loaded race, the storm names and the
// planet-by-position index.
#include "chart/chart_scene.h"

#include <algorithm>

#include "store/files.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

namespace {

// Gathers what a chart redraw reads into one ChartScene and answers look-ups by storm, planet and
// position. ProgramChartScene points into the loaded race's tables for the large parts and copies
// the small ones, so the scene must not be used after those tables go away. Planet names come from
// a cache shared by the whole program and keyed by race and game folder, which
// ForgetChartPlanetNames empties. Storm names lie in their file as slots of this many bytes.
constexpr std::size_t kStormNameLength = 20;

// x fills the upper 32 bits and y the lower; y goes through an unsigned type so that a negative
// value cannot spread its sign into the x half. (1, 2) becomes 4294967298.
std::int64_t PositionKey(std::int32_t x, std::int32_t y) { return (std::int64_t{x} << 32) ^ static_cast<std::uint32_t>(y); }

}  // namespace

StormNameTable StormNameTable::Read(const std::filesystem::path& programFolder) {
    const auto bytes = ReadWholeFile(ResolveFile(programFolder, kStormNameFile));
    if (!bytes) return {};
    const std::size_t keep = std::min<std::size_t>(bytes->size(), kMaxIonStorms * kStormNameLength);
    return StormNameTable(std::string(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(keep)));
}

std::string StormNameTable::Name(std::int32_t id) const {
    if (id < 1 || id > kMaxIonStorms) return {};
    const std::size_t start = static_cast<std::size_t>(id - 1) * kStormNameLength;
    // The slot must be there in full: id 3 needs bytes 40 to 59, so a file of 50 bytes has no
    // third name.
    if (start + kStormNameLength > bytes_.size()) return {};
    return Trim(std::string_view(bytes_).substr(start, kStormNameLength));
}

std::string StormLabelName(const StormNameTable& names, std::int32_t id, std::int32_t voltage) {
    if (voltage < kNamedStormVoltage) return {};
    return names.Name(id);
}

std::string GetStormName(std::int16_t id) {
    const auto& objects = CurrentMapObjects();
    if (id < 1 || id > kMaxIonStorms) return {};
    const std::int32_t voltage = objects.ionStorms[static_cast<std::size_t>(id)].Voltage;
    // Weak storms return here, before the file is opened.
    if (voltage < kNamedStormVoltage) return {};
    return StormNameTable::Read(CurrentSession().programFolder).Name(id);
}

PlanetPositionIndex::PlanetPositionIndex(const PlanetTable& planets) {
    entries_.reserve(kMaxPlanetId);
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const auto& p = planets[static_cast<std::size_t>(id)];
        entries_.emplace_back(PositionKey(p.X, p.Y), static_cast<std::int16_t>(id));
    }
    // Pairs sort by key and then by id, so planets sharing a point stand lowest id first; PlanetAt
    // searches with id 0, which sorts before them all.
    std::sort(entries_.begin(), entries_.end());
}

std::int16_t PlanetPositionIndex::PlanetAt(std::int32_t x, std::int32_t y) const {
    const auto key = PositionKey(x, y);
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair<std::int64_t, std::int16_t>{key, 0});
    return it != entries_.end() && it->first == key ? it->second : 0;
}

std::int16_t ChartScene::PlanetColor(int id) const {
    if (!planetColors || id < 1 || id > kMaxPlanetId) return 0;
    return (*planetColors)[static_cast<std::size_t>(id)];
}

bool ChartScene::PlanetHasNote(int id) const {
    return id >= 1 && static_cast<std::size_t>(id) <= planetNotes.size() && planetNotes[static_cast<std::size_t>(id - 1)] == 'X';
}

int ChartScene::NativeRace(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= nativeRaces.size()) return 0;
    // The unsigned cast keeps codes above 127 from turning negative.
    return static_cast<unsigned char>(nativeRaces[static_cast<std::size_t>(id)]);
}

const std::string& ChartScene::PlanetName(int id) const {
    static const std::string empty;
    if (!planetNames || id < 0 || static_cast<std::size_t>(id) >= planetNames->size()) return empty;
    return (*planetNames)[static_cast<std::size_t>(id)];
}

std::int16_t ChartScene::RaceColor(int owner) const {
    return owner >= 0 && owner <= 12 ? raceColors[static_cast<std::size_t>(owner)] : 0;
}

namespace {

struct PlanetNameCache {
    std::filesystem::path gameFolder;
    int race = -1;
    std::vector<std::string> names;
};

PlanetNameCache& NameCache() {
    static PlanetNameCache cache;
    return cache;
}

}  // namespace

const std::vector<std::string>& ChartPlanetNames() {
    auto& cache = NameCache();
    const auto& session = CurrentSession();
    // Reloading the same race from the same folder does not change this key, which is why the
    // cache can also be emptied from outside.
    if (cache.race != session.race || cache.gameFolder != session.gameFolder || cache.names.empty()) {
        cache.names.assign(kMaxPlanetId + 1, std::string());
        for (int id = 1; id <= kMaxPlanetId; ++id) cache.names[static_cast<std::size_t>(id)] = GetPlanetName(id);
        // The key is set after the names, so a read that throws cannot mark a half-filled list as
        // belonging to the new race.
        cache.race = session.race;
        cache.gameFolder = session.gameFolder;
    }
    return cache.names;
}

void ForgetChartPlanetNames() { NameCache() = PlanetNameCache{}; }

ChartScene ProgramChartScene(const ChartLayers& layers) {
    auto& tables = CurrentRaceTables();
    auto& colors = CurrentRaceColors();
    const auto& spec = CurrentSpecTables();
    ChartScene scene;
    scene.currentPlayer = static_cast<std::int16_t>(CurrentSession().race);
    scene.ships = &tables.ships;
    // The clamp matters because loops use the count as their upper table index.
    scene.shipCount = std::clamp<std::int32_t>(tables.shipCount, 0, kMaxShipId);
    scene.planets = &tables.planets;
    scene.objects = &CurrentMapObjects();
    scene.contacts = &CurrentContacts();
    scene.planetColors = &colors.PlanetColors;
    scene.raceColors = colors.RaceColorTable;
    scene.planetNotes = CurrentNotesAuto().PlanetNoteIndex;
    scene.nativeRaces = tables.nativeRaceMap;
    scene.planetNames = &ChartPlanetNames();
    // Entries 0 and 12 stay empty; the overlay writes its own text for owner 12.
    for (int owner = 1; owner <= 11; ++owner) scene.raceAdjectives[static_cast<std::size_t>(owner)] = RaceName(spec, owner, 3);
    scene.stormNames = StormNameTable::Read(CurrentSession().programFolder);
    scene.fillMines = CurrentPreferences().FillMinefieldsOption == -1;
    scene.layers = layers;
    scene.plot = &CurrentChart().plot;
    return scene;
}

}  // namespace vk
