// The values windows share with each other: the dialog parameters every
// dialog and picker reads and answers through, which windows are open, and
// the chart's redraw requests. Plain data, no Qt; one instance per program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vk {

// Input and result of every dialog and picker. The caller fills what the
// dialog reads, shows it modally and reads the result when it returns.
// Texts are single-byte (Windows-1252) like every text of the game files.
struct DialogParamBlock {
    std::int16_t PickedId = 0;      // in: a number the dialog needs; out: the id chosen or a result marker
    std::int16_t DialogNumber = 0;  // out: the number dialog's result; second number of pickers
    std::int16_t DialogNumber2 = 0; // third number of some ship dialogs
    std::string DialogText;         // in: prompt or message; out: the typed text
    std::string DialogDefault;      // in: default text of the text dialog
};

// Result markers with a fixed meaning in PickedId and DialogNumber.
inline constexpr std::int16_t kPickedIdScreenOpening = -999;  // a screen opener is showing a main screen
inline constexpr std::int16_t kPickedIdFolderOk = -13;        // the folder dialog's OK
inline constexpr std::int16_t kDialogNumberScanning = 777;    // the game list's scan sets its check boxes

// The windows that tell the others whether they are open, each at its
// entry of ScreenOpenFlags. Entries 0, 19, 21, 22 and 23 belong to none.
enum class Screen : int {
    Planet = 1,           // frmPlanet
    Structures = 2,       // frmBuild
    PlanetNote = 3,       // frmNote
    PlanetTransfer = 4,   // frmPTrans
    Ship = 5,             // frmShip
    Starbase = 6,         // frmSbase
    Chart = 7,            // frmChart with its panel frmChartPan
    VisualScan = 8,       // frmVScan
    Survey = 9,           // frmSurvey
    Waypoint = 10,        // frmWayPoint
    Task = 11,            // frmTask
    MineralDetect = 12,   // frmMDetect
    ShipNote = 13,        // frmNoteS
    BuildOrder = 14,      // frmMakeShip
    Finder = 15,          // frmFind
    MessageReader = 16,   // frmReadMess
    MessageEditor = 17,   // frmSendMess
    CombatPlayer = 18,    // frmVCR
    CombatSimulator = 20, // frmSIM
    Fleet = 24,           // frmFleet
    MapOptions = 25,      // frmOptionMap
    Palette = 26,         // frmColor
};

// What an entry holds: 1 open, 0 not loaded, -1 loaded but hidden. Every
// test for "open" compares with 1, so an opener builds a hidden window
// afresh when it shows it again (the hidden mark means "redraw when shown").
enum class ScreenState : std::int16_t { Hidden = -1, Unloaded = 0, Open = 1 };

inline constexpr int kScreenOpenFlagCount = 27;  // entries 0..26

struct ShellState {
    DialogParamBlock Dialog;
    std::array<std::int16_t, kScreenOpenFlagCount> ScreenOpenFlags{};
    std::int16_t WindowActivatedFlag = 0;  // set by most windows' activation; the chart panel clears it
    std::int16_t ChartRedrawPending = 0;   // set when a change shows on the chart; the chart's timer clears it
    // 1 only on a 16-bit windowing system whose windows rescale their own
    // controls; always 0 here. Read by the resize handlers.
    std::int16_t WindowsVersionFlag = 0;
    // The exit sequence: 0 not begun, 1 running, 2 finished (it runs once).
    std::int16_t ExitSequenceStage = 0;
    // Set when a termination signal came: the exit then ends the program
    // without waiting for the goodbye window's Close.
    bool EndOnSignalBegun = false;
    // The palette's "Close after pick", kept while the program runs.
    std::int16_t ClosePaletteAfterPick = 0;
    // 1 once the race window's re-layout was first asked for in the run (that
    // first request only sets it); unloading the race window keeps it.
    std::int16_t RaceFirstRelayoutDone = 0;
};

// The one shell state of the program.
ShellState& Shell();

// The entry of a screen, as the Parts give its values.
ScreenState OpenState(Screen screen);
// True when the screen's entry is 1.
bool IsOpen(Screen screen);
// True when the entry is not 0 (loaded, shown or hidden).
bool IsScreenLoaded(Screen screen);
void SetOpen(Screen screen, ScreenState state);
// The three values by name: open; not loaded; hidden (loaded, and built
// afresh by the opener when it is shown again).
inline void MarkOpen(Screen screen) { SetOpen(screen, ScreenState::Open); }
inline void MarkUnloaded(Screen screen) { SetOpen(screen, ScreenState::Unloaded); }
inline void MarkHidden(Screen screen) { SetOpen(screen, ScreenState::Hidden); }

// Asks the chart to redraw at its next timed check when it is open.
void RequestChartRedraw();

}  // namespace vk
