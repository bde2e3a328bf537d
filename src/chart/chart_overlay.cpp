// The cursor overlay and the local redraw at the cursor.
#include "chart/chart_overlay.h"

#include <cmath>
#include <exception>

#include "chart/chart_draw.h"

namespace vk {

// Paints a cross at the chart cursor with boxes and lines for the selection, or blackens the cross
// and boxes and redraws what stands at the cursor. DrawCursorOverlay builds an OverlayPainter for
// one call, and its Run fixes the order of the steps. The painter turns the cursor into window
// pixels once, so the view has to pass through ClampChartView beforehand. OverlayHyperjump works
// out the jump offset apart from the painting, from the ship's record and the planet table.
void ClampChartView(ChartViewState& view, std::int32_t& centreX, std::int32_t& centreY) {
    view.CursorX = ClampToUniverse(view.CursorX);
    view.CursorY = ClampToUniverse(view.CursorY);
    centreX = ClampToUniverse(centreX);
    centreY = ClampToUniverse(centreY);
}

std::optional<ChartPoint> OverlayHyperjump(const ShipRecord& record, const ShipEntry& ship, const PlanetTable& planets) {
    if (record.FriendlyCode != "HYP" || record.Neutronium < 50) return std::nullopt;
    const auto toward = JumpToward(record.WaypointDx, record.WaypointDy);
    if (!toward) return std::nullopt;
    ChartPoint jump{toward->dx, toward->dy};
    // The search takes a chart position while the jump is an offset from the ship, so the ship's
    // position is added for the search and the record's position subtracted afterwards. A ship at
    // (1000, 1000) with a planet found at (1345, 1010) gets the offset (345, 10), and its line
    // ends on the planet.
    const auto found = PlanetNearJumpPoint(planets, ship.X + jump.x, ship.Y + jump.y);
    if (found > 0) {
        const auto& planet = planets[static_cast<std::size_t>(found)];
        jump = {planet.X - record.X, planet.Y - record.Y};
    }
    return jump;
}

namespace {

// Holds references to everything passed in, the ship reader included, so it must not outlive the
// call that creates it.
class OverlayPainter {
public:
    OverlayPainter(ChartCanvas& c, const ChartScene& s, const ChartTransform& t, const ChartViewState& v, int mode,
                   const OverlayShipReader& readShip)
        : c_(c), s_(s), t_(t), v_(v), mode_(mode), readShip_(readShip), z_(t.Zoom()),
          cursor_(t.ToWindow(v.CursorX, v.CursorY)) {}

    // The first five steps run in every mode. Only mode 0 goes on to restore objects the black
    // figures may have cut through, areas first and ships last, so that the small figures end up
    // on top of the large circles.
    void Run() {
        Step([&] { Cross(); });
        Step([&] { PlanetBox(); });
        Step([&] { ShipBox(); });
        Step([&] { HyperjumpLine(); });
        Step([&] { MapObjectBox(); });
        if (mode_ != 0) return;
        Step([&] { Minefields(); });
        Step([&] { Storms(); });
        Step([&] { Explosions(); });
        Step([&] { Markers(); });
        // The note box in Planets is drawn before that method sets a fill style, so the style has
        // to be transparent on entry.
        c_.SetFillStyle(ChartFill::Transparent);
        Step([&] { Planets(); });
        Step([&] { Ships(); });
    }

private:
    // A standard exception ends just the step it came from: what that step has drawn stays, and
    // the next step still runs. This also covers PlanetBox, where at() throws for an id outside
    // the planet table.
    template <class F>
    void Step(F f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    }

    // The colour of an overlay figure: its own when drawing, black when erasing.
    ChartColor Shade(int colour) const { return ChartColor::Console(mode_ == 1 ? colour : 0); }
    void SetDraw(ChartColor colour) { c_.SetDrawColor(colour); }
    void SetDraw(int colour) { c_.SetDrawColor(ChartColor::Console(colour)); }
    void Box(ChartPoint p, std::int32_t half) { c_.Rectangle(p.x - half, p.y - half, p.x + half, p.y + half); }
    void CrossAt(ChartPoint p, std::int32_t arm) { c_.Cross(p.x, p.y, arm); }
    void Star(ChartPoint p, std::int32_t s) { c_.Star(p.x, p.y, s); }
    bool AtCursor(std::int32_t x, std::int32_t y) const { return x == v_.CursorX && y == v_.CursorY; }
    bool Own(std::int32_t owner) const { return owner > 0 && owner == s_.currentPlayer; }
    const ShipEntry* SelectedShip() const {
        return IsShipId(v_.SelectedShipId) ? &(*s_.ships)[static_cast<std::size_t>(v_.SelectedShipId)] : nullptr;
    }
    // A light year is a quarter of the zoom in pixels, and half a light year is added before
    // scaling. At zoom 8 an offset of (10, -3) gives 84 / 4 = 21 to the right and -20 / 4 = -5,
    // which is subtracted because window y grows downward, so the end lies 5 pixels lower.
    ChartPoint WaypointEnd(ChartPoint p, std::int32_t dx, std::int32_t dy) const {
        return {p.x + Div(RoundEven((dx + 0.5) * z_), 4), p.y - Div(RoundEven((dy + 0.5) * z_), 4)};
    }

    void Cross() {
        SetDraw(Shade(14));
        // The figures around the cursor differ in size, which keeps them apart when several are
        // shown: at zoom 8 the cross has arms of 40 pixels, and the half-sides are 32 for a
        // planet, 28 for a map object and 24 for a ship.
        CrossAt(cursor_, 5 * z_);
    }

    void PlanetBox() {
        if (v_.SelectedPlanetId <= 0) return;
        const auto& planet = s_.planets->at(static_cast<std::size_t>(v_.SelectedPlanetId));
        SetDraw(Shade(Own(planet.Owner) ? 1 : 15));
        Box(cursor_, 4 * z_);
    }

    void ShipBox() {
        const auto* ship = SelectedShip();
        if (!ship) return;
        SetDraw(Shade(Own(ship->Owner) ? 10 : 12));
        Box(cursor_, 3 * z_);
        // A zero offset means no waypoint. Mode 0 has no black counterpart for this line; for a
        // ship at the cursor, Ships draws the same line again in the race colour.
        if (mode_ == 1 && s_.layers.waypoints && (ship->WaypointDx != 0 || ship->WaypointDy != 0)) {
            const auto end = WaypointEnd(cursor_, ship->WaypointDx, ship->WaypointDy);
            c_.Line(cursor_.x, cursor_.y, end.x, end.y, ChartColor::Console(14));
        }
    }

    void HyperjumpLine() {
        const auto* ship = SelectedShip();
        // These tests come first so that the reader runs only for a selected ship with a record
        // index while the layer is on. An empty std::function would throw when called, hence the
        // test of readShip_.
        if (!ship || !s_.layers.hyperjump || ship->RecordIndex <= 0 || !readShip_) return;
        const auto record = readShip_(v_.SelectedShipId);
        if (!record) return;
        const auto jump = OverlayHyperjump(*record, *ship, *s_.planets);
        if (!jump) return;
        c_.Line(cursor_.x, cursor_.y, cursor_.x + t_.Length(jump->x), cursor_.y - t_.Length(jump->y),
                ChartColor::Console(15));
    }

    void MapObjectBox() {
        int colour = -1;
        // Later tests overwrite earlier ones, so at most one box is drawn, and a minefield wins
        // over an explosion, which wins over a storm.
        if (v_.SelectedStormId > 0) colour = 15;
        if (v_.SelectedExplosionId > 0) colour = 14;
        if (v_.SelectedMinefieldId > 0) colour = 12;
        if (colour < 0) return;
        SetDraw(Shade(colour));
        Box(cursor_, Div(14 * z_, 4));
    }

    void Minefields() {
        if (!s_.layers.mines) return;
        const auto& objects = *s_.objects;
        for (int i = 1; i <= std::min<int>(objects.minefieldCount, kMaxMinefields); ++i) {
            const auto& f = objects.minefields[static_cast<std::size_t>(i)];
            if (f.Radius <= 0 || f.Owner <= 0 || !AtCursor(f.X, f.Y)) continue;
            const auto p = t_.ToWindow(f.X, f.Y);
            SetDraw(f.Owner == 12 ? 13 : Own(f.Owner) ? 10 : 12);
            c_.Circle(p.x, p.y, t_.Length(f.Radius));
            if (z_ < 8 || Own(f.Owner)) continue;
            SetDraw(12);
            const auto text = f.Owner == 12 ? std::string("Web Mines") : s_.raceAdjectives.at(static_cast<std::size_t>(f.Owner));
            c_.Text(p.x - 30, p.y, text);
        }
    }

    void Storms() {
        if (!s_.layers.storms) return;
        const auto& objects = *s_.objects;
        for (int i = 1; i <= std::min<int>(objects.ionStormCount, kMaxIonStorms); ++i) {
            const auto& storm = objects.ionStorms[static_cast<std::size_t>(i)];
            if (storm.Voltage <= 0 || !AtCursor(storm.X, storm.Y)) continue;
            const auto p = t_.ToWindow(storm.X, storm.Y);
            SetDraw(6);
            c_.Circle(p.x, p.y, t_.Length(storm.Radius));
            // A second circle one pixel wider makes the storm's outline two pixels thick.
            c_.Circle(p.x, p.y, t_.Length(storm.Radius) + 1);
            if (s_.layers.waypoints)
                c_.Line(p.x, p.y, p.x + t_.Length(storm.MoveDx), p.y - t_.Length(storm.MoveDy), ChartColor::Console(14));
            if (z_ < 8) continue;
            SetDraw(14);
            c_.Text(p.x - 10, p.y, StormLabel(storm.Voltage, StormLabelName(s_.stormNames, i, storm.Voltage)));
        }
    }

    void Explosions() {
        if (!s_.layers.explosions) return;
        const auto& objects = *s_.objects;
        for (int i = 1; i <= std::min<int>(objects.explosionCount, kMaxExplosions); ++i) {
            const auto& e = objects.explosions[static_cast<std::size_t>(i)];
            if (!AtCursor(e.X, e.Y)) continue;
            SetDraw(5);
            Star(t_.ToWindow(e.X, e.Y), Div(z_ * 3, 4) + 2);
        }
    }

    void Markers() {
        const auto& objects = *s_.objects;
        for (int i = 1; i <= std::min<int>(objects.ufoCount, kMaxUfos); ++i) {
            const auto& marker = objects.ufos[static_cast<std::size_t>(i)];
            const auto& r = marker.record;
            if (r.Colour < 1 || !AtCursor(r.X, r.Y)) continue;
            const auto p = t_.ToWindow(r.X, r.Y);
            const std::int32_t s = Div(z_ * 3, 4) + 4;
            const int colour = r.Colour > 15 ? 15 : r.Colour;
            SetDraw(colour);
            Star(p, s);
            Box(p, s);
            if (s_.layers.waypoints)
                c_.Line(p.x, p.y, p.x + t_.Length(marker.MoveDx), p.y - t_.Length(marker.MoveDy), ChartColor::Console(12));
            if (r.Radius > 4) c_.Circle(p.x, p.y, t_.Length(r.Radius));
            if (z_ >= 8) c_.Text(p.x - 10, p.y, MarkerLabel(i, r.Name));
        }
    }

    void Planets() {
        // At zoom 8 this is 10, and the planet's figures nest around it: inner ring 8, disc 9,
        // note box 13, base ring 17. Ships puts its own rings outside these, at 18 and 19.
        const std::int32_t r = z_ + 2;
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            const auto& planet = (*s_.planets)[static_cast<std::size_t>(id)];
            if (!AtCursor(planet.X, planet.Y)) continue;
            const auto p = t_.ToWindow(planet.X, planet.Y);
            const bool own = Own(planet.Owner);
            if (s_.PlanetHasNote(id)) {
                SetDraw(6);
                Box(p, r + 3);
            }
            const int outline = own ? 1 : 15, label = own ? 10 : 15;
            SetDraw(outline);
            c_.SetFillColor(ChartColor::Console(s_.PlanetColor(id)));
            c_.SetFillStyle(ChartFill::Solid);
            c_.Circle(p.x, p.y, r - 1);
            // Back to transparent, or the rings drawn next would be filled and cover the disc.
            c_.SetFillStyle(ChartFill::Transparent);
            c_.Pixel(p.x, p.y, ChartColor::Console(outline));
            if (own) {
                SetDraw(15);
                c_.Circle(p.x, p.y, r - 2);
            }
            if (planet.BaseRecordIndex > 0) {
                SetDraw(11);
                c_.Circle(p.x, p.y, r + z_ - 1);
            }
            if (z_ < 8) continue;
            SetDraw(label);
            c_.Text(p.x, p.y, PlanetLabel(id, s_.PlanetName(id)));
            const auto native = NativeRaceText(s_.NativeRace(id));
            if (native.empty()) continue;
            SetDraw(1);
            c_.Text(p.x + 20, p.y - 20, native);
        }
    }

    void Ships() {
        const std::int32_t r = z_ + 2;
        for (int id = 1; id <= std::min<int>(s_.shipCount, kMaxShipId); ++id) {
            const auto& ship = (*s_.ships)[static_cast<std::size_t>(id)];
            if (ship.Owner <= 0 || !AtCursor(ship.X, ship.Y)) continue;
            const auto p = t_.ToWindow(ship.X, ship.Y);
            const bool own = Own(ship.Owner);
            SetDraw(s_.RaceColor(ship.Owner));
            // The arms of a foreign ship are two pixels longer, so they still show where an own
            // ship shares the point.
            CrossAt(p, own ? r : r + 2);
            if (s_.layers.waypoints && (ship.WaypointDx != 0 || ship.WaypointDy != 0)) {
                const auto end = WaypointEnd(p, ship.WaypointDx, ship.WaypointDy);
                c_.Line(p.x, p.y, end.x, end.y);
            }
            if (!StandsOnPlanet(ship.X, ship.Y)) continue;
            SetDraw(own ? 10 : 12);
            c_.Circle(p.x, p.y, own ? r + z_ : r + z_ + 1);
        }
    }

    // This scans the whole planet table, but Ships calls it only for ships standing at the cursor.
    bool StandsOnPlanet(std::int32_t x, std::int32_t y) const {
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            const auto& planet = (*s_.planets)[static_cast<std::size_t>(id)];
            if (planet.X == x && planet.Y == y) return true;
        }
        return false;
    }

    ChartCanvas& c_;
    const ChartScene& s_;
    const ChartTransform& t_;
    const ChartViewState& v_;
    const int mode_;
    const OverlayShipReader& readShip_;
    const std::int32_t z_;
    const ChartPoint cursor_;
};

}  // namespace

void DrawCursorOverlay(ChartCanvas& canvas, const ChartScene& scene, const ChartTransform& transform,
                       const ChartViewState& view, int mode, const OverlayShipReader& readShip) {
    OverlayPainter(canvas, scene, transform, view, mode, readShip).Run();
}

}  // namespace vk
