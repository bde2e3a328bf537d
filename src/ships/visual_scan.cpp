/*
 * Turns the stored data on one ship into the texts and numbers the scan window shows. The owner in
 * the ship table decides the source: the player's own ships come from their record, others from
 * their contact. Both paths share FillCommon and then set name, mass and heading themselves,
 * because those differ by source. Separate functions search the ship table for ships at one point
 * and look for the external viewer. Nothing is kept between calls.
 */
#include "ships/visual_scan.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "ships/ship_display.h"
#include "store/bytes.h"
#include "store/config.h"
#include "store/files.h"

namespace vk {

namespace {

constexpr double kDegreesPerRadian = 57.296;
constexpr int kHullWithPicture152 = 104;
constexpr int kHullWithPicture153 = 105;

// Foreign ships pass true, so a mass of 0 or less reads as unknown; own ships pass false and show
// the number even when it is 0.
std::string MassText(std::int64_t mass, bool unknownBelowOne) {
    if (unknownBelowOne && mass < 1) return "MASS: ?";
    return "MASS:" + FormatThousands(mass) + " kt";
}

// Text and gauge are set as a pair, so no gauge value is left standing beside "UNKNOWN".
void FillHeading(ScannedShipView& view, std::optional<int> heading) {
    if (!heading) {
        view.heading = "Heading: UNKNOWN";
        view.gauge.reset();
        return;
    }
    view.heading = "Heading:" + StrForm(*heading);
    view.gauge = HeadingGaugeValue(*heading);
}

void FillCommon(ScannedShipView& view, std::int16_t id, std::int16_t owner, std::int16_t hull, std::int16_t warp,
                std::int16_t x, std::int16_t y, const ScanSources& sources) {
    const HullSpec& spec = HullSpecOf(sources.specs, hull);
    view.hull = hull;
    view.x = x;
    view.y = y;
    view.idNumber = "ID:" + StrForm(id);
    view.hullName = spec.Name;
    view.race = sources.fullRaceName ? sources.fullRaceName(owner) : std::string();
    view.warp = "Warp:" + StrForm(warp);
    view.xText = "X:" + FormatThousands(static_cast<std::int64_t>(x));
    view.yText = "Y:" + FormatThousands(static_cast<std::int64_t>(y));
    view.pictureNumber = ScanPictureNumber(hull, spec.PictureNumber);
}

}  // namespace

std::optional<int> HeadingFromWaypoint(int dx, int dy) {
    if (dx == 0 && dy == 0) return std::nullopt;
    // The angle is measured from the X axis, with 90 set directly when dx is 0 to avoid a division
    // by zero. The quadrant then turns it into a heading: (-10, 10) gives a = 45 and 270 + 45 =
    // 315; (0, -5) gives 90 + 90 = 180.
    const double a = std::abs(dx) >= 1
                         ? std::atan(static_cast<double>(std::abs(dy)) / std::abs(dx)) * kDegreesPerRadian
                         : 90.0;
    double heading = 0;
    if (dx >= 0) heading = dy >= 0 ? 90 - a : 90 + a;
    else heading = dy >= 0 ? 270 + a : 270 - a;
    // A course just short of a full turn rounds to 360, not 0: (-1, 1000) gives about 359.94.
    // HeadingGaugeValue maps both 0 and 360 to 90.
    return static_cast<int>(std::nearbyint(heading));
}

int HeadingGaugeValue(int heading) {
    const int value = heading + 90;
    return value > 359 ? value - 360 : value;
}

int ScanPictureNumber(int hull, int tablePicture) {
    if (hull == kHullWithPicture152) return 152;
    if (hull == kHullWithPicture153) return 153;
    return tablePicture;
}

ScannedShipView DescribeScannedShip(std::int16_t id, const ScanSources& sources) {
    ScannedShipView view;
    const ShipEntry& entry = ShipEntryOf(sources.ships, id);
    // A foreign ship without a contact returns with only its kind set, so the caller must look at
    // kind before using the other fields.
    if (entry.Owner != sources.player) {
        const TargetRecord* contact = FindContact(sources.contacts, id);
        if (!contact) {
            view.kind = ScanKind::ForeignWithoutContact;
            return view;
        }
        view.kind = ScanKind::Foreign;
        FillCommon(view, id, contact->Owner, contact->Hull, contact->Warp, contact->X, contact->Y, sources);
        view.name = contact->Name;
        // The mass is taken from the ship table, although the other values of a foreign ship come
        // from its contact.
        view.mass = MassText(entry.Mass, true);
        FillHeading(view, contact->Heading < 0 ? std::nullopt : std::optional<int>(contact->Heading));
        return view;
    }
    // The reader is called only for a positive RecordIndex. When no record results, the position
    // from the ship table is still filled in.
    const std::optional<ShipRecord> ship =
        entry.RecordIndex > 0 && sources.readOwnShip ? sources.readOwnShip(id) : std::nullopt;
    if (!ship) {
        view.kind = ScanKind::OwnWithoutRecord;
        view.x = entry.X;
        view.y = entry.Y;
        return view;
    }
    view.kind = ScanKind::Own;
    FillCommon(view, id, ship->Owner, ship->Hull, ship->Warp, ship->X, ship->Y, sources);
    view.name = ship->Name;
    view.mass = MassText(entry.Mass, false);
    FillHeading(view, HeadingFromWaypoint(ship->WaypointDx, ship->WaypointDy));
    return view;
}

int CountKnownShipsAt(const ShipTable& ships, std::int16_t shipCount, std::int16_t x, std::int16_t y) {
    int count = 0;
    for (int id = 1; id <= shipCount && id <= kMaxShipId; ++id) {
        const ShipEntry& e = ships[static_cast<std::size_t>(id)];
        if (e.Owner >= 1 && e.X == x && e.Y == y) ++count;
    }
    return count;
}

std::int16_t NextShipAtPoint(const ShipTable& ships, std::int16_t from) {
    const ShipEntry& origin = ShipEntryOf(ships, from);
    int id = from;
    // The walk takes kMaxShipId steps, so the last one lands on the starting ship itself: from 998
    // it visits 999, 1, 2 and so on to 998. A lone ship with an owner thus finds itself.
    for (int step = 0; step < kMaxShipId; ++step) {
        id = id >= kMaxShipId ? 1 : id + 1;
        const ShipEntry& e = ships[static_cast<std::size_t>(id)];
        if (e.Owner >= 1 && e.X == origin.X && e.Y == origin.Y) return static_cast<std::int16_t>(id);
    }
    return 0;
}

std::optional<ViewerLaunch> ShipViewerLaunch(const std::filesystem::path& programFolder, int hull) {
    if (hull < 1 || hull > kHullCount || programFolder.empty()) return std::nullopt;
    for (const char* name : {"qship.exe", "qship"}) {
        if (!FileExistsNoCase(programFolder, name)) continue;
        const fs::path path = ResolveFile(programFolder, name);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) continue;
        const fs::perms perms = fs::status(path, error).permissions();
        const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        // The error must be tested as well: a failed status call reports unknown permissions,
        // whose bits would pass the execute test.
        if (error || (perms & exec) == fs::perms::none) continue;
        return ViewerLaunch{path, {std::to_string(hull)}};
    }
    return std::nullopt;
}

}  // namespace vk
