#include "store/race_tables.h"
#include "store/race_load.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

#include "store/fatal.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/planet_layer.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "store/commit_record.h"

namespace vk {
namespace {

// One run of the load: the environment, the race and the load's own locals.
class RaceLoader {
public:
    RaceLoader(RaceLoadEnv& env, std::int16_t race) : env_(env), race_(race) {}

    void run() {
        start();
        reset();
        openNotesFile();
        hullMemoryKnown_ = !env_.steps.colourFile || env_.steps.colourFile();
        prepareNotesSecondPart();
        openScratchFiles();
        runStep(env_.steps.preferenceFile);
        loadSpecification();
        loadShipPositions();
        loadOwnShips();
        loadOwnPlanets();
        loadStarbases();
        loadContacts();
        openAutomationFile();
        markShipsAtPlanets();
        loadBuildableHulls();
        showRaceWindow();
        loadMapObjects();
        loadExtraObjects();
        setScreenColours();
        dropPositionsAboveHighestId();
        enterContactsIntoShipTable();
        readRaceNameOption();
        runStep(env_.steps.afterLoad);
        clearChangedShipNotes();
        if (notesFile().isOpen()) env_.notes.PlanetNoteIndex = BuildNoteIndex(notesFile());
        env_.view.focusRaceWindow();
        showFailures();
        if (!notWritable_.empty()) ShowWarning(CannotWriteText(notWritable_));
    }

private:
    // --- failure rules --------------------------------------------------------

    // A failure is shown once the load is done: a message box lets events
    // run, and a press that came meanwhile (the race's button again, a
    // screen of the race window shown halfway) would act on tables and
    // working records the rest of the load then fills anew.
    void fail() {
        ++failures_;
        env_.tables.raceLoaded = 0;
    }

    void showFailures() {
        for (int i = 0; i < failures_; ++i) env_.view.showLoadFailure(kLoadFailureText);
    }

    std::string fileName(std::string_view stem, std::string_view extension = ".DAT") const {
        return RaceFileName(stem, race_, extension);
    }

    // A required file: its path, or the fatal stop when it is missing.
    std::filesystem::path requireFile(const std::string& name) const {
        if (!FileExistsNoCase(env_.gameFolder, name)) RaiseFatal(MissingFileText(name));
        return ResolveFile(env_.gameFolder, name);
    }

    // A file the race's windows write: one that could only be opened for
    // reading, or not at all, is named in one warning at the end of the load.
    void noteIfNotWritable(const RandomAccessFile& slot, const std::string& name) {
        if (!slot.isWritable()) notWritable_.push_back(name);
    }

    // Opens a required file into a slot (for reading only when it cannot be
    // written) and reads it whole.
    std::optional<Bytes> openRequired(RandomAccessFile& slot, const std::string& name) {
        const auto path = requireFile(name);
        auto bytes = slot.openWritableIfAllowed(path) ? readWhole(slot) : std::nullopt;
        if (!bytes) {
            fail();
            return std::nullopt;
        }
        noteIfNotWritable(slot, name);
        return bytes;
    }

    // The bytes of an open data file, read through its slot.
    static std::optional<Bytes> readWhole(const RandomAccessFile& slot) {
        const auto size = static_cast<std::size_t>(slot.size());
        if (size > kDataFileReadLimit) return std::nullopt;
        Bytes bytes(size);
        if (slot.read(1, bytes) != size) return std::nullopt;
        return bytes;
    }

    // A file created when missing, kept for writing.
    void openCreated(RandomAccessFile& slot, const std::string& name) {
        slot.openWritableIfAllowed(ResolveFile(env_.gameFolder, name), true);
        noteIfNotWritable(slot, name);
    }

    RandomAccessFile& notesFile() { return env_.records.slots[DataSlot::Notes]; }

    void runStep(const std::function<void()>& step) {
        if (step) step();
    }

    // --- steps ----------------------------------------------------------------

    void start() {
        env_.tables.raceLoaded = 1;
        CurrentSession().race = race_;
        runStep(env_.steps.createPlanetLayer);
        env_.records.markHyperjump = [&ships = env_.tables.ships](std::int16_t id, std::int16_t mark) {
            if (FitsShipTable(id)) ships[Index(id)].HyperjumpMark = mark;
        };
    }

    void reset() {
        for (int i = 1; i <= kMaxPlanetId; ++i) {
            auto& planet = env_.tables.planets[Index(i)];
            planet.PlanetRecordIndex = planet.BaseRecordIndex = 0;
            planet.SuppliesSold = 0;
            env_.contacts.entries[Index(i)].Id = env_.contacts.entries[Index(i)].Owner = 0;
        }
        // Marks and waypoint offsets of an earlier load are dropped too: own
        // ships and contacts get theirs again below.
        for (int i = 1; i <= kMaxShipId; ++i) {
            auto& ship = env_.tables.ships[Index(i)];
            ship.AtPlanetMark = ship.RecordIndex = 0;
            ship.HyperjumpMark = ship.WaypointDx = ship.WaypointDy = 0;
        }
        env_.records.CurrentPlanetId = 0;
        env_.records.CurrentShipId = 0;
    }

    void openNotesFile() {
        OpenNotesFile(notesFile(), env_.gameFolder, race_);
        noteIfNotWritable(notesFile(), NotesFileName(race_));
    }

    void prepareNotesSecondPart() {
        if (notesFile().isOpen()) PrepareNotesSecondFill(notesFile());
    }

    void openScratchFiles() {
        auto& slots = env_.records.slots;
        openCreated(slots[DataSlot::Scratch], kScratchFileName);
        openCreated(slots[DataSlot::Checksums], fileName(kChecksumFileStem));
        openPlanetNames(slots[DataSlot::PlanetNames]);
    }

    // The planet names are only read; an empty file stands in for a missing one.
    void openPlanetNames(RandomAccessFile& slot) {
        const bool inGame = FileExistsNoCase(env_.gameFolder, kPlanetNameFile);
        const auto path = ResolveFile(inGame ? env_.gameFolder : env_.programFolder, kPlanetNameFile);
        if (!slot.openForReading(path) && RandomAccessFile().open(path, true)) slot.openForReading(path);
        if (!slot.isOpen()) fail();
    }

    void loadSpecification() {
        const SpecFolders folders{env_.gameFolder, env_.programFolder};
        ReadPlanetCoordinates(env_.tables.planets, folders);
        LoadAllSpecTables(env_.spec, folders);
    }

    void loadShipPositions() {
        const auto path = requireFile(fileName("SHIPXY"));
        auto read = ReadWholeFile(path);
        if (!read) fail();
        Bytes file = std::move(read).value_or(Bytes{});
        // Entries past the end of a short file read as empty.
        file.resize(std::max(file.size(), kMaxShipId * kShipPositionEntrySize), 0);
        env_.tables.shipCount = 0;
        for (int id = 1; id <= kMaxShipId; ++id) {
            const auto entry = CheckedPosition(
                DecodeShipPosition(std::span(file).subspan(ShipPositionPosition(id) - 1, kShipPositionEntrySize)));
            auto& ship = env_.tables.ships[Index(id)];
            ship.X = entry.X;
            ship.Y = entry.Y;
            ship.Owner = entry.Owner;
            ship.Mass = entry.Mass;
            if (entry.Owner > 0) env_.tables.shipCount = static_cast<std::int16_t>(id);
        }
        for (int id = 1; id <= kMaxShipId; ++id) env_.tables.ships[Index(id)].RecordIndex = 0;
    }

    static ShipPositionEntry CheckedPosition(ShipPositionEntry e) {
        e.X = std::max<std::int16_t>(e.X, -2000);
        e.Y = std::max<std::int16_t>(e.Y, -2000);
        if (e.Owner < 0 || e.Owner > 12) e.Owner = 0;
        if (e.Mass < 0) e.Mass = 0;
        if (std::abs(e.Y) > 5000 || std::abs(e.X) > 5000 || std::abs(e.Mass) > 5000 || e.X == 0 || e.Y == 0)
            e = ShipPositionEntry{};
        return e;
    }

    // enter(k, record) for the records of a data file as far as they are
    // whole, each read into `work` (the working record, which keeps the last
    // one, read whole; enter looks only at single fields); a count word
    // beyond the records held (or outside its table) fails the step.
    template <class Record, class Enter>
    void enterRecords(const std::optional<Bytes>& bytes, Record& work, Enter enter) {
        if (!bytes) return;
        const HeldRecords held = CountHeldRecords(*bytes, RecordTraits<Record>::kSize, RecordTraits<Record>::kMaxCount);
        if (!held.whole) fail();
        ForEachHeldRecordSingleFields(*bytes, held, work, enter);
    }

    void loadOwnShips() {
        const std::string name = fileName("SHIP");
        const auto bytes = openRequired(env_.records.slots[DataSlot::Ship], name);
        auto& ships = env_.tables.ships;
        for (int id = 1; id <= kMaxShipId; ++id)
            if (ships[Index(id)].Owner == race_) ships[Index(id)].Owner = 0;
        const auto clearNote = clearShipNote();
        enterRecords(bytes, env_.records.WorkShip, [&](int k, ShipRecord& record) {
            enterOwnShip(static_cast<std::int16_t>(k), record, clearNote);
        });
        env_.tables.shipCount = std::min<std::int16_t>(env_.tables.shipCount, kMaxShipId);
    }

    void enterOwnShip(std::int16_t k, ShipRecord& record, const std::function<void(std::int16_t)>& clearNote) {
        const std::int16_t id = record.Id;
        env_.tables.shipCount = std::max(env_.tables.shipCount, id);
        highestShipIdSeen_ = std::max(highestShipIdSeen_, id);
        if (!FitsShipTable(id)) {
            fail();
            return;
        }
        auto& ship = env_.tables.ships[Index(id)];
        ship.RecordIndex = k;
        ship.Owner = record.Owner;
        ship.HyperjumpMark = IsHyperjumpCode(record.FriendlyCode) ? kHyperjumpMark : 0;
        ship.X = record.X;
        ship.Y = record.Y;
        ship.WaypointDx = record.WaypointDx;
        ship.WaypointDy = record.WaypointDy;
        CheckHullMemory(id, record.Hull, env_.hullMemory, clearNote);
    }

    // Notes of ships whose hull changed are cleared together once the ships
    // are all known (see clearChangedShipNotes).
    std::function<void(std::int16_t)> clearShipNote() {
        return [this](std::int16_t id) { changedShips_.push_back(id); };
    }

    // Blanks the notes of the changed ships, one write per run of adjacent
    // note records instead of one per ship.
    void clearChangedShipNotes() {
        if (!hullMemoryKnown_) changedShips_.clear();  // its file was named already
        if (!notesFile().isWritable()) return;  // a read-only notes file was named already
        std::vector<std::size_t> places;
        for (const auto id : changedShips_)
            if (const auto place = NotePosition(kNoteKindShip, id)) places.push_back(*place);
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        for (std::size_t first = 0; first < places.size();) {
            std::size_t last = first;
            while (last + 1 < places.size() && places[last + 1] == places[last] + kNoteSize) ++last;
            if (!notesFile().write(places[first], Bytes((last - first + 1) * kNoteSize, ' '))) fail();
            first = last + 1;
        }
        changedShips_.clear();
    }

    void loadOwnPlanets() {
        auto& planets = env_.tables.planets;
        for (int id = 1; id <= kMaxPlanetId; ++id) planets[Index(id)].PlanetRecordIndex = planets[Index(id)].Owner = 0;
        std::fill(env_.tables.nativeRaceMap.begin(), env_.tables.nativeRaceMap.end(), '\0');
        const auto received = requireFile(fileName("PDATA", ".DIS"));
        if (!env_.records.slots.receivedPlanetFile.openForReading(received)) fail();
        const auto bytes = openRequired(env_.records.slots[DataSlot::Planet], fileName("PDATA"));
        enterRecords(bytes, env_.records.WorkPlanet, [this](int k, const PlanetRecord& record) {
            enterOwnPlanet(static_cast<std::int16_t>(k), record);
        });
    }

    void enterOwnPlanet(std::int16_t k, const PlanetRecord& record) {
        if (!FitsPlanetTable(record.Id)) {
            fail();
            return;
        }
        auto& planet = env_.tables.planets[Index(record.Id)];
        planet.PlanetRecordIndex = k;
        planet.Owner = record.Owner;
        if (record.Natives > 0 && record.NativeRace > 0 && record.NativeRace < 11)
            env_.tables.nativeRaceMap[Index(record.Id)] = static_cast<char>(record.NativeRace);
    }

    void loadStarbases() {
        auto& planets = env_.tables.planets;
        for (int id = 1; id <= kMaxPlanetId; ++id) planets[Index(id)].BaseRecordIndex = 0;
        const auto bytes = openRequired(env_.records.slots[DataSlot::Starbase], fileName("BDATA"));
        env_.tables.baseCount = 0;
        enterRecords(bytes, env_.records.WorkBase, [&](int k, const StarbaseRecord& record) {
            env_.tables.baseCount = std::max(env_.tables.baseCount, record.Id);
            if (FitsPlanetTable(record.Id))
                planets[Index(record.Id)].BaseRecordIndex = static_cast<std::int16_t>(k);
            else
                fail();
        });
        env_.tables.baseCount = std::min<std::int16_t>(env_.tables.baseCount, kMaxPlanetId);
    }

    // The table keeps the first 500 contacts, the contact file's and then the
    // map-object file's; those beyond it are left out without a failure.
    ContactLoadTarget contactTarget() {
        return {env_.tables.ships, env_.contacts, env_.hullMemory, clearShipNote(), highestShipIdSeen_,
                [this] { fail(); }};
    }

    void loadContacts() {
        const auto path = requireFile(fileName("TARGET"));
        const auto bytes = ReadWholeFile(path);
        auto target = contactTarget();
        if (bytes)
            ReadContactFile(*bytes, target);
        else
            fail();
    }

    void openAutomationFile() {
        auto& slot = env_.records.slots[DataSlot::Auto];
        OpenAutoFile(slot, env_.gameFolder, race_);
        noteIfNotWritable(slot, AutoFileName(race_));
    }

    void markShipsAtPlanets() { MarkShipsOnPlanets(env_.tables.ships, env_.tables.planets, race_); }

    void loadBuildableHulls() { ReadTrueHullTable(env_.spec, {env_.gameFolder, env_.programFolder}, race_); }

    void showRaceWindow() {
        env_.view.hideRaceList();
        env_.view.showRaceWindow();
        env_.view.showRaceSummary();
        bool planet = false, base = false, ship = false;
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            const auto& p = env_.tables.planets[Index(id)];
            const bool own = p.PlanetRecordIndex > 0 && p.Owner == race_;
            planet = planet || own;
            base = base || (own && p.BaseRecordIndex > 0);
        }
        for (int id = 1; id <= kMaxShipId; ++id) ship = ship || env_.tables.ships[Index(id)].Owner == race_;
        env_.view.enableScreenButtons(planet, ship, base);
    }

    void loadMapObjects() {
        const std::string name = fileName("KORE");
        const auto path = ResolveFile(env_.gameFolder, name);
        // Created empty when missing; a folder that cannot take it loses nothing.
        if (!FileExistsNoCase(env_.gameFolder, name)) RandomAccessFile().open(path, true);
        auto target = contactTarget();
        ReadMapObjectFile(ReadWholeFile(path).value_or(Bytes{}), env_.mapObjects, target);
    }

    void loadExtraObjects() {
        const std::string name = fileName("SKORE");
        if (!FileExistsNoCase(env_.gameFolder, name)) return;
        const auto bytes = ReadWholeFile(ResolveFile(env_.gameFolder, name));
        if (bytes) ReadExtraObjectFile(*bytes, env_.mapObjects, [this] { fail(); });
    }

    void setScreenColours() {
        const bool dark = env_.darkWindows && env_.darkWindows();
        env_.view.setScreenBackColour(dark ? 0 : kDarkGreyBackColour);
    }

    void dropPositionsAboveHighestId() {
        for (int id = std::max<int>(highestShipIdSeen_, 0) + 1; id <= kMaxShipId; ++id) {
            auto& ship = env_.tables.ships[Index(id)];
            ship.Owner = ship.X = ship.Y = ship.Mass = 0;
        }
    }

    void enterContactsIntoShipTable() {
        const int count = std::clamp<int>(env_.contacts.count, 0, kMaxContacts);
        for (int k = 1; k <= count; ++k) {
            const auto& contact = env_.contacts.entries[Index(k)];
            if (!IsShipId(contact.Id)) continue;
            auto& ship = env_.tables.ships[Index(contact.Id)];
            ship.Owner = contact.Owner;
            ship.X = contact.X;
            ship.Y = contact.Y;
        }
    }

    void readRaceNameOption() {
        const auto folder = env_.programFolder / ("KRWORK" + std::to_string(env_.slot));
        env_.tables.raceNamesSwitch = -1;
        if (!FileExistsNoCase(folder, "RN.DAT")) return;
        const auto bytes = ReadWholeFile(ResolveFile(folder, "RN.DAT"));
        if (bytes && bytes->size() >= 2)
            env_.tables.raceNamesSwitch = GetInt16(*bytes, 1);
        else
            env_.tables.raceNamesSwitch = 0;  // an empty file reads as 0
    }

    RaceLoadEnv& env_;
    std::int16_t race_;
    std::int16_t highestShipIdSeen_ = 0;
    std::vector<std::int16_t> changedShips_;
    bool hullMemoryKnown_ = true;  // false: the colour file could not be read
    int failures_ = 0;              // shown when the load is done
    std::vector<std::string> notWritable_;
};

}  // namespace

std::string MissingFileText(const std::string& fileName) {
    return "File Not Found!\r" + fileName + " is missing.";
}

void RaceLoadView::showLoadFailure(const std::string& text) { std::cerr << text << '\n'; }

namespace {

bool& LoadRunning() {
    static bool running = false;
    return running;
}

}  // namespace

bool RaceLoadRunning() { return LoadRunning(); }

bool LoadRace(RaceLoadEnv& env, std::int16_t race) {
    // A load asked for while one runs (from the events of its failure boxes
    // or its last warning) is not started: the first one keeps its race.
    if (LoadRunning()) return false;
    struct Running {
        Running() { LoadRunning() = true; }
        ~Running() { LoadRunning() = false; }
    } running;
    // The game folder stays locked while the race is loaded (the lock goes
    // with its files, DataFileSlots::closeAll): the race window writes the
    // player's orders into the open files in place, and a run that replaced
    // them meanwhile (an unpack, another copy of the program) would leave
    // those orders in files nobody reads again. A folder another run keeps
    // busy is not loaded from.
    std::string busy;
    auto lock = FolderLock::Take(env.gameFolder, busy);
    if (!lock) {
        env.view.showLoadFailure(busy);
        return false;
    }
    env.records.slots.folderLock = std::move(lock);
    // Dozens of names are looked up in the game and program folders: each
    // folder is listed once.
    const FolderListingScope listings;
    // What a killed run left in the game folder is made whole first, found
    // in the same listing.
    MakeWholeAfterEndedRuns(listings, env.gameFolder);
    RaceLoader(env, race).run();
    return true;
}

// --- the program-wide load ----------------------------------------------------

namespace {

// The colour and preference steps of the program's options, and the colour
// of owner 12 at the end.
RaceLoadSteps ProgramSteps() {
    RaceLoadSteps steps;
    steps.createPlanetLayer = CreatePlanetLayer;
    steps.colourFile = LoadColorStep;
    steps.preferenceFile = LoadPreferenceStep;
    steps.afterLoad = [] { CurrentRaceColors().RaceColorTable[12] = 12; };
    return steps;
}

struct ProgramLoad {
    std::shared_ptr<RaceLoadView> view = std::make_shared<RaceLoadView>();
    RaceLoadSteps steps = ProgramSteps();
};

ProgramLoad& Program() {
    static ProgramLoad program;
    return program;
}

std::int16_t LoadedRace() { return static_cast<std::int16_t>(CurrentSession().race); }

ShipLookup ProgramShipLookup() {
    return {CurrentRaceTables().ships, CurrentContacts(), LoadedRace(),
            [](std::int16_t id) -> std::optional<ShipRecord> {
                const std::int16_t k = CurrentRaceTables().ships[Index(id)].RecordIndex;
                if (k <= 0) return std::nullopt;
                auto& records = CurrentRecords();
                ReadShip2(records, k);
                return records.WorkShip2;
            },
            [](std::int16_t owner) { return RaceName(owner, 3); }};
}

}  // namespace

void SetRaceLoadView(std::shared_ptr<RaceLoadView> view) {
    Program().view = view ? std::move(view) : std::make_shared<RaceLoadView>();
}

void SetRaceLoadSteps(RaceLoadSteps steps) { Program().steps = std::move(steps); }

RaceLoadSteps DefaultRaceLoadSteps() { return ProgramSteps(); }

bool LoadRaceData(std::int16_t race) {
    auto& program = Program();
    const auto& session = CurrentSession();
    RaceLoadEnv env{session.gameFolder, session.programFolder, session.currentSlot, CurrentRaceTables(),
                    CurrentRecords(), CurrentContacts(), CurrentMapObjects(), CurrentSpecTables(),
                    CurrentNotesAuto(), CurrentRaceColors().ShipHullMemory,
                    [] { return CurrentPreferences().DarkWindowsOption != 0; }, *program.view, program.steps};
    return LoadRace(env, race);
}

std::int16_t GetShipOwner(std::int16_t id) { return ShipOwnerOf(ProgramShipLookup(), id); }
std::string GetShipName(std::int16_t id) { return ShipNameOf(ProgramShipLookup(), id); }
std::string GetShipDisplayName(std::int16_t id) { return ShipDisplayNameOf(ProgramShipLookup(), id); }
bool ShipHasDoubleSpeedHull(std::int16_t id) { return ShipHasDoubleSpeedHullOf(ProgramShipLookup(), id); }

void AssignMinefieldCodes() {
    AssignMinefieldCodesTo(CurrentMapObjects(), CurrentRaceTables().planets, LoadedRace(), [](std::int16_t planetId) {
        auto& records = CurrentRecords();
        ReadPlanetB(records, CurrentRaceTables().planets[Index(planetId)].PlanetRecordIndex);
        return records.WorkPlanet2.FriendlyCode;
    });
}

}  // namespace vk
