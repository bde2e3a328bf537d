// The local map's rules and drawing on a recording canvas: clicks to
// waypoint offsets, arrow keys, picking and locking, settling a click on a
// planet or ship, warp circles, symbols and colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "ships/ship_map.h"

namespace vk {
namespace {

// Checks the local map by arithmetic on offsets and by comparing recorded figures. The first tests
// call the click, key and picking functions directly with plain values. The drawing tests fill a
// race table, a ship and the map objects, draw them onto a RecordingCanvas and turn its figures
// into Drawn values, which are then searched by centre, colour and radius. One map unit is one
// pixel and y grows upwards on the map but downwards on the canvas, so a point east and north of
// the centre is drawn to the right of it and above. Drawing also has effects of its own: it can
// move the waypoint and call for navigation.
constexpr std::int16_t kMapPlayer = 3;

// A recorded figure in the maps' terms: a circle as its centre and radius
// (with its fill), a pixel as one point.
struct Drawn {
    // For an ellipse x1 and y1 hold the centre, x2 the radius and y2 stays 0; the other kinds keep
    // their own corners, or one point for a pixel.
    FigureKind kind = FigureKind::Clear;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ChartColor color;
    // Copied only from ellipses. Expected values that leave it out therefore ask for a transparent
    // circle.
    ChartFill fill = ChartFill::Transparent;
    // Compares every field, so std::count with a whole Drawn matches kind, place, colour and fill
    // together.
    bool operator==(const Drawn&) const = default;
};

// Keeps the order of drawing, on which the radius lists in the tests below depend.
std::vector<Drawn> AsDrawn(const std::vector<ChartFigure>& figures) {
    std::vector<Drawn> out;
    for (const ChartFigure& f : figures) {
        if (f.kind == FigureKind::Ellipse) out.push_back({f.kind, f.CentreX(), f.CentreY(), f.Radius(), 0, f.color, f.fill});
        else if (f.kind == FigureKind::Pixel) out.push_back({f.kind, f.x1, f.y1, 0, 0, f.color});
        else out.push_back({f.kind, f.x1, f.y1, f.x2, f.y2, f.color});
    }
    return out;
}

TEST(ShipMapClicks, PointsBecomeOffsetsFromTheCentre) {
    // An odd width has no middle pixel, so the half is rounded to the nearest even number: 401
    // gives 200.5 and then 200, while 403 gives 201.5 and then 202.
    const MapCentre c = CentreOf(401, 300);
    EXPECT_EQ(c.cw, 200) << "200.5 rounds to the even 200";
    EXPECT_EQ(CentreOf(403, 300).cw, 202);
    EXPECT_EQ(c.ch, 150);
    struct Case {
        int px, py;
        Offset offset;
    };
    // With the centre at (200, 150), the point (230, 110) is 30 to the right and 40 above, hence
    // {30, 40}. The lower left corner (0, 300) gives {-200, -150}, both negative.
    for (const Case& k : {Case{230, 110, {30, 40}}, Case{200, 150, {0, 0}}, Case{0, 300, {-200, -150}}})
        EXPECT_EQ(OffsetOfPoint(k.px, k.py, c), k.offset) << k.px << "," << k.py;
    EXPECT_EQ(EffectiveButtons(kLeftButton, 1), kMiddleButton) << "Shift alone makes a middle click";
    EXPECT_EQ(EffectiveButtons(kLeftButton | kRightButton, 0), kLeftButton | kRightButton);
    EXPECT_EQ(EffectiveButtons(kLeftButton, 3), kLeftButton) << "Shift with Ctrl is not Shift alone";
}

TEST(ShipMapKeys, ArrowsStepTheWaypointUntilItIsAThousandAway) {
    struct Case {
        int key, shift;
        std::optional<Offset> step;
    };
    // Keys 37 to 40 are the left, up, right and down arrows. Shift state 1 makes the step ten
    // long, state 2 leaves it at one, and a key that is no arrow gives no step at all.
    for (const Case& c : {Case{37, 0, Offset{-1, 0}}, Case{38, 0, Offset{0, 1}}, Case{39, 0, Offset{1, 0}},
                          Case{40, 0, Offset{0, -1}}, Case{38, 1, Offset{0, 10}}, Case{37, 2, Offset{-1, 0}},
                          Case{65, 0, std::nullopt}})
        EXPECT_EQ(ArrowKeyStep(c.key, c.shift), c.step) << c.key;
    ShipRecord ship;
    // The offset before the step decides. From 999 the step is taken and lands on 1000; from there
    // even a step back towards the ship is refused and the waypoint stays put.
    ship.WaypointDx = 999;
    EXPECT_TRUE(StepWaypoint(ship, {1, 0}));
    EXPECT_EQ(ship.WaypointDx, 1000);
    EXPECT_FALSE(StepWaypoint(ship, {-1, 0}));
    EXPECT_EQ(ship.WaypointDx, 1000);
}

TEST(ShipMapPick, NearestOwnShipAndMarker) {
    ShipTable ships{};
    ships[4] = {1100, 1000, kMapPlayer};
    ships[6] = {900, 1000, kMapPlayer};
    // A foreign ship only one unit from the first point asked for, so a search that ignored the
    // owner would return 8.
    ships[8] = {1000, 1001, 5};
    EXPECT_EQ(NearestOwnShip(ships, 8, kMapPlayer, 1000, 1000), 4) << "equal distances keep the lower id";
    // Ship 6 is just 20 away from x = 880 but lies above the limit of 5, so ship 4 wins at a
    // distance of 220.
    EXPECT_EQ(NearestOwnShip(ships, 5, kMapPlayer, 880, 1000), 4) << "ships above ShipCount are not looked at";
    EXPECT_EQ(NearestOwnShip(ships, 8, kMapPlayer, 4100, 1000), 0) << "3000 away is too far";

    MapObjects objects;
    objects.ufoCount = 3;
    objects.ufos[1].record = UfoRecord{};
    // Markers 2 and 3 carry a colour, this one has colour 0, and it is not the answer to any of
    // the questions below.
    objects.ufos[1].record.Colour = 0;
    objects.ufos[2].record.Colour = 4;
    objects.ufos[2].record.X = 1100;
    objects.ufos[2].record.Y = 1000;
    // From (1000, 1000) this marker is 60 across and 80 up, which is exactly 100, the same as
    // marker 2. Both sit on the limit, and so neither is found.
    objects.ufos[3].record.Colour = 4;
    objects.ufos[3].record.X = 1060;
    objects.ufos[3].record.Y = 1080;
    EXPECT_EQ(NearestMarker(objects, 1000, 1000), std::nullopt) << "exactly 100 away is not nearer than 100";
    // One unit to the right brings marker 2 to 99 and marker 3 to about 99.4, so both are in reach
    // and the nearer one is taken.
    EXPECT_EQ(NearestMarker(objects, 1001, 1000), 2);
    EXPECT_EQ(NearestMarker(objects, 1060, 1060), 3);

    // Both coordinates must lie strictly between 700 and 3300; each of the two refusals puts one
    // coordinate exactly on a limit.
    EXPECT_TRUE(CursorLockable(701, 3299));
    EXPECT_FALSE(CursorLockable(700, 2000));
    EXPECT_FALSE(CursorLockable(2000, 3300));
}

// Holds everything a scene refers to, so a test changes a member and draws again to see the
// effect. GoogleTest builds a new fixture for each test, so nothing carries over from one to the
// next.
class ScanMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables.shipCount = 30;
        tables.raceLoaded = 1;
        ship.Id = 1;
        ship.Owner = kMapPlayer;
        ship.X = 2000;
        ship.Y = 2000;
        ship.Warp = 6;
        // The table's row for the same ship as the record above, at the same place. The two must
        // agree, because the map is centred on the ship and a settled click is written to both.
        tables.ships[1] = {2000, 2000, kMapPlayer, 0, 1};
        raceColors[kMapPlayer] = 10;
        // Outside the console colours 0 to 15 on purpose: figures of race 5 are expected in colour
        // 0.
        raceColors[5] = 20;
    }

    // Built anew for each drawing, so switches changed between two drawings take effect. The
    // callbacks capture the fixture, which must outlive the scene.
    ScanMapScene Scene() {
        return {tables, planetColors, raceColors, objects, kMapPlayer, 1, showMines, fillMines, circles,
                [this](std::int16_t id) { return id == doubleSpeedShip; }, [this] { ++navigations; }};
    }

    // On a 400 by 300 canvas the ship stands at (200, 150), so a map point is drawn at x = 200 +
    // dx and y = 150 - dy. The snap request is used up by the drawing, which sets it back to 0;
    // the check here makes every test confirm that.
    std::vector<Drawn> Draw(std::int16_t snap = 0) {
        RecordingCanvas canvas(400, 300);
        DrawScanMap(canvas, ship, snap, Scene());
        EXPECT_EQ(snap, 0);
        return AsDrawn(canvas.Figures());
    }

    // Radii come back in drawing order and not sorted, so the expected lists also fix which circle
    // is drawn first.
    static std::vector<int> CircleRadii(const std::vector<Drawn>& figures, ChartColor colour, int x, int y) {
        std::vector<int> radii;
        for (const Drawn& f : figures)
            if (f.kind == FigureKind::Ellipse && f.color == colour && f.x1 == x && f.y1 == y) radii.push_back(f.x2);
        return radii;
    }

    RaceTables tables;
    // Indexed directly by planet id, so 501 entries reach id 500; the race colours below reach
    // race 12 in the same way.
    std::array<std::int16_t, 501> planetColors{};
    std::array<std::int16_t, 13> raceColors{};
    MapObjects objects;
    ShipRecord ship;
    bool showMines = false, fillMines = false;
    WarpCircles circles{true, false, false};
    std::int16_t doubleSpeedShip = 0;
    // Counts over all drawings of a test, so it has to be read before a second drawing if one call
    // is expected.
    int navigations = 0;
};

TEST_F(ScanMapTest, WarpCirclesOfTheCurrentShip) {
    const ChartColor grey = ChartColor::Rgb(128, 128, 128), own = ChartColor::Rgb(128, 128, 0);
    auto figures = Draw();
    // Each radius is the warp squared: 4, 5, 7, 8 and 9 in grey. Warp 6 is missing here because it
    // is the ship's own and is drawn in the other colour with radius 36.
    EXPECT_EQ(CircleRadii(figures, grey, 200, 150), (std::vector<int>{16, 25, 49, 64, 81}));
    EXPECT_EQ(CircleRadii(figures, own, 200, 150), std::vector<int>{36});
    circles.onlyOdd = true;
    figures = Draw();
    // Only the grey circles are thinned out, to warps 5, 7 and 9; the ship's own warp 6 stays
    // although it is even.
    EXPECT_EQ(CircleRadii(figures, grey, 200, 150), (std::vector<int>{25, 49, 81}));
    EXPECT_EQ(CircleRadii(figures, own, 200, 150), std::vector<int>{36});
    circles = {true, false, false};
    doubleSpeedShip = 1;
    // The last grey circle is warp 9, whose radius doubles from 81 to 162 when the callback names
    // this ship.
    EXPECT_EQ(CircleRadii(Draw(), grey, 200, 150).back(), 162);
    circles.display = false;
    EXPECT_TRUE(CircleRadii(Draw(), grey, 200, 150).empty());
}

TEST_F(ScanMapTest, OtherShipsGetTheCurrentWarpCircleAndTheirSymbols) {
    tables.ships[7] = {2050, 2020, 5, 0, 0, 0, 0, 0, 0};   // foreign in space; colour 20 draws as 0
    tables.ships[8] = {1950, 1980, 5, 0, 0, 0, 0, 0, 1};   // foreign at a planet
    tables.ships[9] = {1900, 2100, kMapPlayer, 0, 2, 0, 0, 0, 2};  // own at a planet
    tables.ships[10] = {2300, 2000, 5};                      // outside the map
    circles.allShips = true;
    auto figures = Draw();
    // Offset (50, 20) is drawn at (250, 130). The radius 36 comes from the current ship's warp 6,
    // since these rows give no warp of their own to expect.
    EXPECT_EQ(CircleRadii(figures, ChartColor::Console(0), 250, 130), std::vector<int>{36});
    EXPECT_TRUE(std::count(figures.begin(), figures.end(),
                           Drawn{FigureKind::Pixel, 250, 130, 0, 0, ChartColor::Console(0)}));
    EXPECT_TRUE(std::count(figures.begin(), figures.end(),
                           Drawn{FigureKind::Pixel, 251, 130, 0, 0, ChartColor::Console(0)}));
    // The warp circle comes first, then the ring of a ship at a planet: 7 for a foreign ship, 5
    // for an own one. Ship 7 in space has two pixels side by side instead.
    EXPECT_EQ(CircleRadii(figures, ChartColor::Console(0), 150, 170), (std::vector<int>{36, 7}));
    EXPECT_EQ(CircleRadii(figures, ChartColor::Console(10), 100, 50), (std::vector<int>{36, 5}));
    EXPECT_TRUE(CircleRadii(figures, ChartColor::Console(0), 500, 150).empty());
    circles.onlyOdd = true;
    EXPECT_EQ(CircleRadii(Draw(), ChartColor::Console(0), 250, 130), std::vector<int>{})
        << "with Only odd the other ships get no circle";
}

TEST_F(ScanMapTest, AClickSettlesOnTheNearestPlanetOrShipInView) {
    tables.planets[20] = {2030, 2040};
    tables.planets[21] = {2040, 2030};  // the same rounded distance as 20 from (2035, 2035)
    tables.planets[22] = {2300, 2035};  // outside the map
    tables.ships[7] = {2031, 2036, 5};  // foreign, in space
    tables.ships[8] = {2030, 2040, 5};  // foreign, orbiting planet 20: not pickable
    // The click lies at (2035, 2035). Planets 20 and 21 are both about 7.1 away, and ship 7 about
    // 4.1.
    ship.WaypointDx = 35;
    ship.WaypointDy = 35;
    Draw(kSnapToPlanet);
    EXPECT_EQ(ship.WaypointDx, 30) << "the lower id wins a tie";
    EXPECT_EQ(ship.WaypointDy, 40);
    // Settling changes the table's row as well as the ship record.
    EXPECT_EQ(tables.ships[1].WaypointDx, 30);
    ship.WaypointDx = 35;
    ship.WaypointDy = 35;
    Draw(kSnapToShip);
    EXPECT_EQ(ship.WaypointDx, 31);
    ship.WaypointDx = 2;
    ship.WaypointDy = 1;
    Draw(kSnapToShip);
    EXPECT_EQ(ship.WaypointDx, 0) << "a ship click near the ship settles on the ship itself";
    EXPECT_EQ(ship.WaypointDy, 0);
    // The click at (2290, 2035) is only 10 from planet 22, but that planet would be drawn at x =
    // 500 on a canvas 400 wide. Of the two in view, planet 21 is nearer, about 250 against 260, so
    // the offset becomes 40.
    ship.WaypointDx = 290;
    ship.WaypointDy = 35;
    Draw(kSnapToPlanet);
    EXPECT_EQ(ship.WaypointDx, 40) << "a planet outside the picture is never chosen";
}

TEST_F(ScanMapTest, PlanetsMarkersMinefieldsAndTheWaypointNavigation) {
    tables.planets[20] = {2030, 2040, kMapPlayer, 4, 2};
    planetColors[20] = 13;
    tables.ships[7] = {2030, 2040, 5};
    // Puts the waypoint exactly on planet 20 and ship 7, the condition for the navigation call
    // counted below.
    ship.WaypointDx = 30;
    ship.WaypointDy = 40;
    objects.ufoCount = 2;
    objects.ufos[1].record.Colour = 99;
    objects.ufos[1].record.X = 1950;
    objects.ufos[1].record.Y = 1950;
    objects.ufos[2].record.Colour = 0;
    objects.minefieldCount = 1;
    objects.minefields[1] = {2100, 2000, 80, 12, "   "};
    objects.ionStormCount = 1;
    objects.ionStorms[1] = {1900, 1900, 60, 10};

    auto figures = Draw();
    EXPECT_EQ(navigations, 1) << "once, though a ship stands there too";
    // Three rings share the planet's centre, two of them with radius 4, so they can be told apart
    // only by colour.
    const auto planetRing = CircleRadii(figures, ChartColor::Console(13), 230, 110);
    EXPECT_EQ(planetRing, std::vector<int>{4});
    EXPECT_EQ(CircleRadii(figures, ChartColor::Console(9), 230, 110), std::vector<int>{4});
    EXPECT_EQ(CircleRadii(figures, ChartColor::Console(11), 230, 110), std::vector<int>{6});
    // Marker 1 is drawn around (150, 200) as a square reaching 7 pixels each way, and its colour
    // 99 comes out as 15.
    EXPECT_TRUE(std::count(figures.begin(), figures.end(),
                           Drawn{FigureKind::Rectangle, 143, 193, 157, 207, ChartColor::Console(15)}));
    EXPECT_TRUE(CircleRadii(figures, ChartColor::Console(13), 300, 150).empty()) << "mines off";

    showMines = true;
    fillMines = true;
    figures = Draw();
    const auto web = std::find_if(figures.begin(), figures.end(), [](const Drawn& f) {
        return f.kind == FigureKind::Ellipse && f.x1 == 300 && f.y1 == 150;
    });
    // Stops the test here if no circle was found, since the next lines read through the iterator.
    ASSERT_NE(web, figures.end());
    EXPECT_EQ(web->color, ChartColor::Console(13));
    EXPECT_EQ(web->fill, ChartFill::CrossHatch);
    // The storm at offset (-100, -100) is drawn at (100, 250) with its own radius of 60.
    EXPECT_EQ(CircleRadii(figures, ChartColor::Console(6), 100, 250), std::vector<int>{60});
}

TEST(ShipPickMap, SymbolsOfPlanetsAndShips) {
    RaceTables tables;
    tables.shipCount = 20;
    tables.planets[5] = {1000, 1000, kMapPlayer, 1, 1};
    tables.ships[1] = {1000, 1000, 7, 0, 0, 0, 0, 0, 1};   // foreign orbiting
    tables.ships[2] = {1000, 1000, kMapPlayer, 0, 2, 0, 0, 0, 2};
    tables.ships[3] = {1010, 990, kMapPlayer, 0, 3};
    tables.ships[4] = {990, 1010, 7};
    RecordingCanvas canvas(200, 200);
    // The map is centred on the given point and not on a ship: (1000, 1000) falls on (100, 100) of
    // this canvas.
    DrawPickMap(canvas, tables, kMapPlayer, 1000, 1000);
    const auto f = AsDrawn(canvas.Figures());
    // Asks for exactly one match, so a symbol drawn twice fails as well as one that is absent.
    const auto has = [&](const Drawn& want) { return std::count(f.begin(), f.end(), want) == 1; };
    const ChartColor red = ChartColor::Console(12), green = ChartColor::Console(10);
    EXPECT_TRUE(has(Drawn{FigureKind::Pixel, 100, 100, 0, 0, ChartColor::Console(15)}));
    EXPECT_TRUE(has(Drawn{FigureKind::Pixel, 100, 101, 0, 0, ChartColor::Console(15)}));
    EXPECT_TRUE(has(Drawn{FigureKind::Ellipse, 100, 100, 4, 0, ChartColor::Console(9)}));
    EXPECT_TRUE(has(Drawn{FigureKind::Ellipse, 100, 100, 6, 0, ChartColor::Console(11)}));
    // The rings keep planet and ships apart at one shared centre: 4 and 6 for the planet, 5 for
    // the own ship and 7 for the foreign one.
    EXPECT_TRUE(has(Drawn{FigureKind::Ellipse, 100, 100, 7, 0, red}));
    EXPECT_TRUE(has(Drawn{FigureKind::Ellipse, 100, 100, 5, 0, green}));
    // Ship 3 is 10 east and 10 south of the centre, so both canvas coordinates grow to 110; ship 4
    // lies the opposite way at (90, 90).
    EXPECT_TRUE(has(Drawn{FigureKind::Pixel, 110, 110, 0, 0, green}));
    EXPECT_TRUE(has(Drawn{FigureKind::Pixel, 111, 110, 0, 0, green}));
    EXPECT_TRUE(has(Drawn{FigureKind::Pixel, 90, 90, 0, 0, red}));
    EXPECT_TRUE(has(Drawn{FigureKind::Pixel, 91, 90, 0, 0, red}));
}

}  // namespace
}  // namespace vk
