// Command lines handed in by companion programs (through the race window's
// link box): "ORM" shows the text, "NOT" rebuilds the planet note index,
// "BOO" goes back to the race list, and "SS1" rewrites the orders of one of
// the race's own ships from a fixed-column line. Every field of a ship line
// is checked before anything changes; a line that fails changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The "SS1" line: columns 4-8 waypoint X offset, 9-13 Y offset, 14-16 ship
// id, 17-19 mission, 20-22 intercept target, 23-25 tow target, 26-28 warp,
// 29-31 primary enemy (each read by ParseShortField), 32-34 friendly code,
// 35-54 name (a shorter line pads the name with blanks; text past column 54
// is not read).
struct ShipLine {
    std::int16_t waypointDx = 0;
    std::int16_t waypointDy = 0;
    std::int16_t shipId = 0;
    std::int16_t mission = 0;
    std::int16_t interceptTarget = 0;
    std::int16_t towTarget = 0;
    std::int16_t warp = 0;
    std::int16_t primaryEnemy = 0;
    std::string friendlyCode;  // 3 characters
    std::string name;          // 20 characters
    bool operator==(const ShipLine&) const = default;
};

inline constexpr std::size_t kShipLineMinimum = 34;  // through the friendly code
inline constexpr std::size_t kShipLineLength = 54;

// A number field: its text without the blanks around it read as a decimal
// number (a sign, a point with a fraction and an exponent allowed: "-7",
// "+2", "12.5", ".5", "1e3") and rounded to the nearest whole number, a half
// to the even neighbour ("2.5" gives 2, "3.5" gives 4, "-0.5" gives 0). A
// field whose text is no such number holds no number and gives 0 (blank,
// "abc", "1 2", "--1", "0x10"). Nothing when the rounded value does not fit
// in 16 bits ("32767.5", "1e5").
std::optional<std::int16_t> ParseShortField(std::string_view field);
// The fields of an "SS1" line; nothing when the line is too short, a number
// field's value does not fit in 16 bits, or the code or name holds a control
// character.
std::optional<ShipLine> ParseShipLine(std::string_view line);

// What the commands need of the windows; the defaults do nothing.
class PastedCommandView {
public:
    virtual ~PastedCommandView() = default;
    virtual void showText(const std::string& text) {}   // "ORM": a message box
    virtual void pressBack() {}                          // "BOO": the race window's Back
    virtual void closeShipOrderWindows() {}              // waypoint and task windows, flags cleared
    virtual void refreshShipWindows() {}                 // ship, chart, scan and fleet windows for WorkShip
};

enum class PastedResult {
    Nothing,    // empty text or no command
    Shown,      // "ORM"
    NotesIndexed,
    Back,
    ShipChanged,
    Rejected,   // an "SS1" line that failed its checks: nothing changed
};

// Runs one command line (single-byte text) on the loaded race.
PastedResult RunPastedCommand(const std::string& text, PastedCommandView& view);

}  // namespace vk
