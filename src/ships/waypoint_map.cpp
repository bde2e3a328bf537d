/*
 * Draws the map around a ship's waypoints and, when a lock asks for it, first moves a waypoint
 * onto the nearest planet or ship. UpdateWaypointInfo handles the main waypoint and sets the map
 * centre in the shared window state, while ShowWaypointMap handles one automatic waypoint and
 * draws around the centre it finds there. Both snap before they draw a figure, because the lines,
 * crosses and label texts are read back from the stored waypoints. All positions pass through
 * MapPixel, so the figures share one centre. The results return as label texts and colours, and no
 * window is touched here.
 */
#include "ships/waypoint_map.h"

#include <cmath>
#include <cstdlib>

#include "shell/shell_state.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "store/console_colors.h"

namespace vk {
namespace {

// The middle pixel of the 401-pixel square in both directions, leaving 200 pixels on each side of
// it.
constexpr int kCentre = 200;
// The largest radius a marker may keep; DrawMarkers cuts larger ones down to it.
constexpr int kMaxMarkerRadius = 3000;

// Figures in console colours on the chart's canvas.
class MapPen {
public:
    explicit MapPen(ChartCanvas& canvas) : c_(canvas) {}
    void clear() { c_.Clear(); }
    void line(int x1, int y1, int x2, int y2, int colour) { c_.Line(x1, y1, x2, y2, ChartColor::Console(colour)); }
    void box(int x1, int y1, int x2, int y2, int colour) {
        c_.SetDrawColor(ChartColor::Console(colour));
        c_.Rectangle(x1, y1, x2, y2);
    }
    // The fill style goes back to transparent after each circle because box() sets only the draw
    // colour: a style left over from a filled circle would otherwise carry into the next
    // rectangle.
    void circle(int x, int y, int radius, int colour, ChartFill fill = ChartFill::Transparent, int fillColour = 0) {
        c_.SetFillStyle(fill);
        c_.SetFillColor(ChartColor::Console(fillColour));
        c_.SetDrawColor(ChartColor::Console(colour));
        c_.Circle(x, y, radius);
        c_.SetFillStyle(ChartFill::Transparent);
    }
    void pixel(int x, int y, int colour) { c_.Pixel(x, y, ChartColor::Console(colour)); }

private:
    ChartCanvas& c_;
};

// How the two views differ in drawing planets and ships.
enum class MapStyle { Main, Auto };


// An id that is no ship number gives entry 0, so the index stays inside the table. The reference
// is writable, and a caller that stores through it has to check the id first, as
// CopyOffsetsToShipTable does.
ShipEntry& ShipEntryOf(std::int16_t id) {
    return CurrentRaceTables().ships[static_cast<std::size_t>(IsShipId(id) ? id : 0)];
}

// One preference decides the fill of both minefields and ion storms.
ChartFill MineFill() {
    return CurrentPreferences().FillMinefieldsOption != 0 ? ChartFill::CrossHatch : ChartFill::Transparent;
}

// A circle of radius r around (x, y) reaches into the visible square.
bool Reaches(int x, int y, int r, MapPoint c) {
    // Compares the circle's bounding box with the square 199 light years around c, so a circle
    // near a corner may pass without touching it. With c.x = 1000 and r = 50, a circle at x = 760
    // passes in x because 810 is greater than 801, and one at x = 750 fails because 800 is not.
    return x + r > c.x - 199 && x - r < c.x + 199 && y + r > c.y - 199 && y - r < c.y + 199;
}

void DrawMinefields(MapPen& canvas, MapPoint centre) {
    const auto& objects = CurrentMapObjects();
    // Entries count from 1, and the loop stops at the table's size even when the stored count is
    // larger.
    for (int m = 1; m <= objects.minefieldCount && m <= kMaxMinefields; ++m) {
        const auto& field = objects.minefields[static_cast<std::size_t>(m)];
        if (field.Radius <= 0 || field.Owner <= 0 || !Reaches(field.X, field.Y, field.Radius, centre)) continue;
        // Owner 12 is tested before the player, so its fields keep their own colour whoever is
        // playing.
        const int colour = field.Owner == 12 ? kLightMagenta : field.Owner == CurrentPlayer() ? kLightGreen : kLightRed;
        const MapPoint at = MapPixel({field.X, field.Y}, centre);
        canvas.circle(at.x, at.y, field.Radius, colour, MineFill(), colour);
    }
}

void DrawStorms(MapPen& canvas, MapPoint centre) {
    const auto& objects = CurrentMapObjects();
    for (int s = 1; s <= objects.ionStormCount && s <= kMaxIonStorms; ++s) {
        const auto& storm = objects.ionStorms[static_cast<std::size_t>(s)];
        if (storm.Voltage <= 0 || !Reaches(storm.X, storm.Y, storm.Radius, centre)) continue;
        const MapPoint at = MapPixel({storm.X, storm.Y}, centre);
        canvas.circle(at.x, at.y, storm.Radius, kBrown, MineFill(), kBrown);
        // A second circle one pixel wider makes the storm's rim thicker than a minefield's.
        canvas.circle(at.x, at.y, storm.Radius + 1, kBrown, MineFill(), kBrown);
        // The movement is added in x but subtracted in y, because universe y grows upwards and
        // pixel y downwards.
        canvas.line(at.x, at.y, at.x + storm.MoveDx, at.y - storm.MoveDy, kYellow);
    }
}

void DrawMarkers(MapPen& canvas, MapPoint centre) {
    // The objects are taken writable because an oversized radius is corrected in the stored
    // record, not just for this drawing.
    auto& objects = CurrentMapObjects();
    for (int u = 1; u <= objects.ufoCount && u < static_cast<int>(objects.ufos.size()); ++u) {
        auto& entry = objects.ufos[static_cast<std::size_t>(u)];
        UfoRecord& marker = entry.record;
        // Only the marker's own point counts here, unlike the Reaches test: a marker whose point
        // lies 199 or more light years off in x or y is left out, even when its circle would reach
        // into the map.
        if (marker.Colour <= 0 || marker.X <= centre.x - 199 || marker.X >= centre.x + 199 ||
            marker.Y <= centre.y - 199 || marker.Y >= centre.y + 199)
            continue;
        // Colours above 15 lie outside the console colours used here and become white.
        const int c = marker.Colour > 15 ? kWhite : marker.Colour;
        const MapPoint p = MapPixel({marker.X, marker.Y}, centre);
        canvas.line(p.x - 3, p.y, p.x + 3, p.y, c);
        canvas.line(p.x, p.y - 3, p.x, p.y + 3, c);
        canvas.line(p.x - 3, p.y + 3, p.x + 3, p.y - 3, c);
        canvas.line(p.x + 3, p.y + 3, p.x - 3, p.y - 3, c);
        canvas.box(p.x - 3, p.y - 3, p.x + 3, p.y + 3, c);
        canvas.line(p.x, p.y, p.x + entry.MoveDx, p.y - entry.MoveDy, kLightRed);
        if (marker.Radius > kMaxMarkerRadius) marker.Radius = kMaxMarkerRadius;
        if (marker.Radius > 4) canvas.circle(p.x, p.y, marker.Radius, c);
    }
}

// A planet with a colour of 1 to 15 in the player's colour table is a filled disc; any other is
// two white pixels. The automatic view puts those pixels on top of the disc as well. Rings for the
// player's own planets and bases come last, so that the disc does not cover them.
void DrawPlanets(MapPen& canvas, MapPoint centre, MapStyle style) {
    const auto& planets = CurrentRaceTables().planets;
    const auto& colours = CurrentRaceColors().PlanetColors;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const auto& planet = planets[static_cast<std::size_t>(id)];
        if (std::abs(planet.X - centre.x) >= 200 || std::abs(planet.Y - centre.y) >= 200) continue;
        const MapPoint p = MapPixel({planet.X, planet.Y}, centre);
        const int colour = colours[static_cast<std::size_t>(id)];
        const bool marked = colour >= 1 && colour <= 15;
        if (marked) canvas.circle(p.x, p.y, 4, colour, ChartFill::Solid, colour);
        if (!marked || style == MapStyle::Auto) {
            canvas.pixel(p.x, p.y, kWhite);
            canvas.pixel(p.x, p.y + 1, kWhite);
        }
        if (planet.Owner == CurrentPlayer()) {
            canvas.circle(p.x, p.y, 4, kLightBlue);
            if (planet.BaseRecordIndex > 0) canvas.circle(p.x, p.y, 6, kLightCyan);
        }
    }
}

// The ships around the centre; the automatic view also marks the current
// ship with its main waypoint, whose pixel it returns.
std::optional<MapPoint> DrawShips(MapPen& canvas, MapPoint centre, MapStyle style) {
    const auto& tables = CurrentRaceTables();
    const auto& records = CurrentRecords();
    std::optional<MapPoint> mainPixel;
    for (int id = 1; id <= tables.shipCount && id <= kMaxShipId; ++id) {
        const auto& ship = tables.ships[static_cast<std::size_t>(id)];
        const MapPoint p = MapPixel({ship.X, ship.Y}, centre);
        // This stands before the owner and distance test below, so the current ship's waypoint
        // pixel is found even when the ship itself lies off the map. The chain of automatic
        // waypoints starts from that pixel.
        if (style == MapStyle::Auto && id == records.CurrentShipId) {
            const MapPoint w{p.x + records.WorkShip.WaypointDx, p.y - records.WorkShip.WaypointDy};
            canvas.circle(p.x, p.y, 6, kYellow);
            canvas.circle(p.x, p.y, 7, kYellow);
            canvas.line(p.x, p.y, w.x, w.y, kYellow);
            canvas.circle(w.x, w.y, 4, kYellow);
            mainPixel = w;
        }
        // The limit is inclusive here: a ship exactly 200 light years away is still drawn on the
        // edge, where a planet at that distance is not.
        if (ship.Owner == 0 || std::abs(ship.X - centre.x) > 200 || std::abs(ship.Y - centre.y) > 200) continue;
        const bool own = ship.Owner == CurrentPlayer();
        int colour = own ? kLightGreen : kLightRed;
        // The automatic view colours ships by race. Owners from 12 up are kept away from the race
        // colour table and get light red.
        if (style == MapStyle::Auto)
            colour = ship.Owner < 12 ? CurrentRaceColors().RaceColorTable[static_cast<std::size_t>(ship.Owner)] : kLightRed;
        // Mark 1 gives a large ring for any owner, while mark 2 gives a small ring only for the
        // player's own ships. A foreign ship with mark 2 falls through to the two plain pixels.
        if (ship.AtPlanetMark == 1) {
            canvas.circle(p.x, p.y, 7, style == MapStyle::Main ? kLightRed : colour);
        } else if (own && ship.AtPlanetMark == 2) {
            canvas.circle(p.x, p.y, 5, style == MapStyle::Main ? kLightGreen : colour);
        } else {
            canvas.pixel(p.x, p.y, colour);
            canvas.pixel(p.x + 1, p.y, colour);
        }
    }
    // Empty in the main view, and also when the current ship's number is not among those walked.
    return mainPixel;
}

void DrawCross(MapPen& canvas, MapPoint q, int colour) {
    canvas.line(q.x, q.y - 10, q.x, q.y + 10, colour);
    canvas.line(q.x - 10, q.y, q.x + 10, q.y, colour);
}

// The route through the automatic waypoints that are on, from `start`.
// Returns the leg of slot `shown` in light years when it is on.
std::optional<std::int64_t> DrawAutoChain(MapPen& canvas, MapPoint centre, MapPoint start, int shown,
                                          WaypointMapLabels& labels) {
    const auto& record = CurrentNotesAuto().WorkShipAuto;
    MapPoint previous = start;
    std::optional<std::int64_t> leg;
    // Every slot gets a cross and a caption colour, but only slots that are on join the route.
    // With slots 1 and 3 on and 2 off, the line runs from the start to 1 and from there straight
    // to 3, and the leg of slot 3 is measured from slot 1.
    for (int k = 1; k <= kAutoWaypoints; ++k) {
        const MapPoint q = MapPixel(ShownAutoPoint(record, k), centre);
        const bool on = record.On[AutoSlot(k)] == 1;
        DrawCross(canvas, q, on ? kLightGreen : kLightRed);
        labels.autoCaptionColour[static_cast<std::size_t>(k)] = on ? kLightGreen : kLightRed;
        if (!on) continue;
        canvas.line(previous.x, previous.y, q.x, q.y, kLightGreen);
        if (k == shown) {
            // Pixels can stand for light years because the map's scale is one to one. The length
            // is rounded down: a leg of 10 by 10 measures 14.14 and gives 14.
            const double lx = q.x - previous.x, ly = q.y - previous.y;
            leg = static_cast<std::int64_t>(std::floor(std::sqrt(lx * lx + ly * ly)));
        }
        previous = q;
    }
    return leg;
}

MapPoint ShipPoint() {
    const auto& ship = CurrentRecords().WorkShip;
    return {ship.X, ship.Y};
}

// The star chart is asked to redraw only while its waypoint switch is on, since otherwise a moved
// waypoint changes nothing there.
void RequestWaypointRedraw() {
    if ((CurrentPreferences().ChartPanelSwitches & kChkWayPoint) != 0) RequestChartRedraw();
}

// The name of an own ship comes from its full record, which is read into the second work ship and
// replaces what that held. A foreign ship takes the name of its contact, or its race's name when
// there is no contact. The mass comes from the ship table in both cases.
std::string ShipLabel(std::int16_t id) {
    const auto& entry = ShipEntryOf(id);
    if (entry.Owner == CurrentPlayer()) {
        ReadShip2(CurrentRecords(), entry.RecordIndex);
        return ShipAtWaypointText(CurrentRecords().WorkShip2.Name, id, entry.Mass, true);
    }
    const TargetRecord* contact = FindContact(CurrentContacts(), id);
    const std::string name = contact ? contact->Name : RaceName(entry.Owner, 1);
    return ShipAtWaypointText(name, id, entry.Mass, false);
}

// The planet or ship that the lock would put an automatic waypoint onto.
struct AutoSnap {
    MapPoint at;
    std::string name;
};
// The waypoint serves as both search centre and target, so the search follows the waypoint,
// wherever the ship is. Nothing comes back for the lock None or when no candidate is near enough.
std::optional<AutoSnap> NearestAutoSnap(WaypointLock lock, MapPoint waypoint) {
    const auto& tables = CurrentRaceTables();
    if (lock == WaypointLock::Planet) {
        const std::int16_t p = NearestPlanet(tables.planets, waypoint, waypoint);
        if (p == 0) return std::nullopt;
        const auto& planet = tables.planets[static_cast<std::size_t>(p)];
        return AutoSnap{{planet.X, planet.Y}, PlanetAtWaypointText(GetPlanetName(p), p)};
    }
    if (lock == WaypointLock::Ship) {
        const std::int16_t s =
            NearestShip(tables.ships, tables.shipCount, tables.planets, CurrentPlayer(), waypoint, waypoint, false);
        if (s == 0) return std::nullopt;
        const auto& entry = ShipEntryOf(s);
        return AutoSnap{{entry.X, entry.Y}, ShipLabel(s)};
    }
    return std::nullopt;
}

}  // namespace

// One state for the whole program, made on the first call. The map centre thus lasts from one
// drawing to the next.
WaypointWindowState& CurrentWaypointState() {
    static WaypointWindowState state;
    return state;
}

// Turns y over as well as shifting the origin. Around the centre (1000, 1000) the point (1010,
// 1020) lands on pixel (210, 180), up and to the right of the middle. MapUniverse is the exact
// inverse, so the two have to change together.
MapPoint MapPixel(MapPoint universe, MapPoint centre) {
    return {universe.x - centre.x + kCentre, centre.y - universe.y + kCentre};
}

MapPoint MapUniverse(MapPoint pixel, MapPoint centre) {
    return {pixel.x - kCentre + centre.x, kCentre - pixel.y + centre.y};
}

MapPoint MainWaypoint() {
    const auto& ship = CurrentRecords().WorkShip;
    return {ship.X + ship.WaypointDx, ship.Y + ship.WaypointDy};
}

void CopyOffsetsToShipTable() {
    const auto& records = CurrentRecords();
    // Without this return the offsets would be written into entry 0, which ShipEntryOf gives for a
    // bad id.
    if (!IsShipId(records.CurrentShipId)) return;
    auto& entry = ShipEntryOf(records.CurrentShipId);
    entry.WaypointDx = records.WorkShip.WaypointDx;
    entry.WaypointDy = records.WorkShip.WaypointDy;
}

// Limits the offsets only to what 16 bits hold, so that the cast cannot wrap; the waypoint offset
// limit of 250 is not applied here. The ship table is updated in the same call to keep both copies
// equal.
void SetMainWaypointOffset(std::int32_t dx, std::int32_t dy) {
    auto& ship = CurrentRecords().WorkShip;
    ship.WaypointDx = static_cast<std::int16_t>(std::clamp<std::int32_t>(dx, INT16_MIN, INT16_MAX));
    ship.WaypointDy = static_cast<std::int16_t>(std::clamp<std::int32_t>(dy, INT16_MIN, INT16_MAX));
    CopyOffsetsToShipTable();
}

WaypointMapLabels UpdateWaypointInfo(std::int16_t mode, WaypointLock lock, bool mainView, ChartCanvas& chartCanvas) {
    MapPen canvas(chartCanvas);
    WaypointMapLabels labels;
    const auto& tables = CurrentRaceTables();
    const MapPoint ship = ShipPoint();
    if (mode == 0 && lock == WaypointLock::Planet) {
        // The search box lies around the ship while the distance is measured from the waypoint, so
        // a snapped offset stays within 200 in x and y. When nothing is found, the waypoint keeps
        // its place and no name is set.
        if (const std::int16_t p = NearestPlanet(tables.planets, ship, MainWaypoint())) {
            const auto& planet = tables.planets[static_cast<std::size_t>(p)];
            SetMainWaypointOffset(planet.X - ship.x, planet.Y - ship.y);
            labels.objectName = PlanetAtWaypointText(GetPlanetName(p), p);
            RequestWaypointRedraw();
        }
    }
    if (mode == 0 && lock == WaypointLock::Ship) {
        if (const std::int16_t s = NearestShip(tables.ships, tables.shipCount, tables.planets, CurrentPlayer(), ship,
                                               MainWaypoint(), true)) {
            const auto& entry = ShipEntryOf(s);
            SetMainWaypointOffset(entry.X - ship.x, entry.Y - ship.y);
            labels.objectName = ShipLabel(s);
            RequestWaypointRedraw();
        }
    }

    canvas.clear();
    auto& state = CurrentWaypointState();
    const auto& work = CurrentRecords().WorkShip;
    if (mainView) {
        // The main view is centred on the ship, so the ship is always the middle pixel and the
        // offsets can be drawn without MapPixel.
        canvas.line(kCentre, kCentre, kCentre + work.WaypointDx, kCentre - work.WaypointDy, kYellow);
        canvas.circle(kCentre + work.WaypointDx, kCentre - work.WaypointDy, 3, kYellow);
        canvas.line(kCentre, 195, kCentre, 205, kYellow);
        canvas.line(195, kCentre, 205, kCentre, kYellow);
        state.WaypointMapCenterX = static_cast<std::int16_t>(ship.x);
        state.WaypointMapCenterY = static_cast<std::int16_t>(ship.y);
    } else {
        const auto& record = CurrentNotesAuto().WorkShipAuto;
        // Counting down lets the lowest slot with an x above 0 win, because each hit overwrites
        // the one before. With slots 2 and 5 set, the map ends up on slot 2.
        for (int k = kAutoWaypoints; k >= 1; --k) {
            const std::size_t i = AutoSlot(k);
            if (record.X[i] > 0) {
                state.WaypointMapCenterX = record.X[i];
                state.WaypointMapCenterY = record.Y[i];
            }
        }
        // An x of 0 means that no centre was ever chosen, and the ship's position is used. A
        // centre from an earlier drawing is kept when no slot is set.
        if (state.WaypointMapCenterX == 0) {
            state.WaypointMapCenterX = static_cast<std::int16_t>(ship.x);
            state.WaypointMapCenterY = static_cast<std::int16_t>(ship.y);
        }
    }
    const MapPoint centre{state.WaypointMapCenterX, state.WaypointMapCenterY};
    DrawMinefields(canvas, centre);
    DrawStorms(canvas, centre);
    DrawMarkers(canvas, centre);
    DrawPlanets(canvas, centre, MapStyle::Main);
    DrawShips(canvas, centre, MapStyle::Main);
    // Slot 0 matches no waypoint, so the chain is drawn but no leg is measured.
    DrawAutoChain(canvas, centre, {kCentre + work.WaypointDx, kCentre - work.WaypointDy}, 0, labels);
    labels.xy = WaypointXYText(MainWaypoint());
    return labels;
}

WaypointMapLabels ShowWaypointMap(WaypointLock lock, AutoWaypointDraw draw, ChartCanvas& chartCanvas) {
    MapPen canvas(chartCanvas);
    WaypointMapLabels labels;
    auto& state = CurrentWaypointState();
    // An index of 0, which stands for the main view, is treated as slot 1 so that the slot index
    // stays valid.
    const int k = std::clamp<int>(state.AuxIndex, 1, kAutoWaypoints);
    auto& record = CurrentNotesAuto().WorkShipAuto;
    canvas.clear();
    // The search runs even when the waypoint is only shown, because its result also supplies the
    // object's name.
    if (const std::optional<AutoSnap> snap = NearestAutoSnap(lock, ShownAutoPoint(record, k))) {
        if (draw == AutoWaypointDraw::Placed) {
            EditAutoWaypoint(record, k, [&](ShipAutoRecord& placed, std::size_t i) {
                placed.X[i] = static_cast<std::int16_t>(snap->at.x);
                placed.Y[i] = static_cast<std::int16_t>(snap->at.y);
            });
        }
        // The point is read again after the edit. A waypoint just placed now stands on the object
        // and is named; one only shown is named only if it already stood exactly there.
        if (ShownAutoPoint(record, k) == snap->at) labels.objectName = snap->name;
    }
    // The centre is used as it stands and never moved here, so placing a waypoint does not shift
    // the map.
    const MapPoint centre{state.WaypointMapCenterX, state.WaypointMapCenterY};
    DrawPlanets(canvas, centre, MapStyle::Auto);
    DrawMinefields(canvas, centre);
    DrawStorms(canvas, centre);
    DrawMarkers(canvas, centre);
    const std::optional<MapPoint> mainPixel = DrawShips(canvas, centre, MapStyle::Auto);
    if (const auto leg = DrawAutoChain(canvas, centre, mainPixel.value_or(MapPoint{0, 0}), k, labels))
        labels.autoLeg = SignedText(*leg) + " ly";
    const MapPoint shown = ShownAutoPoint(record, k);
    labels.x = "X : " + SignedText(shown.x);
    labels.y = "Y : " + SignedText(shown.y);
    return labels;
}

}  // namespace vk
