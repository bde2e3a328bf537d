// The full chart redraw, layer by layer.
#include "chart/chart_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>

#include "store/config.h"

namespace vk {

// Paints the whole chart onto a canvas and supplies the label texts and jump geometry that the
// painting uses. DrawChart builds a ChartPainter for one redraw; its Run sends the layers in a
// fixed order, so later ones lie over earlier ones, and returns scroll positions, the measured
// distance and the number of failed layers. The layers share the canvas's fill style and the
// remembered drawing colour draw_, so each must set what it relies on or follow the step that
// does. Drawing also writes to the scene: marker radii are capped and hyperjump marks resolved.
std::string NativeRaceText(int race) {
    static const std::array<const char*, 10> names = {"",          "Humanoid",  "Bovinoid",  "Reptilian", "Avian",
                                                      "Amorphous", "Insectoid", "Amphibian", "Ghipsoldal", "Siliconoid"};
    return race >= 1 && race <= 9 ? names[static_cast<std::size_t>(race)] : "";
}

// Gives the label for one minefield as seen by a player. A foreign field shows its owner's
// adjective, and a field of an owner above 12 that is not the player's gets no text.
std::string MinefieldLabel(const MinefieldRecord& field, std::int16_t player, const std::string& ownerAdjective) {
    std::string text;
    if (field.Owner < 12 && field.Owner != player) text = ownerAdjective;
    else if (field.Owner == 12) text = "Web Mines";
    // Tested last so that it replaces the texts above. A field of owner 12 shows "Web Mines" to
    // player 3, but its code to players 7 and 12.
    if (field.Owner == player || (field.Owner == 12 && player == 7)) text = "Fcode: " + field.FriendlyCode;
    return text;
}

std::string StormLabel(std::int32_t voltage, const std::string& name) { return "V=" + SpacedNumber(voltage) + " " + name; }

std::string MarkerLabel(std::int32_t number, const std::string& name) {
    return "(" + SpacedNumber(number) + " ) " + name;
}

std::string PlanetLabel(std::int32_t id, const std::string& name) { return SpacedNumber(id) + "  " + name; }

// The subtraction is done in doubles, so distant marks cannot overflow. Marks at (1000, 1000) and
// (1003, 1004) give 5.
std::string DistanceText(const ChartMeasureMarks& m) {
    const double dx = double(m.MarkAX) - m.MarkBX, dy = double(m.MarkAY) - m.MarkBY;
    return SpacedNumber(RoundEven(std::sqrt(dx * dx + dy * dy)));
}

// Finds the planet closest to a jump's end point, or 0 if none is close enough. Of equally close
// planets the lowest id wins, because a later one must be strictly nearer.
std::int32_t PlanetNearJumpPoint(const PlanetTable& planets, std::int32_t x, std::int32_t y) {
    // A squared distance, and an exclusive limit: offsets of (10, 9) give 181 and count, (10, 10)
    // gives 200 and does not.
    std::int64_t best = 200;
    std::int32_t found = 0;
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const auto& planet = planets[static_cast<std::size_t>(p)];
        // Widened to 64 bits before subtracting, so that the squares of large offsets fit.
        const std::int64_t ex = std::int64_t{x} - planet.X, ey = std::int64_t{y} - planet.Y;
        if (ex * ex + ey * ey < best) {
            best = ex * ex + ey * ey;
            found = p;
        }
    }
    return found;
}

// Stretches or shrinks a waypoint offset to a length of 350 in the same direction. For (30, 40)
// the distance is 50 and the factor 7, which gives (210, 280).
std::optional<HyperjumpTarget> JumpToward(std::int32_t dx, std::int32_t dy) {
    const double wx = dx, wy = dy;
    const std::int32_t d = RoundEven(std::sqrt(wx * wx + wy * wy));
    // Waypoints up to 20 away give no jump; this also keeps a zero distance out of the division
    // below.
    if (d <= 20) return std::nullopt;
    const float f = 350.0f / static_cast<float>(d);
    return HyperjumpTarget{RoundEven(f * dx), RoundEven(f * dy)};
}

// Gives the offset from the ship to where its jump ends, snapped to a planet near that point. The
// mark holds the search state: 1000 asks for a search, whose result is stored as 10000 plus the
// planet id, so 10037 means planet 37 and 10000 means none. Later redraws reuse the stored planet,
// even if the waypoint has changed, until the mark is set to 1000 again.
std::optional<HyperjumpTarget> HyperjumpLineOf(ShipEntry& ship, const PlanetTable& planets) {
    const auto jump = JumpToward(ship.WaypointDx, ship.WaypointDy);
    if (!jump) return std::nullopt;
    HyperjumpTarget t = *jump;
    std::int32_t planetId = 0;
    if (ship.HyperjumpMark == 1000) {
        planetId = PlanetNearJumpPoint(planets, ship.X + t.dx, ship.Y + t.dy);
        ship.HyperjumpMark = static_cast<std::int16_t>(10000 + planetId);
    } else {
        planetId = ship.HyperjumpMark - 10000;
    }
    if (IsPlanetId(planetId)) {
        const auto& planet = planets[static_cast<std::size_t>(planetId)];
        // The line then ends exactly on the planet instead of at the computed point.
        t = {planet.X - ship.X, planet.Y - ship.Y};
    }
    return t;
}

namespace {

// Draws one redraw's layers; keeps the drawing colour it set last so that
// runs of same-coloured objects cost no colour changes.
class ChartPainter {
public:
    ChartPainter(ChartCanvas& canvas, ChartScene& scene, const ChartTransform& t, const HyperCircleList& rings,
                 const ChartMeasureMarks& marks)
        : c_(canvas), s_(scene), t_(t), rings_(rings), marks_(marks), zoom_(t.Zoom()), pr_(PlanetRadius(t.Zoom())) {}

    ChartRedrawResult Run() {
        // Has to come first: it clears the canvas and sets the colour in which the grid is drawn.
        Layer(chart_layer::kSetUp, [&] { SetUp(); });
        if (s_.layers.grid) Layer(chart_layer::kGrid, [&] { Grid(); });
        if (s_.layers.mines) Layer(chart_layer::kMinefields, [&] { Minefields(); });
        // The fill style is reset outside the layers, so cross-hatching left by the minefields,
        // even by a layer that failed halfway, does not reach the next one.
        c_.SetFillStyle(ChartFill::Transparent);
        if (s_.layers.storms) Layer(chart_layer::kStorms, [&] { Storms(); });
        c_.SetFillStyle(ChartFill::Transparent);
        Layer(chart_layer::kRings, [&] { Rings(); });
        if (s_.layers.explosions) Layer(chart_layer::kExplosions, [&] { Explosions(); });
        Layer(chart_layer::kMarkers, [&] { Markers(); });
        Layer(chart_layer::kPlanets, [&] { Planets(); });
        Layer(chart_layer::kShips, [&] { Ships(); });
        Layer(chart_layer::kContacts, [&] { Contacts(); });
        Layer(chart_layer::kMarks, [&] { Marks(); });
        if (s_.plot && !s_.plot->dataPlot.empty()) Layer(chart_layer::kDataPlot, [&] { DataPlot(); });
        // The scroll values come from the transform alone, so they are valid even if layers
        // failed.
        result_.scrollX = ScrollValueFor(t_.CentreX());
        result_.scrollY = ScrollValueFor(t_.CentreY());
        return result_;
    }

private:
    // Runs one layer and keeps its failure local. An exception, such as one from a checked table
    // access, ends that layer; what it has already drawn stays, the failure is counted and the
    // next layer goes on.
    void Layer(const char* name, const std::function<void()>& draw) {
        c_.BeginLayer(name);
        try {
            draw();
        } catch (const std::exception&) {
            ++result_.failedLayers;
        }
    }

    // Colour changes must go through here. Setting the canvas directly would leave draw_ stale,
    // and DrawIfDiffers could then skip a change that is needed.
    void SetDraw(int colour) {
        c_.SetDrawColor(ChartColor::Console(colour));
        draw_ = colour;
    }
    void DrawIfDiffers(int colour) {
        if (colour != draw_) SetDraw(colour);
    }
    // No console colour is -1, so the next DrawIfDiffers sets its colour whatever the previous
    // layer left behind.
    void ForgetDraw() { draw_ = -1; }

    void Cross(ChartPoint p, std::int32_t arm) { c_.Cross(p.x, p.y, arm); }
    void Star(ChartPoint p, std::int32_t s) { c_.Star(p.x, p.y, s); }
    void HeadingLine(ChartPoint p, std::int32_t dx, std::int32_t dy, int colour) {
        // Chart y grows upward and window y downward, hence the minus for dy.
        c_.Line(p.x, p.y, p.x + t_.Length(dx), p.y - t_.Length(dy), ChartColor::Console(colour));
    }
    // Below zoom 8 the object labels are left out.
    bool Labels() const { return zoom_ >= 8; }

    void SetUp() {
        c_.Clear();
        // The grid sets no colour itself and relies on this one.
        SetDraw(8);
    }

    // Draws lines every 100 units within the square from 1000 to 3000, cut to the visible part. A
    // view from x 1450 to 1720 gets vertical lines at 1500, 1600 and 1700.
    void Grid() {
        const std::int32_t gx1 = std::max(t_.Xmin(), 1000), gx2 = std::min(t_.Xmax(), 3000);
        const std::int32_t gy1 = std::max(t_.Ymin(), 1000), gy2 = std::min(t_.Ymax(), 3000);
        for (std::int32_t v = 1000; v <= 3000; v += 100) {
            if (gx1 <= v && v <= gx2) Line(t_.ToWindow(v, gy1), t_.ToWindow(v, gy2));
        }
        for (std::int32_t v = 1000; v <= 3000; v += 100) {
            if (gy1 <= v && v <= gy2) Line(t_.ToWindow(gx1, v), t_.ToWindow(gx2, v));
        }
    }
    void Line(ChartPoint a, ChartPoint b) { c_.Line(a.x, a.y, b.x, b.y); }

    void Minefields() {
        SetDraw(12);
        c_.SetFillStyle(s_.fillMines ? ChartFill::CrossHatch : ChartFill::Transparent);
        // Matches no colour, so the first field drawn sets both the line and the fill colour;
        // after that they change only with the field's kind.
        int last = -1;
        const auto& objects = *s_.objects;
        const int count = std::min<int>(objects.minefieldCount, kMaxMinefields);
        for (int i = 1; i <= count; ++i) {
            const auto& f = objects.minefields.at(static_cast<std::size_t>(i));
            // Entries without a radius or owner are skipped. Visibility is tested with the radius,
            // so a field centred outside the window still shows the part that reaches in.
            if (f.Radius < 1 || f.Owner < 1 || !t_.Overlaps(f.X, f.Y, f.Radius)) continue;
            // Owner 12 is tested first, so web fields have colour 13 even for the player who owns
            // them; other own fields get 10 and foreign ones 12.
            const int colour = f.Owner == 12 ? 13 : f.Owner == s_.currentPlayer ? 10 : 12;
            if (colour != last) {
                SetDraw(colour);
                c_.SetFillColor(ChartColor::Console(colour));
                last = colour;
            }
            const auto p = t_.ToWindow(f.X, f.Y);
            c_.Circle(p.x, p.y, t_.Length(f.Radius));
            if (!Labels()) continue;
            const auto adjective = f.Owner >= 1 && f.Owner <= 12 ? s_.raceAdjectives[static_cast<std::size_t>(f.Owner)] : "";
            const auto text = MinefieldLabel(f, s_.currentPlayer, adjective);
            if (!text.empty()) c_.Text(p.x - 30, p.y + 40, text);
        }
    }

    void Storms() {
        SetDraw(14);
        // Storms share the minefields' fill switch. Run has just made the fill transparent, so
        // only the hatched case needs setting.
        if (s_.fillMines) c_.SetFillStyle(ChartFill::CrossHatch);
        c_.SetFillColor(ChartColor::Console(6));
        const auto& objects = *s_.objects;
        const int count = std::min<int>(objects.ionStormCount, kMaxIonStorms);
        for (int i = 1; i <= count; ++i) {
            const auto& storm = objects.ionStorms.at(static_cast<std::size_t>(i));
            if (storm.Voltage <= 0 || !t_.Overlaps(storm.X, storm.Y, storm.Radius)) continue;
            const auto p = t_.ToWindow(storm.X, storm.Y);
            c_.Circle(p.x, p.y, t_.Length(storm.Radius));
            if (s_.layers.waypoints) HeadingLine(p, storm.MoveDx, storm.MoveDy, 14);
            if (Labels()) c_.Text(p.x - 10, p.y, StormLabel(storm.Voltage, SafeStormName(i, storm.Voltage)));
        }
    }

    // A name that cannot be read is an empty name; the storm is labelled all the same.
    std::string SafeStormName(int id, std::int32_t voltage) const {
        // Caught here rather than in Layer, where one bad name would end the layer and drop the
        // remaining storms.
        try {
            return StormLabelName(s_.stormNames, id, voltage);
        } catch (const std::exception&) {
            return {};
        }
    }

    void Rings() {
        // The X list sets the count, so the Y list must be at least as long. An X of 0 or less
        // marks an entry to skip.
        for (std::size_t k = 0; k < rings_.HyperCircleX.size(); ++k) {
            if (rings_.HyperCircleX[k] <= 0) continue;
            const auto p = t_.ToWindow(rings_.HyperCircleX[k], rings_.HyperCircleY[k]);
            SetDraw(14);
            // The main ring has the radius that JumpToward uses as jump length; the two rings in
            // the other colour lie 10 units inside and outside it.
            c_.Circle(p.x, p.y, t_.Length(350));
            SetDraw(6);
            c_.Circle(p.x, p.y, t_.Length(340));
            c_.Circle(p.x, p.y, t_.Length(360));
            c_.Line(p.x - 10, p.y, p.x + 10, p.y, ChartColor::Console(14));
            c_.Line(p.x, p.y - 10, p.x, p.y + 10, ChartColor::Console(14));
        }
    }

    void Explosions() {
        SetDraw(4);
        const auto& objects = *s_.objects;
        const int count = std::min<int>(objects.explosionCount, kMaxExplosions);
        // The fixed 2 pixels keep the star visible when the scaled part becomes very small.
        const std::int32_t s = t_.Length(5) + 2;
        for (int i = 1; i <= count; ++i) {
            const auto& e = objects.explosions.at(static_cast<std::size_t>(i));
            if (e.X <= 0 || !t_.StrictlyVisible(e.X, e.Y)) continue;
            Star(t_.ToWindow(e.X, e.Y), s);
        }
    }

    void Markers() {
        ForgetDraw();
        auto& objects = *s_.objects;
        const int count = std::min<int>(objects.ufoCount, kMaxUfos);
        const std::int32_t s = t_.Length(3) + 4;
        for (int i = 1; i <= count; ++i) {
            auto& marker = objects.ufos.at(static_cast<std::size_t>(i));
            auto& r = marker.record;
            if (r.Colour < 1 || !t_.StrictlyVisible(r.X, r.Y)) continue;
            // Colours above 15 are drawn as 15.
            DrawIfDiffers(std::min<int>(r.Colour, 15));
            const auto p = t_.ToWindow(r.X, r.Y);
            Star(p, s);
            c_.Rectangle(p.x + s, p.y + s, p.x - s, p.y - s);
            if (s_.layers.waypoints) HeadingLine(p, marker.MoveDx, marker.MoveDy, 12);
            // The cap is written into the scene's record, so it outlasts this redraw: a radius of
            // 5000 is 3000 from here on. Radii up to 4 get no circle.
            if (r.Radius > 3000) r.Radius = 3000;
            if (r.Radius > 4) c_.Circle(p.x, p.y, t_.Length(r.Radius));
            if (Labels()) c_.Text(p.x - 10, p.y, MarkerLabel(i, r.Name));
        }
    }

    // An owner of 0 means nobody, and must not match a currentPlayer of 0.
    bool OwnedByPlayer(std::int32_t owner) const { return owner > 0 && owner == s_.currentPlayer; }

    void Planets() {
        SetDraw(8);
        c_.SetFontSize(ChartFontSize(zoom_));
        // Serves like ForgetDraw: outlines use only colours 1 and 7, so the first planet always
        // sets its own.
        draw_ = 0;
        // Planets with fill 0 are drawn transparent and need no fill colour, so starting from 0
        // saves a call until the first coloured planet.
        int lastFill = 0;
        c_.SetFillStyle(ChartFill::Transparent);
        const auto& planets = *s_.planets;
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            const auto& planet = planets[static_cast<std::size_t>(id)];
            if (!t_.StrictlyVisible(planet.X, planet.Y)) continue;
            const auto p = t_.ToWindow(planet.X, planet.Y);
            // The note frame is drawn first and reaches 3 pixels beyond the planet's radius, so
            // the planet's circle lies on top of it.
            if (s_.PlanetHasNote(id)) {
                SetDraw(6);
                const std::int32_t m = pr_ + 3;
                c_.Rectangle(p.x - m, p.y - m, p.x + m, p.y + m);
            }
            const bool own = OwnedByPlayer(planet.Owner);
            const int oc = own ? 1 : 7, tc = own ? 10 : 7;
            const int fill = s_.PlanetColor(id);
            c_.SetFillStyle(fill > 0 ? ChartFill::Solid : ChartFill::Transparent);
            if (fill != lastFill) {
                c_.SetFillColor(ChartColor::Console(fill));
                lastFill = fill;
            }
            DrawIfDiffers(oc);
            c_.Circle(p.x, p.y, pr_);
            // Back to transparent before the further circles; a solid fill would let them paint
            // over the planet.
            c_.SetFillStyle(ChartFill::Transparent);
            if (own) {
                SetDraw(15);
                c_.Circle(p.x, p.y, pr_ - 2);
            }
            c_.Pixel(p.x, p.y, kPlanetCentreColor);
            if (own) {
                c_.Circle(p.x, p.y, pr_ - 2);
                SetDraw(1);
                c_.Circle(p.x, p.y, pr_ - 3);
            }
            // A base adds an outer ring and a filled square over the planet's lower left quarter.
            if (planet.BaseRecordIndex > 0) {
                SetDraw(11);
                c_.Circle(p.x, p.y, pr_ + zoom_ - 1);
                c_.FilledRectangle(p.x - pr_, p.y + pr_, p.x, p.y, ChartColor::Console(11));
            }
            if (Labels()) PlanetLabels(id, p, tc);
            if (own) PlotRings(id, p);
        }
    }

    void PlanetLabels(int id, ChartPoint p, int tc) {
        SetDraw(tc);
        c_.Text(p.x, p.y, PlanetLabel(id, s_.PlanetName(id)));
        const auto native = NativeRaceText(s_.NativeRace(id));
        // Planets without a known native race get only the id and name. The colour set below for
        // natives is recorded in draw_, so the next outline is still coloured correctly.
        if (native.empty()) return;
        SetDraw(9);
        c_.Text(p.x + 20, p.y - 20, native);
    }

    // Shows a plotted value of an own planet as rings, one for each threshold it reaches, in plot
    // modes 1 to 8 only.
    void PlotRings(int id, ChartPoint p) {
        if (!s_.plot || s_.plot->PlotMode < 1 || s_.plot->PlotMode > 8) return;
        SetDraw(9);
        const auto value = s_.plot->PlotValue.at(static_cast<std::size_t>(id));
        for (int k = 1; k <= 7; ++k) {
            const auto threshold = s_.plot->PlotThresholds[static_cast<std::size_t>(k)];
            // Each step has its own radius, 2 pixels apart, and unused thresholds of 0 draw
            // nothing. Reaching steps 1 and 3 gives rings 2 and 6 pixels beyond pr_ + zoom_.
            if (threshold > 0 && value >= threshold) c_.Circle(p.x, p.y, pr_ + 2 * k + zoom_);
        }
    }

    void Ships() {
        ForgetDraw();
        auto& ships = *s_.ships;
        const int count = std::min<int>(s_.shipCount, kMaxShipId);
        for (int i = 1; i <= count; ++i) {
            auto& ship = ships[static_cast<std::size_t>(i)];
            if (ship.Owner <= 0 || !t_.StrictlyVisible(ship.X, ship.Y)) continue;
            const auto p = t_.ToWindow(ship.X, ship.Y);
            const bool own = OwnedByPlayer(ship.Owner);
            DrawIfDiffers(s_.RaceColor(ship.Owner));
            if (own) OwnShip(ship, p);
            else ForeignShip(ship, p);
            // A ship at a planet also gets a ring around it, as its cross alone would be lost in
            // the planet's own drawing.
            if (planetsByPosition_.PlanetAt(ship.X, ship.Y) > 0) {
                DrawIfDiffers(s_.RaceColor(ship.Owner));
                // A foreign ship's ring is one pixel wider, so it stays visible beside an own
                // ship's ring at the same planet.
                c_.Circle(p.x, p.y, pr_ + zoom_ + (own ? 0 : 1));
            }
        }
    }

    void OwnShip(ShipEntry& ship, ChartPoint p) {
        Cross(p, pr_);
        const bool hasVector = ship.WaypointDx != 0 || ship.WaypointDy != 0;
        if (s_.layers.waypoints && hasVector) {
            // The half unit is added before scaling: an offset of 10 at zoom 8 gives 10.5 * 8 =
            // 84, divided by 4 is 21 pixels.
            const std::int32_t ex = Div(RoundEven((ship.WaypointDx + 0.5) * zoom_), 4);
            const std::int32_t ey = Div(RoundEven((ship.WaypointDy + 0.5) * zoom_), 4);
            c_.Line(p.x, p.y, p.x + ex, p.y - ey);
        }
        // Marks above 999 cover both the open request, 1000, and the resolved values from 10000
        // up.
        if (s_.layers.hyperjump && ship.RecordIndex > 0 && ship.HyperjumpMark > 999) {
            // May rewrite the ship's mark, which is why the ship is passed as non-const. No line
            // is drawn when the waypoint is 20 units away or less.
            if (const auto jump = HyperjumpLineOf(ship, *s_.planets))
                c_.Line(p.x, p.y, p.x + t_.Length(jump->dx), p.y - t_.Length(jump->dy), ChartColor::Console(15));
        }
    }

    void ForeignShip(const ShipEntry& ship, ChartPoint p) {
        // The arms are 2 pixels longer than those of an own ship.
        Cross(p, pr_ + 2);
        if (s_.layers.waypoints && (ship.WaypointDx != 0 || ship.WaypointDy != 0))
            c_.Line(p.x, p.y, p.x + t_.Length(ship.WaypointDx), p.y - t_.Length(ship.WaypointDy));
    }

    void Contacts() {
        ForgetDraw();
        const auto& contacts = *s_.contacts;
        const auto& ships = *s_.ships;
        const int count = std::min<int>(contacts.count, kMaxContacts);
        for (int i = 1; i <= count; ++i) {
            const auto& contact = contacts.entries.at(static_cast<std::size_t>(i));
            if (contact.Id <= 0 || contact.Owner <= 0) continue;
            // A contact whose ship has an owner in the ship table belongs to the ships layer, so
            // it is not drawn a second time. The range check must come first, as it guards the
            // index.
            if (FitsShipTable(contact.Id) && ships[static_cast<std::size_t>(contact.Id)].Owner != 0) continue;
            if (!t_.StrictlyVisible(contact.X, contact.Y)) continue;
            DrawIfDiffers(s_.RaceColor(contact.Owner));
            const auto p = t_.ToWindow(contact.X, contact.Y);
            Cross(p, pr_);
            if (planetsByPosition_.PlanetAt(contact.X, contact.Y) > 0) c_.Circle(p.x, p.y, pr_ + zoom_ + 1);
        }
    }

    // Draws one measuring mark; its pixel x, or 0 when it is not drawn.
    std::int32_t Mark(std::int32_t x, std::int32_t y, int colour, ChartPoint& pixel) {
        if (x <= 0 || !t_.StrictlyVisible(x, y)) return 0;
        pixel = t_.ToWindow(x, y);
        const std::int32_t s = t_.Length(3) + 2;
        c_.Line(pixel.x - s, pixel.y, pixel.x + s, pixel.y, ChartColor::Console(colour));
        c_.Line(pixel.x, pixel.y - s, pixel.x, pixel.y + s, ChartColor::Console(colour));
        return pixel.x;
    }

    void Marks() {
        ChartPoint a, b;
        const auto ax = Mark(marks_.MarkAX, marks_.MarkAY, 1, a);
        const auto bx = Mark(marks_.MarkBX, marks_.MarkBY, 2, b);
        // The connecting line and the distance need both marks; if either is not drawn, the
        // distance text stays empty.
        if (ax == 0 || bx == 0) return;
        c_.Line(a.x, a.y, b.x, b.y, ChartColor::Console(3));
        result_.distanceText = DistanceText(marks_);
    }

    // The resource plot's one-time circles, kept until the next plot.
    void DataPlot() {
        SetDraw(15);
        c_.SetFillStyle(ChartFill::Transparent);
        for (const auto& circle : s_.plot->dataPlot) {
            const auto p = t_.ToWindow(circle.x, circle.y);
            // The radius is used in pixels as it stands, without t_.Length, so these circles keep
            // their size at every zoom while their centres move with the chart.
            c_.Circle(p.x, p.y, circle.radius);
        }
    }

    ChartCanvas& c_;
    ChartScene& s_;
    const ChartTransform& t_;
    const HyperCircleList& rings_;
    const ChartMeasureMarks& marks_;
    const std::int32_t zoom_;
    const std::int32_t pr_;
    // Built from the planet table when the painter is created. It must stay declared after s_,
    // because members are initialised in the order of declaration.
    PlanetPositionIndex planetsByPosition_{*s_.planets};
    int draw_ = -1;
    ChartRedrawResult result_;
};

}  // namespace

// The scene is passed as non-const because the markers and ships layers write to it.
ChartRedrawResult DrawChart(ChartCanvas& canvas, ChartScene& scene, const ChartTransform& transform,
                            const HyperCircleList& rings, const ChartMeasureMarks& marks) {
    return ChartPainter(canvas, scene, transform, rings, marks).Run();
}

}  // namespace vk
