// The planet scan map on a recording canvas: settling a left click on the
// nearest planet and a right click on the nearest eligible ship, the
// pointer, the symbols and colours, what is visible, the pointed planet.
#include <gtest/gtest.h>

#include <algorithm>

#include "planets/planet_map.h"

namespace vk {
namespace {

constexpr std::int16_t kPlayer = 3;
constexpr ChartColor C(int i) { return ChartColor::Console(i); }

// Holds one own planet, id 10 at (2000, 2000), as the current planet; tests add to the tables, set
// a click and call Draw. One map unit is one pixel and y runs upwards on the map but downwards on
// the canvas, so (2100, 2050) lands at pixel (300, 100).
struct MapFixture {
    RaceTables tables{};
    std::array<std::int16_t, 501> planetColors{};
    std::array<std::int16_t, 13> raceColors{};
    MapObjects objects{};
    ScanClickState click{};
    RecordingCanvas canvas{401, 301};  // centre (200, 150)
    std::int16_t current = 10;

    MapFixture() {
        // Owner r gets colour r, so an expected ship colour can be read as its owner's number:
        // owner 7 is looked for as C(7).
        for (int r = 0; r <= 12; ++r) raceColors[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
        tables.planets[10] = {2000, 2000, kPlayer, 1, 0, 0};
    }
    // Clearing the canvas first keeps the counts to a single drawing. The click state and
    // planetColors are changed by the drawing: the offset settles, the mode goes back to 0 and
    // colours out of range are corrected, so both must outlive the call to be checked.
    PlanetMapResult Draw() {
        canvas.Reset();
        return DrawPlanetMap(canvas, click, {tables, planetColors, raceColors, objects, kPlayer, current});
    }
    // The offset is counted from the current planet, not in pixels or absolute positions. Mode 0
    // places the pointer without asking for it to settle.
    void Click(std::int16_t mode, std::int32_t dx, std::int32_t dy) {
        click.ScanClickMode = mode;
        click.ScanPointDx = dx;
        click.ScanPointDy = dy;
    }
    // Circles drawn around pixel (x, y) with radius r in colour c.
    int Circles(std::int32_t x, std::int32_t y, std::int32_t r, ChartColor c) const {
        const auto& f = canvas.Figures();
        // A count rather than a yes or no, because rings may coincide: the centre ring and the
        // own-planet ring share place, radius and colour.
        return static_cast<int>(std::count_if(f.begin(), f.end(), [&](const ChartFigure& g) {
            return g.kind == FigureKind::Ellipse && g.CentreX() == x && g.CentreY() == y && g.Radius() == r &&
                   g.color == c;
        }));
    }
    bool PixelAt(std::int32_t x, std::int32_t y, ChartColor c) const {
        const auto& f = canvas.Figures();
        return std::any_of(f.begin(), f.end(), [&](const ChartFigure& g) {
            return g.kind == FigureKind::Pixel && g.x1 == x && g.y1 == y && g.color == c;
        });
    }
};

// Seen from planet 10, the candidates lie at offsets (40, 0), (60, 0) and (50, 10).
TEST(PlanetMapClicks, LeftClickSettlesOnTheNearestPlanet) {
    MapFixture m;
    m.tables.planets[20] = {2040, 2000, 6, 0, 0, 0};
    m.tables.planets[30] = {2060, 2000, kPlayer, 2, 0, 0};
    m.tables.planets[40] = {2050, 2010, kPlayer, 3, 0, 0};
    struct Case {
        std::int32_t dx, dy;
        std::int32_t toDx, toDy;
        std::int16_t pointed;
    };
    // For the click (52, 8) the squared distances are 208 to planet 20, 128 to planet 30 and 8 to
    // planet 40, so 40 wins. An id to jump to is expected just for own planets other than the
    // current one; the rest give 0.
    const Case cases[] = {
        {45, 0, 40, 0, 0},      // foreign planet 20: no jump
        {58, 1, 60, 0, 30},     // own planet 30
        {52, 8, 50, 10, 40},    // the nearest of three
        {50, 0, 40, 0, 0},      // 20 and 30 both 10 away, 40 also 10: the lowest id
        {5, -3, 0, 0, 0},       // nearer the current planet: back to the centre
    };
    // The fixture carries over from case to case, so the click has to be set again before each
    // drawing.
    for (const Case& c : cases) {
        m.Click(kScanLeftClick, c.dx, c.dy);
        const PlanetMapResult r = m.Draw();
        // Mode 0 means the click is used up; a later redraw keeps the settled offset instead of
        // searching again.
        EXPECT_EQ(m.click.ScanClickMode, 0);
        EXPECT_EQ(m.click.ScanPointDx, c.toDx) << c.dx << "," << c.dy;
        EXPECT_EQ(m.click.ScanPointDy, c.toDy) << c.dx << "," << c.dy;
        EXPECT_TRUE(r.objectAtPoint);
        EXPECT_EQ(r.pointedPlanetId, c.pointed) << c.dx << "," << c.dy;
        // Unlike pointedPlanetId, this is also set for the foreign planet and for the current one.
        EXPECT_GT(r.planetAtPoint, 0);
        EXPECT_EQ(m.Circles(200 + c.toDx, 150 - c.toDy, 4, C(14)), 1) << "the object at the point is marked";
    }
}

// Three stages on one fixture: no eligible ship, then own ships in space, then an own ship
// orbiting a planet.
TEST(PlanetMapClicks, RightClickSettlesOnAnEligibleShip) {
    MapFixture m;
    m.tables.planets[20] = {2040, 2000, 6, 0, 0, 0};
    m.tables.ships[5] = {2040, 2000, 6, 100, 0, 0, 0, 0, 1};   // foreign, orbiting planet 20: not eligible
    // The count is the highest ship id to look at, not the number of ships, so it must grow with
    // each higher id used.
    m.tables.shipCount = 5;
    m.Click(kScanRightClick, 37, 2);
    PlanetMapResult r = m.Draw();
    EXPECT_EQ(m.click.ScanPointDx, 37) << "no eligible ship: the point stays where clicked";
    EXPECT_EQ(m.click.ScanPointDy, 2);
    EXPECT_FALSE(r.objectAtPoint) << "neither label changes";
    EXPECT_EQ(r.pointedPlanetId, 0);
    EXPECT_EQ(r.planetAtPoint, 0);
    EXPECT_EQ(m.Circles(237, 148, 4, C(10)), 1) << "the pointer is drawn at the clicked spot";

    // Offset (30, -10) is about 13.9 from the click, and ship 9 at (-50, 0) is 87 away. Foreign
    // ship 5 is nearest at about 3.6 but must be passed over, so the point goes to ship 7.
    m.tables.ships[7] = {2030, 1990, kPlayer, 100, 1, 0, 0, 0, 0};   // own, in space
    m.tables.ships[9] = {1950, 2000, kPlayer, 100, 2, 0, 0, 0, 0};
    m.tables.shipCount = 9;
    m.Click(kScanRightClick, 37, 2);
    r = m.Draw();
    EXPECT_EQ(m.click.ScanPointDx, 30);
    EXPECT_EQ(m.click.ScanPointDy, -10);
    EXPECT_TRUE(r.objectAtPoint);

    // An own ship orbiting a planet may be taken: the planet is described first.
    m.tables.ships[11] = {2040, 2000, kPlayer, 100, 3, 0, 0, 0, 2};
    m.tables.shipCount = 11;
    m.Click(kScanRightClick, 41, 1);
    r = m.Draw();
    // Ship 5 shares this spot, but the first stage showed that it does not draw the point, so ship
    // 11 must have done it.
    EXPECT_EQ(m.click.ScanPointDx, 40);
    EXPECT_EQ(m.click.ScanPointDy, 0);
    EXPECT_TRUE(r.objectAtPoint);
}

TEST(PlanetMapClicks, PointerOnNothingPointsAtNoPlanet) {
    MapFixture m;
    m.tables.planets[30] = {2060, 2000, kPlayer, 2, 0, 0};
    m.Click(kScanLeftClick, 58, 0);
    EXPECT_EQ(m.Draw().pointedPlanetId, 30);
    // Another planet becomes current; the offset now lies on empty space.
    m.tables.planets[11] = {1500, 1500, kPlayer, 4, 0, 0};
    m.current = 11;
    // No new click is set, so the offset (60, 0) stands and now means (1560, 1500). The pointed
    // planet has to be worked out again at each drawing, not kept from the last one.
    const PlanetMapResult r = m.Draw();
    EXPECT_FALSE(r.objectAtPoint);
    EXPECT_EQ(r.pointedPlanetId, 0) << "a double click must not jump to a planet no longer under the pointer";
}

TEST(PlanetMapDrawing, PointerCentreAndSymbols) {
    MapFixture m;
    m.tables.planets[10].BaseRecordIndex = 1;
    m.planetColors[10] = 5;
    m.tables.planets[21] = {2100, 2050, 6, 0, 0, 0};
    m.planetColors[21] = 20;  // beyond the palette
    // No planet 22 is set up, so the correction of colours must cover entries that are not drawn.
    m.planetColors[22] = -4;
    m.tables.ships[1] = {1990, 2000, kPlayer, 1, 1, 0, 0, 0, 0};  // own in space
    // Ships 1 to 4 pair own and foreign with in space and at a planet, as each combination has its
    // own symbol; the last value is nonzero for a ship at a planet.
    m.tables.ships[2] = {2000, 2000, kPlayer, 1, 2, 0, 0, 0, 2};  // own at a planet
    m.tables.ships[3] = {1980, 1990, 7, 1, 0, 0, 0, 0, 0};        // foreign in space
    m.tables.ships[4] = {2100, 2050, 7, 1, 0, 0, 0, 0, 1};        // foreign at a planet
    m.tables.ships[5] = {1970, 1970, 12, 1, 0, 0, 0, 0, 0};       // owner 12
    m.tables.shipCount = 5;
    m.Click(0, 30, 40);
    m.Draw();
    const auto& f = m.canvas.Figures();
    ASSERT_FALSE(f.empty());
    // Figures are recorded in drawing order: the canvas is cleared, then the pointer line is
    // drawn, so the symbols come on top of it.
    EXPECT_EQ(f[0].kind, FigureKind::Clear);
    EXPECT_EQ(f[1].kind, FigureKind::Line);
    EXPECT_EQ(std::tie(f[1].x1, f[1].y1, f[1].x2, f[1].y2), std::make_tuple(200, 150, 230, 110));
    EXPECT_EQ(f[1].color, C(10));
    EXPECT_EQ(m.Circles(230, 110, 4, C(10)), 1);
    EXPECT_EQ(m.Circles(200, 150, 4, C(9)), 2) << "the centre ring and the own-planet ring";
    EXPECT_EQ(m.Circles(200, 150, 4, C(5)), 1) << "the marking colour";
    EXPECT_EQ(m.Circles(200, 150, 6, C(11)), 1) << "the starbase ring";
    EXPECT_TRUE(m.PixelAt(199, 150, C(15)));
    EXPECT_TRUE(m.PixelAt(200, 150, C(15)));
    EXPECT_EQ(m.Circles(300, 100, 4, C(15)), 1) << "colour 20 is drawn as 15";
    EXPECT_EQ(m.planetColors[21], 15) << "and stored back as 15";
    EXPECT_EQ(m.planetColors[22], 0);
    // An own ship in space is two pixels one above the other; a foreign one is two side by side,
    // ending at its true x, as with 179 and 180 for ship 3.
    EXPECT_TRUE(m.PixelAt(190, 150, C(3)) && m.PixelAt(190, 151, C(3))) << "own ship in space";
    EXPECT_EQ(m.Circles(200, 150, 5, C(3)), 1) << "own ship at a planet";
    EXPECT_TRUE(m.PixelAt(179, 160, C(7)) && m.PixelAt(180, 160, C(7))) << "foreign ship in space";
    EXPECT_EQ(m.Circles(300, 100, 7, C(7)), 1) << "foreign ship at a planet";
    EXPECT_TRUE(m.PixelAt(169, 180, C(12))) << "owner 12 in colour 12";
}

// The canvas of 401 by 301 has half sizes 200 and 150, and an offset must be smaller than these on
// either side to be drawn.
TEST(PlanetMapDrawing, OnlyWhatLiesInsideTheHalfSizes) {
    MapFixture m;
    m.tables.planets[20] = {2200, 2000, 6, 0, 0, 0};  // exactly 200 to the right: not drawn
    m.tables.planets[21] = {2199, 2000, 6, 0, 0, 0};
    m.tables.planets[22] = {2000, 2150, 6, 0, 0, 0};  // exactly 150 up: not drawn
    m.tables.planets[23] = {2000, 1851, 6, 0, 0, 0};
    m.Draw();
    // Column 400 exists on this canvas, so the missing pixel shows the limit of the map and not
    // the canvas edge.
    EXPECT_FALSE(m.PixelAt(400, 150, C(15)));
    EXPECT_TRUE(m.PixelAt(399, 150, C(15)));
    EXPECT_FALSE(m.PixelAt(200, 0, C(15)));
    EXPECT_TRUE(m.PixelAt(200, 299, C(15)));
}

TEST(PlanetMapDrawing, Markers) {
    MapFixture m;
    // Markers are numbered from 1, so a count of 3 takes in entries 1 to 3.
    m.objects.ufoCount = 3;
    m.objects.ufos[1].record.Colour = 0;
    m.objects.ufos[1].record.X = 2010;
    m.objects.ufos[1].record.Y = 2000;
    m.objects.ufos[2].record.Colour = 99;
    m.objects.ufos[2].record.X = 2020;
    m.objects.ufos[2].record.Y = 2000;
    m.objects.ufos[3].record.Colour = 4;
    m.objects.ufos[3].record.X = 2030;
    m.objects.ufos[3].record.Y = 2000;
    // The pointer is put right on marker 2, so that the last check has something under the point.
    m.Click(0, 20, 0);
    const PlanetMapResult r = m.Draw();
    const auto lines = m.canvas.Figures();
    // A marker is recognised by figures whose left edge is 7 pixels left of its centre, 213 for
    // the marker at 220. The pointer line starts at 200 in colour 10 and is not counted.
    const auto linesAt = [&](std::int32_t x, ChartColor c) {
        return std::count_if(lines.begin(), lines.end(), [&](const ChartFigure& g) {
            return (g.kind == FigureKind::Line || g.kind == FigureKind::Rectangle) && g.color == c &&
                   std::min(g.x1, g.x2) == x - 7;
        });
    };
    EXPECT_EQ(linesAt(210, C(0)), 0) << "colour 0 is not in use";
    EXPECT_EQ(linesAt(220, C(15)), 4) << "colour 99 is drawn as 15: three lines reaching left and the box";
    EXPECT_EQ(linesAt(230, C(4)), 4);
    EXPECT_FALSE(r.objectAtPoint) << "markers never call for a description";
}

}  // namespace
}  // namespace vk
