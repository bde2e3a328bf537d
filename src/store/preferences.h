// The per-race preference file PREF<n>.DAT (options, window places, chart
// centre, remembered ids) and colour file Color<n>.DAT (planet and race
// colours, colour names, ship hull memory), with the program-wide variables
// they fill and the checks applied when they are read.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "store/bytes.h"

namespace vk {

inline constexpr std::size_t kPreferencesFileSize = 692;
inline constexpr std::size_t kColorFileSize = 2154;

// --- window places ---------------------------------------------------------

inline constexpr int kWindowSlotCount = 24;  // slots 0..23; 1..23 are saved

// Left, Top, Width, Height in twips; State 0 normal, 1 minimised, 2 maximised.
struct WindowSlot {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int16_t State = 0;
    bool operator==(const WindowSlot&) const = default;
};

inline constexpr std::int16_t kWindowNormal = 0;
inline constexpr std::int16_t kWindowMinimised = 1;
inline constexpr std::int16_t kWindowMaximised = 2;

// The slot each window owns.
enum WindowSlotId : int {
    kSlotPlanet = 1, kSlotBuild = 2, kSlotNote = 3, kSlotPTrans = 4, kSlotShip = 5, kSlotSbase = 6,
    kSlotChart = 7, kSlotVScan = 8, kSlotSurvey = 9, kSlotWayPoint = 10, kSlotTask = 11, kSlotMDetect = 12,
    kSlotNoteS = 13, kSlotMakeShip = 14, kSlotFind = 15, kSlotReadMess = 16, kSlotSendMess = 17,
    kSlotRace = 21, kSlotButBar = 22, kSlotChartPan = 23,
};

using WindowPlacementTable = std::array<WindowSlot, kWindowSlotCount>;

// --- options ---------------------------------------------------------------

// Bits of ChartPanelSwitches: the chart panel's check boxes.
enum ChartPanelSwitch : std::int16_t {
    kChkWayPoint = 1, kChkMine = 2, kChkION = 4, kChkBoom = 8,
    kChkGrid = 16, kChkHYP = 32, kChkAutoScroll = 64, kChkOntop = 128,
};

inline constexpr std::int16_t kPopupHelpOff = 13;    // PopupHelpOption value that turns popup help off
inline constexpr std::int16_t kNoBitmapsStored = 666;
inline constexpr std::int32_t kMapAdjustMarker = 13;

// The program-wide options and remembered values. They survive from one race
// to the next; a race without a preference file keeps the values of the race
// before it apart from the defaults. All are 0 until the first race loads.
struct Preferences {
    std::int16_t SoundSwitch = 0;  // -1 on, 0 off
    std::int16_t MidiSwitch = 0;   // -1 on, 0 off
    WindowPlacementTable WindowPlacement{};
    std::int16_t GraphicsServerSpeed = 0;  // interval of the race window's timer
    std::int16_t ToolBarOrientation = 0;   // 0 horizontal, 1 vertical
    std::int16_t ToolBarOnTopOption = 0;
    std::int16_t ChartPanelSwitches = 0;   // ChartPanelSwitch bits
    std::int16_t ReservedWord = 0;         // kept 1..6, no other use
    // Text size in percent by window, entries 1..6: race window, ship screen,
    // planet screen, starbase screen, chart panel, mineral detect window.
    std::array<std::int16_t, 7> WindowScalePercents{};
    std::int16_t DarkWindowsOption = 0;
    std::int16_t FleetShipNames = 0;
    std::int16_t FleetHullNames = 0;
    std::int16_t FleetLargeText = 0;
    std::int16_t FleetWindowState = 0;
    std::int16_t NoBitmapsOption = 0;  // -1 on, 0 off
    std::int16_t LastPlanetShown = 0;
    std::int16_t LastShipShown = 0;
    std::int16_t FillMinefieldsOption = 0;
    std::int16_t ShipMapMinesOption = 0;
    std::int16_t RightClickCentreOption = 0;
    std::int16_t TranslateLettersOption = 0;
    std::int32_t ChartCentreX = 0;  // star chart centre (ChartViewState)
    std::int32_t ChartCentreY = 0;
    std::int16_t PopupHelpOption = 0;  // kPopupHelpOff = off, anything else on
    std::int16_t ChartPanelNormalSize = 0;
    std::int16_t AutoExitOption = 0;
    std::int32_t MapSizeAdjustX = 0;
    std::int32_t MapSizeAdjustY = 0;
    std::int16_t TransportSafetyOption = 0;  // 1 on, 0 off
    bool operator==(const Preferences&) const = default;
};

// The one set of options of the program.
Preferences& CurrentPreferences();

std::string PreferencesFileName(int race);  // "PREF" + race + ".DAT"

// The file's 692 bytes for the options.
Bytes PackPreferences(const Preferences& prefs);
// Takes the fields from a file's bytes when it holds more than 10 bytes
// (fields past the end of a short file read as 0), else sets the seven
// defaults. The load checks are separate.
void ReadPreferenceBytes(Preferences& prefs, std::span<const std::uint8_t> file);
// The checks of every value except the window geometry.
void CheckPreferences(Preferences& prefs);
// Window geometry against the screen: maxLeft and maxTop are the screen's
// width and height minus 500, in twips.
void CheckWindowGeometry(WindowPlacementTable& slots, std::int32_t maxLeft, std::int32_t maxTop);

// Screen size in twips, for the geometry check.
struct ScreenTwips {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The part of a screen windows may take (the screen less its panels), in
// twips.
struct ScreenArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A window's Left, Top, Width and Height fitted to the area: a width or
// height larger than the area's becomes the area's, and the place moves just
// as far as the whole window needs to lie inside the area. What fits is kept,
// and so is the state. An empty area changes nothing.
WindowSlot FitToArea(WindowSlot slot, const ScreenArea& area);

// The file part of the preference step of the race load: opens the race's
// preference file (created empty when missing), reads it, applies all
// checks. The window part (popup help, backgrounds, timer, placing four
// windows) belongs to the window layer. A file that stands there but cannot
// be opened counts as empty; the result then says why, naming the file
// (empty when the file was read or created).
std::string LoadPreferences(Preferences& prefs, const std::filesystem::path& gameFolder, int race, ScreenTwips screen);

// What the preference step needs of the windows; the window layer installs
// them. Without them the screen counts as 1024 x 768 pixels and no window
// is touched.
struct PreferenceWindowHooks {
    std::function<ScreenTwips()> screenSize;
    // Popup help, dark backgrounds, the race window's timer, and the places
    // of the planet, ship, starbase and race windows.
    std::function<void(const Preferences&)> applyToWindows;
};
PreferenceWindowHooks SetPreferenceWindowHooks(PreferenceWindowHooks hooks);

// Why the race's preference and colour files could not be read at the last
// race load, one line naming each (empty when read, or missing): such a
// file may hold what the player would lose, so leaving the race does not
// rewrite it. The colour step, the first of the two, marks both as not read
// yet, so that an end while the load waits in a warning before a file was
// read does not write the defaults over it.
struct UnreadPreferenceFiles {
    std::string preferences;
    std::string colors;
};
UnreadPreferenceFiles& CurrentUnreadPreferenceFiles();

// The warning for a preference or colour file that could not be read.
std::string UnreadPreferenceFileText(const std::string& problem);

// The preference step of the race load for the session's race: the file
// into the program's options, then the windows. A file that could not be
// read is named in one warning.
void LoadPreferenceStep();
// The colour step of the race load for the session's race. A colour file
// that stands there but cannot be read is named in one warning; the colours
// then take their defaults and the result is false: the hull memory is
// unknown.
bool LoadColorStep();

// --- colours ---------------------------------------------------------------

inline constexpr int kColorNameCount = 16;
inline constexpr std::size_t kColorNameLength = 40;

struct RaceColors {
    std::array<std::int16_t, 501> PlanetColors{};  // colour index of planet id 1..500 (planet table colour column)
    std::array<std::string, kColorNameCount> ColorNameTable;  // 40 characters each
    std::array<std::int16_t, 13> RaceColorTable{};            // index = owner 0..12
    std::array<std::uint8_t, 1000> ShipHullMemory{};          // hull last seen under own ship id 1..999
    bool operator==(const RaceColors&) const = default;
};

// The one colour table of the program.
RaceColors& CurrentRaceColors();

std::string ColorFileName(int race);  // "Color" + race + ".DAT"

// The default name of colour index c: "Color  0" .. "Color  15", padded to 40.
std::string DefaultColorName(int c);
// From a colour file's bytes (a short file reads as zeros past its end), or
// the defaults of `race` when there is no file; range checks applied.
RaceColors ReadColorBytes(const std::optional<Bytes>& file, int race);
// The colour step of the race load (the file is not created when missing).
// A file that stands there but cannot be read (an odd entry, no permission,
// larger than a data file may be) gives the defaults too; the result then
// says why, naming the file (empty when the file was read or is missing).
std::string LoadColors(RaceColors& colors, const std::filesystem::path& gameFolder, int race);
// The file's 2154 bytes; planet colours outside 0..15 are clamped in `colors` too.
Bytes PackColors(RaceColors& colors);

// --- leaving a race ----------------------------------------------------------

// Writes both files when `raceLoaded` is 1 and the race colours of races
// 1..11 add up to more than 0, and then sets `raceLoaded` to 0. Each file is
// replaced atomically; bytes of an older, longer file past the written part
// are kept. A read-only file is left as it is; one warning names every file
// that could not be written. A file named in `unread` is left as it is
// without a word (its warning came at the load). Returns true when the files
// were written.
bool SavePreferenceFiles(Preferences& prefs, RaceColors& colors, const std::filesystem::path& gameFolder,
                         int race, std::int16_t& raceLoaded, const UnreadPreferenceFiles& unread = {});

// Saves the program's options and colours for the session's race and closes
// the race's data files (always, even when nothing was written).
void SavePrefsAndCloseFiles();

}  // namespace vk
