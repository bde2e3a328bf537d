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

// Values of a ScreenOpenFlags entry. Tests for "open" compare with kScreenOpen.
inline constexpr std::int16_t kScreenOpen = 1;
inline constexpr std::int16_t kScreenNotLoaded = 0;
inline constexpr std::int16_t kScreenHidden = -1;
inline constexpr int kScreenOpenFlagCount = 27;  // indexes 0..26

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
    // The palette's "Close after pick", kept while the program runs.
    std::int16_t ClosePaletteAfterPick = 0;
};

// The one shell state of the program.
ShellState& Shell();

// True when the window of ScreenOpenFlags entry `flag` is open (1).
inline bool IsScreenOpen(int flag) { return Shell().ScreenOpenFlags[static_cast<std::size_t>(flag)] == kScreenOpen; }

// ScreenOpenFlags entries the options windows and the exit sequence use.
inline constexpr int kChartOpenFlag = 7;
inline constexpr int kMapOptionsOpenFlag = 25;
inline constexpr int kPaletteOpenFlag = 26;

}  // namespace vk
