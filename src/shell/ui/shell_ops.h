// What other windows may ask of the shell's windows: the race window's
// summary and the hub's Home key, the common dialogs (each returns its
// answer), the warning window, the colour palette and the map options, and
// the click on a planet or starbase scan map.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::shell {

// Fills the race window after a race load: the race's full name and
// pictures, the counts of messages and combat recordings, the score board,
// and the screen buttons of the race window and the tool bar as the race's
// data allows.
void ShowRaceSummary();
// Home: the race window and the tool bar come forward when they are visible.
void BringRaceWindowsForward();
// A delayed picture was announced: the race window's timer ticks (every
// GraphicsServerSpeed milliseconds) until no picture of an open window waits;
// idle, it sleeps. A timer already running keeps its rhythm.
void StartPictureTimer();
// The race window's command-line handler: takes the line a companion program
// put into the race window's link box, empties the box and runs the command.
void ProcessPastedCommand();

// The number dialog ("Enter Data"), opening on `shown`, selected so that
// typing replaces it: the number typed (or shown, when Enter or Escape comes
// first), held within -32000..32000; nothing when it was closed without an
// answer.
std::optional<std::int16_t> AskNumber(std::string_view prompt, std::int16_t shown = 0);
// The text dialog: the text typed (at most maxLength characters typed, 0 =
// any); nothing when it was cancelled or closed. Texts are single-byte.
std::optional<std::string> AskText(std::string_view prompt, std::string_view shown, int maxLength);
// The new-password dialog.
enum class PasswordChange { Unchanged = 0, Changed = 1, Removed = 2 };
PasswordChange AskNewPassword();
// The warning window, modal, with a text to read.
void ShowWarningWindow(const std::string& text);

// The colour palette, opened for the map options or the chart panel; a
// picked colour goes to the window it was opened for.
enum class PaletteFor { MapOptions, ChartPanel };
void ShowColourPalette(PaletteFor target);
// The map options window.
void ShowMapOptions();

// The one way windows follow an order: called after every order, in
// whichever window it was given. Every open window that shows an object
// shows it again as a fresh opening on it would (platform::Form::ShowAgain),
// each text box keeping the text the player typed there and has not
// entered. Showing gives no order: a call made meanwhile adds nothing.
void FollowOrder();

// A press on the planet screen's (kind 1) or the starbase screen's (any
// other kind) scan map: x and y come in as the press in the map's pixels and
// go out as the map point; kind goes out as 1 when a ship of the race or a
// contact stands there. Redraws the open scan maps and sets their
// visual-scan buttons.
void HandleScanMapClick(float& x, float& y, std::int16_t left, std::int16_t right, std::int16_t& kind);

}  // namespace vk::shell
