// The state and rules behind the screen openers, without windows: the
// delayed picture protocol of the windows that show a picture of the current
// object, the click state of the planet and starbase scan maps, and the test
// for a ship at the clicked point.
#pragma once

#include <cstdint>
#include <string>

#include "store/contacts.h"
#include "store/race_tables.h"

namespace vk {

// --- delayed pictures ---------------------------------------------------------------

// Actions of a picture loader: announce a path, one timer tick, forget the shown picture.
inline constexpr std::int16_t kPictureAnnounce = 1;
inline constexpr std::int16_t kPictureTick = 2;
inline constexpr std::int16_t kPictureReset = 3;
inline constexpr const char* kTickPath = "X";  // the path a tick passes

// The tick on which a loader loads its announced picture.
inline constexpr int kStructuresLoadTick = 3;
inline constexpr int kScreenLoadTick = 4;  // ship and planet screens

struct DelayedPicture {
    std::string shownPath;    // path of the picture in the window, "" after a reset
    std::string pendingPath;  // path announced by the last announce
    std::int16_t pending = 0; // 1 from an announce with a new path until the picture is loaded
    std::int16_t ticks = 0;   // ticks counted since that announce
};

// What the window does after one step of the protocol.
enum class PictureStep {
    Nothing,
    ShowAgain,  // the announced picture is already shown: make it visible and repaint
    Hide,       // a new picture is on its way: hide the old one
    Load,       // load shownPath (when the file exists) and make it visible
};

// One loader call (path, action). Nothing at all while the no-bitmaps option
// is on. Announcing the picture already shown shows it at once and drops a
// load still waiting.
PictureStep AdvancePicture(DelayedPicture& state, const std::string& path, std::int16_t action, int loadTick,
                           bool noBitmaps);

// --- scan-map clicks ------------------------------------------------------------------

inline constexpr std::int16_t kScanLeftClick = 1;
inline constexpr std::int16_t kScanRightClick = 2;

struct ScanClickState {
    std::int16_t ScanClickMode = 0;  // 1 after a left click, 2 after a right click
    std::int32_t ScanPointDx = 0;    // offset of the clicked point from the current planet, light years
    std::int32_t ScanPointDy = 0;    // grows upwards
};

// Stores a click at (x, y) of a scan map whose inner size is width x height
// pixels; a right click wins when both buttons are pressed, and with neither
// the stored click stays.
void RecordScanClick(ScanClickState& state, double x, double y, int left, int right, int width, int height);

// True when a ship of the loaded race, or a ship of another race that one of
// the contacts bears, stands exactly at (x, y).
bool ShipSeenAt(const RaceTables& tables, const ContactTable& contacts, int race, std::int32_t x, std::int32_t y);

// --- the openers' program-wide state ------------------------------------------------

struct OpenerState {
    DelayedPicture structures;  // the structures window's picture
    ScanClickState scan;
};

OpenerState& Openers();

}  // namespace vk
