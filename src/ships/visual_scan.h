// What the visual scan window shows of one ship: its texts, heading and
// picture worked out from the records, the next ship at the same point, and
// how the external ship viewer is started for the hull shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/contacts.h"
#include "store/race_tables.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// Heading in whole degrees (0 towards positive Y, 90 towards positive X,
// clockwise) of a ship whose waypoint lies (dx, dy) away; nothing when it
// stands still.
std::optional<int> HeadingFromWaypoint(int dx, int dy);

// The heading gauge's value for a known heading: a quarter turn on, within 0..359.
int HeadingGaugeValue(int heading);

// The picture number of a hull: its table entry, but 152 and 153 for hulls
// 104 and 105.
int ScanPictureNumber(int hull, int tablePicture);

enum class ScanKind {
    Own,                // from the ship's record
    Foreign,            // from its contact
    OwnWithoutRecord,   // an own ship the ship file does not hold: texts stay
    ForeignWithoutContact,  // nothing to show: the window closes
};

struct ScannedShipView {
    ScanKind kind = ScanKind::Own;
    std::int16_t hull = 0;          // ScannedHull
    std::int16_t x = 0, y = 0;      // where it stands
    std::string idNumber;           // lblIDnum
    std::string hullName;           // lblID
    std::string race;               // lblRace
    std::string mass;               // lblMass
    std::string name;               // lblName
    std::string warp;               // lblWarp
    std::string xText, yText;       // lblX, lblY
    std::string heading;            // lblHeading
    std::optional<int> gauge;       // gagHeading's value; nothing = hidden
    int pictureNumber = 0;
};

struct ScanSources {
    const ShipTable& ships;
    const ContactTable& contacts;
    const SpecTables& specs;
    std::int16_t player = 0;
    // The own record of a ship (read into the second work buffer).
    std::function<std::optional<ShipRecord>(std::int16_t id)> readOwnShip;
    std::function<std::string(std::int16_t race)> fullRaceName;
};

// The view of ship `id` (1..999).
ScannedShipView DescribeScannedShip(std::int16_t id, const ScanSources& sources);

// Ships with an owner standing exactly at (x, y) among ids 1..shipCount.
int CountKnownShipsAt(const ShipTable& ships, std::int16_t shipCount, std::int16_t x, std::int16_t y);

// The next id after `from` (999 wraps to 1) of a ship with an owner at the
// same point as `from`; `from` itself when it stands alone there, 0 when
// none is found.
std::int16_t NextShipAtPoint(const ShipTable& ships, std::int16_t from);

// How to start the external ship viewer: the program and its arguments.
struct ViewerLaunch {
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

// The viewer beside the client in the program folder ("qship.exe", or
// "qship" on systems without file extensions, letter case ignored), only
// when it is a regular, executable file and the hull lies in 1..105; its one
// argument is the hull number.
std::optional<ViewerLaunch> ShipViewerLaunch(const std::filesystem::path& programFolder, int hull);

}  // namespace vk
