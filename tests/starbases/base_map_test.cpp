// The starbase scan map on a recording canvas: the click settlement it
// shares with the planet map, the jump button's rule, and the point's
// description.
#include "starbases/base_map.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "planets/planet_screen.h"

namespace vk {
namespace {

constexpr std::int16_t kPlayer = 3;
constexpr std::int16_t kBase = 10;

struct BaseMapFixture {
    RaceTables tables{};
    std::array<std::int16_t, 501> planetColors{};
    std::array<std::int16_t, 13> raceColors{};
    MapObjects objects{};
    ScanClickState click{};
    RecordingCanvas canvas{401, 301};  // centre (200, 150)
    std::int16_t jumpTarget = 77;

    BaseMapFixture() {
        for (int r = 0; r <= 12; ++r) raceColors[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
        tables.planets[kBase] = {2000, 2000, kPlayer, 1, 1, 0};
        tables.planets[20] = {2040, 2000, kPlayer, 2, 2, 0};  // own, with a base
        tables.planets[30] = {2000, 2050, kPlayer, 3, 0, 0};  // own, no base
        tables.planets[40] = {1950, 2000, 6, 0, 0, 0};        // foreign
    }
    BaseMapResult Click(std::int16_t mode, std::int32_t dx, std::int32_t dy) {
        click = {mode, dx, dy};
        canvas.Reset();
        return DrawBaseScanMap(canvas, click, {tables, planetColors, raceColors, objects, kPlayer, kBase}, jumpTarget);
    }
    bool Ring(std::int32_t x, std::int32_t y, std::int32_t r, int colour) const {
        const auto& f = canvas.Figures();
        return std::any_of(f.begin(), f.end(), [&](const ChartFigure& g) {
            return g.kind == FigureKind::Ellipse && g.CentreX() == x && g.CentreY() == y && g.Radius() == r &&
                   g.color == ChartColor::Console(colour);
        });
    }
};

TEST(BaseMap, TheJumpButtonFollowsThePlanetAtThePoint) {
    BaseMapFixture m;
    struct Case {
        std::int32_t dx, dy;
        std::optional<bool> cmdX;
        std::int16_t target;
    };
    const Case cases[] = {
        {38, 1, true, 20},    // own planet with a base: the target
        {2, -2, false, 20},   // the base's own planet
        {1, 48, false, 20},   // own planet without a base
        {-49, 0, false, 20},  // foreign planet
    };
    for (const Case& c : cases) {
        const BaseMapResult r = m.Click(kScanLeftClick, c.dx, c.dy);
        EXPECT_TRUE(r.objectAtPoint);
        EXPECT_EQ(r.cmdX, c.cmdX) << c.dx << "," << c.dy;
        EXPECT_EQ(m.jumpTarget, c.target) << c.dx << "," << c.dy;
    }
    // A ship or empty space at the point leaves button and target alone.
    m.tables.ships[5] = {2100, 2100, 6, 0, 0};
    m.tables.shipCount = 5;
    m.jumpTarget = 0;
    BaseMapResult r = m.Click(kScanRightClick, 98, 97);
    EXPECT_EQ(m.click.ScanPointDx, 100);
    EXPECT_TRUE(r.objectAtPoint);
    EXPECT_EQ(r.cmdX, std::nullopt);
    r = m.Click(0, -120, 30);
    EXPECT_FALSE(r.objectAtPoint);
    EXPECT_EQ(r.cmdX, std::nullopt);
    EXPECT_EQ(m.jumpTarget, 0);
}

TEST(BaseMap, ClicksSettleAndTheSymbolsAreThePlanetMaps) {
    BaseMapFixture m;
    m.tables.planets[20] = m.tables.planets[30] = m.tables.planets[40] = {};
    // The base's planet is the only one in sight: a left click anywhere snaps onto it.
    m.Click(kScanLeftClick, 150, -90);
    EXPECT_EQ(m.click.ScanClickMode, 0);
    EXPECT_EQ(m.click.ScanPointDx, 0);
    EXPECT_EQ(m.click.ScanPointDy, 0);
    EXPECT_TRUE(m.Ring(200, 150, 6, 11));  // a planet with a starbase
    EXPECT_TRUE(m.Ring(200, 150, 4, 14));  // the object at the point

    // A right click next to a foreign ship at a planet takes the own ship further on.
    m.tables.planets[40] = {2010, 2000, 6, 0, 0, 0};
    m.tables.ships[3] = {2010, 2000, 6, 0, 0, 0, 0, 0, 1};
    m.tables.ships[4] = {2040, 2000, kPlayer, 0, 1};
    m.tables.ships[6] = {2000, 2060, 13, 0, 0};  // owner 13: colour 12
    m.tables.shipCount = 6;
    m.Click(kScanRightClick, 11, 0);
    EXPECT_EQ(m.click.ScanPointDx, 40);
    EXPECT_TRUE(m.Ring(210, 150, 7, 6));   // a foreign ship at a planet
    const auto& f = m.canvas.Figures();
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [](const ChartFigure& g) {
        return g.kind == FigureKind::Pixel && g.x1 == 200 && g.y1 == 90 && g.color == ChartColor::Console(12);
    }));
}

TEST(BasePoint, DescriptionOfThePoint) {
    RaceTables tables;
    tables.planets[kBase] = {2000, 2000, kPlayer, 1, 1, 0};
    tables.planets[20] = {2003, 2004, 6, 0, 0, 0};
    tables.ships[7] = {2003, 2004, 6, 0, 0};
    tables.ships[8] = {2010, 2010, kPlayer, 0, 3};
    tables.ships[9] = {2020, 2000, 6, 0, 0};
    tables.shipCount = 9;
    ContactTable contacts;
    contacts.entries[1].X = 2003;
    contacts.entries[1].Y = 2004;
    contacts.entries[1].Name = "Raider              ";
    contacts.count = 1;
    const PointSources sources{tables, contacts, kPlayer, [](int id) { return "Planet " + std::to_string(id); },
                               [](std::int16_t race) { return "Ancient"; },
                               [](std::int16_t) { return std::string("  Home Guard        "); }};
    EXPECT_EQ(DescribePlanetPoint(sources, 2000, 2000, 0, 0), (PointDescription{"Planet 10", "0.00 Light Years"}));
    EXPECT_EQ(DescribePlanetPoint(sources, 2000, 2000, 3, 4), (PointDescription{"Planet 20", "5.00 Light Years"}));
    EXPECT_EQ(DescribePlanetPoint(sources, 2000, 2000, 10, 10).scan, "Home Guard");
    EXPECT_EQ(DescribePlanetPoint(sources, 2000, 2000, 20, 0).scan, "A Ancient ship");
    EXPECT_EQ(DescribePlanetPoint(sources, 2000, 2000, 1, 1), (PointDescription{"Deep Space", "1.41 Light Years"}));
}

}  // namespace
}  // namespace vk
