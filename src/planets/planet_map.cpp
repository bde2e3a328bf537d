#include "planets/planet_map.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/local_map.h"
#include "store/number_text.h"

namespace vk {
namespace {

constexpr std::int16_t kNoChoice = 1000;  // a candidate this far or farther is never taken
constexpr std::int16_t kWebMinesOwner = 12;

constexpr ChartColor C(int i) { return ChartColor::Console(i); }

struct MapPoint {
    std::int32_t x = 0, y = 0;
};

const PlanetEntry& PlanetEntryOf(const RaceTables& t, int id) { return t.planets[static_cast<std::size_t>(id)]; }
const ShipEntry& ShipAt(const RaceTables& t, int id) { return t.ships[static_cast<std::size_t>(id)]; }
int LastShipId(const RaceTables& t) { return std::clamp<int>(t.shipCount, 0, kMaxShipId); }

std::int16_t RoundedDistance(std::int64_t dx, std::int64_t dy) {
    return RoundToInt16(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

bool PlanetStandsAt(const RaceTables& t, std::int32_t x, std::int32_t y) {
    for (int p = 1; p <= kMaxPlanetId; ++p)
        if (PlanetEntryOf(t, p).X == x && PlanetEntryOf(t, p).Y == y) return true;
    return false;
}

// The visible candidate nearest the clicked spot (lowest id on a tie).
template <class Candidate>
std::optional<MapPoint> Nearest(const LocalMapView& view, MapPoint spot, int last, Candidate candidate) {
    std::int16_t best = kNoChoice;
    std::optional<MapPoint> taken;
    for (int id = 1; id <= last; ++id) {
        const std::optional<MapPoint> p = candidate(id);
        if (!p || !view.Shows(p->x, p->y)) continue;
        const std::int16_t d = RoundedDistance(p->x - spot.x, p->y - spot.y);
        if (d < best) {
            best = d;
            taken = p;
        }
    }
    return taken;
}

void Settle(ScanClickState& click, const LocalMapView& view, const PlanetMapScene& scene) {
    const RaceTables& t = scene.tables;
    const MapPoint spot{view.sx + click.ScanPointDx, view.sy + click.ScanPointDy};
    std::optional<MapPoint> taken;
    if (click.ScanClickMode == kScanLeftClick) {
        taken = Nearest(view, spot, kMaxPlanetId, [&](int p) -> std::optional<MapPoint> {
            return MapPoint{PlanetEntryOf(t, p).X, PlanetEntryOf(t, p).Y};
        });
    } else if (click.ScanClickMode == kScanRightClick) {
        taken = Nearest(view, spot, LastShipId(t), [&](int s) -> std::optional<MapPoint> {
            const ShipEntry& e = ShipAt(t, s);
            if (e.Owner <= 0) return std::nullopt;
            if (e.Owner != scene.player && PlanetStandsAt(t, e.X, e.Y)) return std::nullopt;
            return MapPoint{e.X, e.Y};
        });
    } else {
        return;
    }
    click.ScanClickMode = 0;
    if (!taken) return;
    click.ScanPointDx = taken->x - view.sx;
    click.ScanPointDy = taken->y - view.sy;
}

void Ring(ChartCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t radius, ChartColor colour) {
    canvas.SetDrawColor(colour);
    canvas.Circle(x, y, radius);
}

ChartColor ShipColour(const PlanetMapScene& scene, std::int16_t owner) {
    int c = owner < kWebMinesOwner ? scene.raceColors[static_cast<std::size_t>(owner)] : 12;
    if (c < 0 || c > 15) c = 0;
    return C(c);
}

// Marks the object at the point (once) and tells whether it was the one.
struct PointMark {
    ChartCanvas& canvas;
    const LocalMapView& view;
    const ScanClickState& click;
    bool found = false;

    bool Take(std::int32_t x, std::int32_t y) {
        if (found || x - view.sx != click.ScanPointDx || y - view.sy != click.ScanPointDy) return false;
        found = true;
        Ring(canvas, view.c.cw + click.ScanPointDx, view.c.ch - click.ScanPointDy, 4, C(14));
        return true;
    }
};

void DrawPlanets(ChartCanvas& canvas, const LocalMapView& view, const PlanetMapScene& scene, PointMark& mark,
                 PlanetMapResult& result) {
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        std::int16_t& marking = scene.planetColors[static_cast<std::size_t>(id)];
        marking = std::clamp<std::int16_t>(marking, 0, 15);
        const PlanetEntry& p = PlanetEntryOf(scene.tables, id);
        if (!view.Shows(p.X, p.Y)) continue;
        const std::int32_t px = view.Px(p.X), py = view.Py(p.Y);
        if (marking >= 1) {
            canvas.SetFillStyle(ChartFill::Solid);
            canvas.SetFillColor(C(marking));
            Ring(canvas, px, py, 4, C(marking));
            canvas.SetFillStyle(ChartFill::Transparent);
        }
        canvas.Pixel(px - 1, py, C(15));
        canvas.Pixel(px, py, C(15));
        if (p.Owner == scene.player) Ring(canvas, px, py, 4, C(9));
        if (p.BaseRecordIndex > 0) Ring(canvas, px, py, 6, C(11));
        if (mark.Take(p.X, p.Y)) {
            result.planetAtPoint = static_cast<std::int16_t>(id);
            const bool own = p.Owner == scene.player && p.PlanetRecordIndex > 0;
            result.pointedPlanetId = own && id != scene.currentPlanetId ? static_cast<std::int16_t>(id) : 0;
        }
    }
}

void DrawShips(ChartCanvas& canvas, const LocalMapView& view, const PlanetMapScene& scene, PointMark& mark) {
    for (int id = 1; id <= LastShipId(scene.tables); ++id) {
        const ShipEntry& e = ShipAt(scene.tables, id);
        if (e.Owner <= 0 || !view.Shows(e.X, e.Y)) continue;
        const ChartColor c = ShipColour(scene, e.Owner);
        const std::int32_t px = view.Px(e.X), py = view.Py(e.Y);
        const bool own = e.Owner == scene.player;
        if (e.AtPlanetMark == 1) {
            Ring(canvas, px, py, 7, c);
        } else if (own && e.AtPlanetMark == 2) {
            Ring(canvas, px, py, 5, c);
        } else if (own) {
            canvas.Pixel(px, py, c);
            canvas.Pixel(px, py + 1, c);
        } else {
            canvas.Pixel(px - 1, py, c);
            canvas.Pixel(px, py, c);
        }
        mark.Take(e.X, e.Y);
    }
}

}  // namespace

PlanetMapResult DrawPlanetMap(ChartCanvas& canvas, ScanClickState& click, const PlanetMapScene& scene) {
    const PlanetEntry& centre = PlanetEntryOf(scene.tables, IsPlanetId(scene.currentPlanetId) ? scene.currentPlanetId : 0);
    const LocalMapView view{CentreOf(canvas.PixelWidth(), canvas.PixelHeight()), centre.X, centre.Y};
    Settle(click, view, scene);

    canvas.Clear();
    canvas.SetFillStyle(ChartFill::Transparent);
    const std::int32_t cw = view.c.cw, ch = view.c.ch;
    const std::int32_t tx = cw + click.ScanPointDx, ty = ch - click.ScanPointDy;
    canvas.Line(cw, ch, tx, ty, C(10));
    Ring(canvas, tx, ty, 4, C(10));
    Ring(canvas, cw, ch, 4, C(9));

    PlanetMapResult result;
    PointMark mark{canvas, view, click};
    DrawPlanets(canvas, view, scene, mark, result);
    DrawShips(canvas, view, scene, mark);
    DrawLocalMapMarkers(canvas, view, scene.objects);
    result.objectAtPoint = mark.found;
    return result;
}

}  // namespace vk
