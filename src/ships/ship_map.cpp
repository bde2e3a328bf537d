/*
 * Draws the ship screen's local map and a simpler pick map on a ChartCanvas, and turns clicks and
 * arrow keys into waypoint offsets. DrawScanMap does more than paint: it first moves a freshly
 * clicked waypoint onto a nearby planet or ship, and at the end copies the offset into the ship
 * table. Offsets grow upward while canvas rows grow downward, so the vertical part changes sign on
 * the way in and out. The canvas keeps its fill between calls, which makes the drawing order
 * matter for looks and for correctness alike.
 */
#include "ships/ship_map.h"

#include <cmath>
#include <cstdlib>

namespace vk {

ShipMapState& CurrentShipMap() {
    // One state for the whole program, made on the first call; callers share it through the
    // reference, so a change by one is seen by the others.
    static ShipMapState state;
    return state;
}

namespace {

constexpr int kMapKeyLeft = 37, kMapKeyUp = 38, kMapKeyRight = 39, kMapKeyDown = 40;
constexpr int kShiftOnly = 1;
constexpr std::int32_t kMaxWaypointOffset = 999;
constexpr std::int64_t kPickDistanceLimit = 3000;
constexpr std::int64_t kSettleDistanceLimit = 1000;
// Compared with squared distances, so it stands for 100 units.
constexpr std::int64_t kMarkerSquaredLimit = 10000;
constexpr int kMapHighestWarp = 9;
constexpr int kFirstCircleWarp = 4;
constexpr int kWebMineOwner = 12;

constexpr ChartColor C(int i) { return ChartColor::Console(i); }
constexpr ChartColor kCircleGrey = ChartColor::Rgb(128, 128, 128);
constexpr ChartColor kCircleOwnWarp = ChartColor::Rgb(128, 128, 0);

// The fill of the circles that follow.
void SetFill(ChartCanvas& canvas, ChartFill style, ChartColor color) {
    canvas.SetFillStyle(style);
    canvas.SetFillColor(color);
}

// A circle outlined in `outline`, filled as set.
void Ring(ChartCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t radius, ChartColor outline) {
    canvas.SetDrawColor(outline);
    canvas.Circle(x, y, radius);
}

std::int64_t RoundedDistance(std::int64_t dx, std::int64_t dy) {
    // Whole numbers make near candidates equal: offsets 1, 0 and 1, 1 both round to 1, and the
    // callers' strict comparison then keeps the lower id.
    return static_cast<std::int64_t>(std::nearbyint(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

using View = LocalMapView;

const ShipEntry& ShipAt(const RaceTables& t, int id) { return t.ships[static_cast<std::size_t>(id)]; }
const PlanetEntry& PlanetAt(const RaceTables& t, int id) { return t.planets[static_cast<std::size_t>(id)]; }
// Keeps loops inside the table when the count is too large; a count of 0 or less makes them run
// zero times.
int LastShipId(const RaceTables& t) { return std::min<int>(t.shipCount, kMaxShipId); }

bool PlanetStandsAt(const RaceTables& t, std::int32_t x, std::int32_t y) {
    for (int p = 1; p <= kMaxPlanetId; ++p)
        if (PlanetAt(t, p).X == x && PlanetAt(t, p).Y == y) return true;
    return false;
}

// The candidate nearest the clicked waypoint, by rounded distance below 1000.
template <class Candidates>
void SettleOn(ShipRecord& ship, const View& view, int last, Candidates candidate) {
    // The clicked point is fixed before the search, because the offsets are overwritten at the
    // end.
    const std::int32_t wx = ship.X + ship.WaypointDx;
    const std::int32_t wy = ship.Y + ship.WaypointDy;
    std::int64_t best = kSettleDistanceLimit;
    std::optional<std::pair<std::int32_t, std::int32_t>> taken;
    for (int id = 1; id <= last; ++id) {
        const auto point = candidate(id);
        // A candidate returns nullopt to drop an id. Points outside the visible map are dropped
        // too, so a click can't jump to something the player doesn't see.
        if (!point || !view.Shows(point->first, point->second)) continue;
        const std::int64_t d = RoundedDistance(point->first - wx, point->second - wy);
        if (d < best) {
            best = d;
            taken = point;
        }
    }
    // With nothing in reach the waypoint stays exactly where it was clicked.
    if (!taken) return;
    ship.WaypointDx = static_cast<std::int16_t>(taken->first - ship.X);
    ship.WaypointDy = static_cast<std::int16_t>(taken->second - ship.Y);
}

// Carries out a pending snap once. The request is cleared before the search, so it is used up even
// when nothing is near enough and the next redraw won't move the waypoint again; other request
// values are left alone.
void SettleClick(ShipRecord& ship, std::int16_t& snapRequest, const View& view, const ScanMapScene& scene) {
    const RaceTables& t = scene.tables;
    if (snapRequest == kSnapToPlanet) {
        snapRequest = 0;
        SettleOn(ship, view, kMaxPlanetId, [&](int p) -> std::optional<std::pair<std::int32_t, std::int32_t>> {
            return std::pair<std::int32_t, std::int32_t>{PlanetAt(t, p).X, PlanetAt(t, p).Y};
        });
    } else if (snapRequest == kSnapToShip) {
        snapRequest = 0;
        SettleOn(ship, view, LastShipId(t), [&](int s) -> std::optional<std::pair<std::int32_t, std::int32_t>> {
            const ShipEntry& e = ShipAt(t, s);
            if (e.Owner <= 0) return std::nullopt;
            // A foreign ship standing at a planet is no target, while an own ship there still is.
            if (e.Owner != scene.player && PlanetStandsAt(t, e.X, e.Y)) return std::nullopt;
            return std::pair<std::int32_t, std::int32_t>{e.X, e.Y};
        });
    }
}

void DrawMinefieldsAndStorms(ChartCanvas& canvas, const View& view, const ScanMapScene& scene) {
    // This switch hides the ion storms as well as the minefields.
    if (!scene.showMinefields) return;
    const ChartFill fill = scene.fillMinefields ? ChartFill::CrossHatch : ChartFill::Transparent;
    const MapObjects& o = scene.objects;
    for (int m = 1; m <= std::min<int>(o.minefieldCount, kMaxMinefields); ++m) {
        const MinefieldRecord& f = o.minefields[static_cast<std::size_t>(m)];
        if (f.Radius <= 0 || f.Owner <= 0 || !view.Touches(f.X, f.Y, f.Radius)) continue;
        // The player's own fields are tested first, so they keep colour 10 whatever the owner
        // number.
        const int c = f.Owner == scene.player ? 10 : f.Owner == kWebMineOwner ? 13 : 12;
        SetFill(canvas, fill, C(c));
        // The radius goes to the canvas unscaled, as one map unit is one pixel here.
        Ring(canvas, view.Px(f.X), view.Py(f.Y), f.Radius, C(c));
    }
    for (int s = 1; s <= std::min<int>(o.ionStormCount, kMaxIonStorms); ++s) {
        const IonStormRecord& st = o.ionStorms[static_cast<std::size_t>(s)];
        if (st.Radius <= 0 || st.Voltage <= 0 || !view.Touches(st.X, st.Y, st.Radius)) continue;
        SetFill(canvas, fill, C(6));
        Ring(canvas, view.Px(st.X), view.Py(st.Y), st.Radius, C(6));
    }
}

void DrawRoute(ChartCanvas& canvas, const ShipRecord& ship, MapCentre c) {
    // Ends the hatching left by the minefields. The planet and ship rings drawn later rely on this
    // transparent fill too.
    SetFill(canvas, ChartFill::Transparent, C(0));
    const ChartColor yellow = C(14);
    // The vertical offset is subtracted because canvas rows count downward.
    canvas.Line(c.cw, c.ch, c.cw + ship.WaypointDx, c.ch - ship.WaypointDy, yellow);
    Ring(canvas, c.cw + ship.WaypointDx, c.ch - ship.WaypointDy, 4, yellow);
    canvas.Line(c.cw, c.ch - 5, c.cw, c.ch + 5, yellow);
    canvas.Line(c.cw - 5, c.ch, c.cw + 5, c.ch, yellow);
}

// Planet marks shared by both maps: the two white points and the own-planet rings.
void DrawPlanetMark(ChartCanvas& canvas, const PlanetEntry& p, std::int16_t player, std::int32_t px,
                    std::int32_t py) {
    canvas.Pixel(px, py, C(15));
    canvas.Pixel(px, py + 1, C(15));
    // Foreign planets, and own ones without a record, keep just the two points. A starbase adds a
    // wider ring around the first.
    if (p.Owner != player || p.PlanetRecordIndex <= 0) return;
    Ring(canvas, px, py, 4, C(9));
    if (p.BaseRecordIndex > 0) Ring(canvas, px, py, 6, C(11));
}

// Ship symbols shared by both maps.
void DrawShipMark(ChartCanvas& canvas, const ShipEntry& e, bool own, ChartColor c, std::int32_t px,
                  std::int32_t py) {
    if (e.AtPlanetMark == 1) {
        Ring(canvas, px, py, 7, c);
    } else if (own && e.AtPlanetMark == 2) {
        Ring(canvas, px, py, 5, c);
    } else {
        canvas.Pixel(px, py, c);
        canvas.Pixel(px + 1, py, c);
    }
}

void DrawWarpCircles(ChartCanvas& canvas, const ShipRecord& ship, int id, ChartColor c, std::int32_t px,
                     std::int32_t py, const ScanMapScene& scene) {
    const WarpCircles& w = scene.circles;
    if (!w.display) return;
    // The callback may be empty, and then every hull counts as single speed.
    const int f = scene.doubleSpeedHull && scene.doubleSpeedHull(static_cast<std::int16_t>(id)) ? 2 : 1;
    if (id != ship.Id) {
        // Another ship gets one circle at the warp of the ship in hand, not its own, though the
        // doubling follows its own hull.
        if (w.allShips && !w.onlyOdd) Ring(canvas, px, py, ship.Warp * ship.Warp * f, c);
        return;
    }
    for (int warp = kFirstCircleWarp; warp <= kMapHighestWarp; ++warp) {
        // The ship's current warp is drawn even when it is even. With the odd filter and warp 6,
        // the circles are 5, 6, 7 and 9.
        if (w.onlyOdd && warp % 2 == 0 && warp != ship.Warp) continue;
        // The radius is one month's travel: warp 9 gives 81, or 162 for a double-speed hull.
        Ring(canvas, px, py, warp * warp * f, warp == ship.Warp ? kCircleOwnWarp : kCircleGrey);
    }
}

ChartColor ShipColour(const ScanMapScene& scene, std::int16_t owner) {
    // The owner is used as an index and must not be negative; the drawing loops skip owners of 0
    // or less before they call this.
    int c = owner < kWebMineOwner ? scene.raceColors[static_cast<std::size_t>(owner)] : 12;
    if (c > 15 || c < 0) c = 0;
    return C(c);
}

}  // namespace

// The inverse of the plotting in DrawRoute: with the centre at 200, 150, a click at 230, 140 gives
// the offset 30, 10.
Offset OffsetOfPoint(std::int32_t px, std::int32_t py, MapCentre centre) { return {px - centre.cw, centre.ch - py}; }

// Shift must be the only modifier; together with another key the real buttons are kept.
int EffectiveButtons(int buttons, int shift) { return shift == kShiftOnly ? kMiddleButton : buttons; }

std::optional<Offset> ArrowKeyStep(int keyCode, int shift) {
    const std::int32_t step = shift == kShiftOnly ? 10 : 1;
    switch (keyCode) {
        case kMapKeyLeft: return Offset{-step, 0};
        case kMapKeyUp: return Offset{0, step};
        case kMapKeyRight: return Offset{step, 0};
        case kMapKeyDown: return Offset{0, -step};
        default: return std::nullopt;
    }
}

bool StepWaypoint(ShipRecord& ship, Offset step) {
    // The limit is tested on the offset before the step, so 999 may still become 1009 with a step
    // of 10. A refusal leaves both offsets unchanged.
    if (std::abs(ship.WaypointDx) > kMaxWaypointOffset || std::abs(ship.WaypointDy) > kMaxWaypointOffset) return false;
    ship.WaypointDx = static_cast<std::int16_t>(ship.WaypointDx + step.dx);
    ship.WaypointDy = static_cast<std::int16_t>(ship.WaypointDy + step.dy);
    return true;
}

std::int16_t NearestOwnShip(const ShipTable& ships, std::int16_t shipCount, std::int16_t player, std::int32_t x,
                            std::int32_t y) {
    std::int64_t best = kPickDistanceLimit;
    // Stays 0, which is no ship's id, when the player has none within reach.
    std::int16_t chosen = 0;
    for (int id = 1; id <= std::min<int>(shipCount, kMaxShipId); ++id) {
        const ShipEntry& e = ships[static_cast<std::size_t>(id)];
        if (e.Owner != player) continue;
        const std::int64_t d = RoundedDistance(e.X - x, e.Y - y);
        if (d < best) {
            best = d;
            chosen = static_cast<std::int16_t>(id);
        }
    }
    return chosen;
}

std::optional<int> NearestMarker(const MapObjects& objects, std::int32_t x, std::int32_t y) {
    std::int64_t best = kMarkerSquaredLimit;
    std::optional<int> chosen;
    const int last = std::min<int>(objects.ufoCount, static_cast<int>(objects.ufos.size()) - 1);
    for (int u = 1; u <= last; ++u) {
        const UfoRecord& m = objects.ufos[static_cast<std::size_t>(u)].record;
        if (m.Colour <= 0) continue;
        const std::int64_t dx = m.X - x, dy = m.Y - y;
        // Squares are compared, so no root or rounding is involved. An offset of 60, 80 makes
        // exactly 10000 and is rejected; 60, 79 makes 9841 and is accepted.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            chosen = u;
        }
    }
    return chosen;
}

bool CursorLockable(std::int32_t x, std::int32_t y) { return x > 700 && x < 3300 && y > 700 && y < 3300; }

void DrawScanMap(ChartCanvas& canvas, ShipRecord& ship, std::int16_t& snapRequest, const ScanMapScene& scene) {
    const View view{CentreOf(canvas.PixelWidth(), canvas.PixelHeight()), ship.X, ship.Y};
    // Has to run before the route is drawn and the table updated, or both would use the raw click.
    SettleClick(ship, snapRequest, view, scene);
    canvas.Clear();
    DrawMinefieldsAndStorms(canvas, view, scene);
    DrawRoute(canvas, ship, view.c);

    bool waypointFound = false;
    const auto atWaypoint = [&](std::int32_t x, std::int32_t y) {
        // Reports at most one object for each drawing. Planets are tried before ships, and only
        // objects visible on the map get this far.
        if (waypointFound || x - ship.X != ship.WaypointDx || y - ship.Y != ship.WaypointDy) return;
        waypointFound = true;
        if (scene.objectAtWaypoint) scene.objectAtWaypoint();
    };
    const RaceTables& t = scene.tables;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& p = PlanetAt(t, id);
        if (!view.Shows(p.X, p.Y)) continue;
        const std::int32_t px = view.Px(p.X), py = view.Py(p.Y);
        const int marking = scene.planetColors[static_cast<std::size_t>(id)];
        if (marking >= 1 && marking <= 15) {
            SetFill(canvas, ChartFill::Solid, C(marking));
            Ring(canvas, px, py, 4, C(marking));
            // Back to transparent, or the rings around this planet and everything after it would
            // be painted solid.
            SetFill(canvas, ChartFill::Transparent, C(0));
        }
        DrawPlanetMark(canvas, p, scene.player, px, py);
        atWaypoint(p.X, p.Y);
    }
    for (int id = 1; id <= LastShipId(t); ++id) {
        const ShipEntry& e = ShipAt(t, id);
        if (e.Owner <= 0 || !view.Shows(e.X, e.Y)) continue;
        const ChartColor c = ShipColour(scene, e.Owner);
        const std::int32_t px = view.Px(e.X), py = view.Py(e.Y);
        DrawWarpCircles(canvas, ship, id, c, px, py, scene);
        DrawShipMark(canvas, e, e.Owner == scene.player, c, px, py);
        atWaypoint(e.X, e.Y);
    }
    DrawLocalMapMarkers(canvas, view, scene.objects);
    // The guard protects the table index. The write brings the table entry in line with the
    // record, including a waypoint that has just snapped.
    if (IsShipId(scene.currentShipId)) {
        ShipEntry& current = scene.tables.ships[static_cast<std::size_t>(scene.currentShipId)];
        current.WaypointDx = ship.WaypointDx;
        current.WaypointDy = ship.WaypointDy;
    }
}

// Centred on a given point instead of a ship, and purely a picture: it changes no waypoint or
// table and leaves out routes, minefields, warp circles and markers.
void DrawPickMap(ChartCanvas& canvas, const RaceTables& tables, std::int16_t player, std::int32_t cx,
                 std::int32_t cy) {
    const View view{CentreOf(canvas.PixelWidth(), canvas.PixelHeight()), cx, cy};
    canvas.Clear();
    // No route is drawn here to reset the fill, so it must be set before the first ring.
    SetFill(canvas, ChartFill::Transparent, C(0));
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& p = PlanetAt(tables, id);
        if (view.Shows(p.X, p.Y)) DrawPlanetMark(canvas, p, player, view.Px(p.X), view.Py(p.Y));
    }
    for (int id = 1; id <= LastShipId(tables); ++id) {
        const ShipEntry& e = ShipAt(tables, id);
        if (e.Owner <= 0 || !view.Shows(e.X, e.Y)) continue;
        const bool own = e.Owner == player;
        // Mark 1 takes colour 12 even for the player's own ship; only other own ships are shown in
        // 10.
        const ChartColor c = e.AtPlanetMark == 1 ? C(12) : own ? C(10) : C(12);
        DrawShipMark(canvas, e, own, c, view.Px(e.X), view.Py(e.Y));
    }
}

}  // namespace vk
