// The ship screen's local map on a real X window: the warp circles of the
// current ship and the symbols of the ships around it, grabbed back from
// the screen where the map puts them.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/console_colors.h"
#include "shell/shell_state.h"
#include "ships/ship_map.h"
#include "ships/ui/ship_local_map.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr int kRace = 3;

// A bare form with one black picture box of 400 by 300, so the map's centre is known to be (200,
// 150) and nothing else can paint over it.
class frmLocalMapProbe : public platform::FormClass<frmLocalMapProbe> {
public:
    frmLocalMapProbe() : FormClass("frmLocalMapProbe") {
        PicMap = new platform::PictureBox(this, "PicMap");
        PicMap->setGeometry(0, 0, 400, 300);
        PicMap->SetBackColor(QColor(0, 0, 0));
        SetBackColor(QColor(0, 0, 0));
        resize(400, 300);
    }
    platform::PictureBox* PicMap;
};

// True when the colour shows at (x, y) or right beside it.
bool ShowsNear(const QImage& shot, int x, int y, const QColor& colour) {
    // One pixel of play in each direction allows for rounding in the circles, but the colour must
    // match exactly. The point must lie at least one pixel inside the image.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (shot.pixelColor(x + dx, y + dy).rgb() == colour.rgb()) return true;
    return false;
}

TEST(LocalMapScreen, WarpCirclesAndShipsShowWhereTheMapPutsThem) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::Universe u(kRace);
    // All planets are first moved to x = 100, some 1900 left of the ship and far outside the map,
    // so that only planet 50 can show.
    for (int p = 1; p <= kMaxPlanetId; ++p) u.spec.planetXY[static_cast<std::size_t>(p)] = {100, static_cast<std::int16_t>(p)};
    u.spec.planetXY[50] = {1900, 2100};
    auto& ship = u.addShip(1, 2000, 2000);
    ship.Warp = 6;
    ship.WaypointDx = 60;
    ship.WaypointDy = -80;
    u.addPlanet(50);
    u.addShip(2, 1900, 2100);  // own, at planet 50
    // The position table is filled from the ship records, so both agree on where each ship is.
    for (const auto& s : u.ships) u.setPosition(s.Id, {s.X, s.Y, s.Owner, 100});
    u.addContact(9, 6, 2120, 2050);
    u.setPosition(9, {2120, 2050, 6, 100});
    test::LoadedUniverse loaded(u);
    CurrentRecords().CurrentShipId = 1;
    // The ship's record is read in before drawing, since its warp and waypoint decide the circles
    // and the ring.
    ReadShip(CurrentRaceTables().ships[1].RecordIndex);

    auto& form = frmLocalMapProbe::Default();
    form.Show();
    ASSERT_TRUE(test::WaitFor([&] { return form.isVisible(); }));
    DrawShipScanMapInto(*form.PicMap, {true, false, false});
    form.PicMap->repaint();
    const QColor foreign = platform::ConsoleColor(CurrentRaceColors().RaceColorTable[6]);
    // The contact at (2120, 2050) is 120 right of and 50 above the ship, so it lands on (200 +
    // 120, 150 - 50) = (320, 100).
    const QImage shot = test::GrabWhen(form, [&](const QImage& s) {
        return s.pixelColor(320, 100).rgb() == foreign.rgb();  // painted, to the last object drawn
    });

    // Centre (200, 150); warp circles 16, 25, 49, 64, 81 in grey, 36 (the warp) in olive.
    const QColor grey(128, 128, 128), olive(128, 128, 0);
    // The radii are the squares of warps 4, 5, 7, 8 and 9. Warp 6 is left out because its circle
    // of 36 has the other colour.
    for (int r : {16, 25, 49, 64, 81}) {
        EXPECT_TRUE(ShowsNear(shot, 200 + r, 150, grey)) << r;
        EXPECT_TRUE(ShowsNear(shot, 200, 150 - r, grey)) << r;
    }
    EXPECT_TRUE(ShowsNear(shot, 236, 150, olive));
    EXPECT_TRUE(ShowsNear(shot, 164, 150, olive));
    // Four pixels further out there is no olive, so the circle is a line and not a filled disc.
    EXPECT_FALSE(ShowsNear(shot, 236 + 4, 150, olive));

    const QColor yellow = platform::ConsoleColor(14);
    EXPECT_TRUE(ShowsNear(shot, 200, 146, yellow)) << "the cross at the ship";
    // The waypoint offset (60, -80) is drawn at (200 + 60, 150 + 80) = (260, 230), and the ring
    // around it has radius 4.
    EXPECT_TRUE(ShowsNear(shot, 260 + 4, 230, yellow)) << "the ring at the waypoint (60, -80)";

    EXPECT_EQ(shot.pixelColor(320, 100).rgb(), foreign.rgb()) << "the contact at (2120, 2050)";
    EXPECT_EQ(shot.pixelColor(321, 100).rgb(), foreign.rgb());

    const QColor own = platform::ConsoleColor(CurrentRaceColors().RaceColorTable[kRace]);
    // Planet 50 and ship 2 at (1900, 2100) are drawn at (100, 50).
    EXPECT_TRUE(ShowsNear(shot, 100 + 5, 50, own)) << "own ship at a planet: a ring of 5";
    EXPECT_TRUE(ShowsNear(shot, 100 + 4, 50, platform::ConsoleColor(9)) || ShowsNear(shot, 100, 50 + 4, platform::ConsoleColor(9)))
        << "own planet ring";
    EXPECT_EQ(shot.pixelColor(100, 50).rgb(), platform::ConsoleColor(15).rgb()) << "the planet's white point";

    form.Unload();
    test::ProcessEvents();
    // The selection is global state, so it is reset here to keep it from reaching the next test.
    CurrentRecords().CurrentShipId = 0;
}

}  // namespace
}  // namespace vk
