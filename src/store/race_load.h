// Loading a race: the race's data files are opened into their slots and
// stay open, the ship positions and the race's own ships, planets and
// starbases are read into the per-id tables, the contacts and map objects
// follow, and the race window opens. Steps that act on windows go through
// RaceLoadView, which the shell implements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/race_tables.h"

namespace vk {

struct RecordState;
struct SpecTables;
struct NotesAutoState;

inline constexpr const char* kLoadFailureText = "Error: LoadNewRace error";
inline constexpr std::int32_t kDarkGreyBackColour = 4210752;  // red, green and blue 64 each

// The fatal text for a missing required data file.
std::string MissingFileText(const std::string& fileName);

// The windows the load hides, shows and enables. The defaults do nothing;
// failure boxes go to stderr.
class RaceLoadView {
public:
    virtual ~RaceLoadView() = default;
    virtual void hideRaceList() {}                 // frmRacePick
    virtual void showRaceWindow() {}               // frmRace, not modal
    virtual void showRaceSummary() {}              // fills frmRace
    // frmRace's cmdPlanet, cmdShip and cmdBase.
    virtual void enableScreenButtons(bool planet, bool ship, bool base) {}
    // Back colour of frmShip, frmPlanet and frmSbase.
    virtual void setScreenBackColour(std::int32_t colour) {}
    virtual void focusRaceWindow() {}
    virtual void showLoadFailure(const std::string& text);
};

// Steps of other parts of the program that run at fixed places of the load;
// each one left empty is skipped.
struct RaceLoadSteps {
    std::function<void()> createPlanetLayer;  // start: the planet object collection
    // After the notes file: colours and ShipHullMemory. False when the hull
    // memory could not be read: no ship note is then cleared for a changed hull.
    std::function<bool()> colourFile;
    std::function<void()> preferenceFile;     // after the scratch files: options, window placement
    std::function<void()> afterLoad;          // the colour of owner 12 and the like
};

// Everything one load works on.
struct RaceLoadEnv {
    std::filesystem::path gameFolder;
    std::filesystem::path programFolder;
    int slot = 0;  // CurrentSlot
    RaceTables& tables;
    RecordState& records;
    ContactTable& contacts;
    MapObjects& mapObjects;
    SpecTables& spec;
    NotesAutoState& notes;
    std::span<std::uint8_t> hullMemory;  // ShipHullMemory, index = ship id (0..999)
    std::function<bool()> darkWindows;   // DarkWindowsOption is not 0
    RaceLoadView& view;
    RaceLoadSteps steps;
};

// Loads `race` (1..11). A missing required file ends the program through the
// fatal hook ("File Not Found!"); any other failure sets RaceLoaded to 0 and
// the load goes on with its next step. The load runs to its end without
// letting events run: its failure boxes, one for each failure, are shown
// when it is done. A load asked for while one runs is not started. The game
// folder's lock is taken first and kept with the race's open files
// (RecordState's slots) until they are closed; when another run keeps the
// folder busy through the wait, nothing is read or changed, the view shows
// FolderBusyMessage as a failure, and false is returned.
bool LoadRace(RaceLoadEnv& env, std::int16_t race);

// True while a load runs (its failure boxes and warning included).
bool RaceLoadRunning();

// --- the program-wide load --------------------------------------------------

// The view the shell installs (nullptr restores the default).
void SetRaceLoadView(std::shared_ptr<RaceLoadView> view);
// The steps of the program-wide load; the defaults read the colour and
// preference files into the program's options. Add to DefaultRaceLoadSteps()
// rather than replace it.
void SetRaceLoadSteps(RaceLoadSteps steps);
RaceLoadSteps DefaultRaceLoadSteps();

// Loads a race of the current game slot into the program's tables; false
// when it was not loaded (see LoadRace).
bool LoadRaceData(std::int16_t race);

// Look-ups on the program-wide state.
std::int16_t GetShipOwner(std::int16_t id);
std::string GetShipName(std::int16_t id);
std::string GetShipDisplayName(std::int16_t id);
bool ShipHasDoubleSpeedHull(std::int16_t id);
void AssignMinefieldCodes();

}  // namespace vk
