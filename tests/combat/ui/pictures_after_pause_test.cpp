// The pictures of the battle area across the player's Pause, Stop, Play and
// a battle chosen anew: a side that came out of its cloak stays in view, and
// a battle chosen after another shows exactly what it shows when it is the
// first battle chosen (a picture that cannot be taken shows nothing, never
// the picture of the battle before). Checked on the window's pixels.
#include <QColor>
#include <QImage>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

#include "combat/ui/combat_window_fixture.h"
#include "store/rule_tables.h"
#include "support/ui/battle_screen.h"
#include "support/ui/list_clicks.h"

namespace vk {
namespace pictures_after_pause_test {

using test::VcrSideBuilder;

// Hull 21 can cloak; its picture number is 21 in the test universe.
constexpr int kCloakedPicture = 21;
constexpr int kPlainPicture = 40;
// A ship picture that neither the picture folder nor the archive holds.
constexpr int kMissingPicture = 41;
constexpr int kPlanetId = 77;
const QColor kLeftHull(80, 160, 255);  // the left side's icon (battle_pictures.h)
const QColor kPlanetGreen(40, 200, 60);

// The points of the battle area, as the screen shows it, of one colour.
int PointsOfColour(frmVCR& w, QColor colour) {
    test::ProcessEvents();
    const QImage area = test::BattleAreaOnScreen(w);
    int n = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) n += area.pixel(x, y) == colour.rgb();
    return n;
}

// A planet picture: a green disc on black.
QImage PlanetImage() {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlanetGreen);
    painter.drawEllipse(5, 5, 50, 50);
    return image;
}

// Every picture of the window that set-up chooses, as images, side by side.
std::vector<QImage> PicturesShown(frmVCR& w) {
    std::vector<QImage> shown;
    for (Side s : {Side::Left, Side::Right}) {
        const BattleArea::SidePictures& area = w.picBattle->side(s);
        for (const platform::Image* picture : {area.icon, area.shield, area.red, w.side(s).imgShip})
            shown.push_back(picture->pixmap().toImage());
    }
    return shown;
}

}  // namespace pictures_after_pause_test

using namespace pictures_after_pause_test;

class PicturesAfterPauseTest : public test::CombatWindowTest {};

// A cloaked left ship comes into view at step 60. Paused or stopped before,
// Play keeps it off the area; paused or stopped at or after, Play shows it
// at once and it stays shown.
TEST_F(PicturesAfterPauseTest, ASideInViewIsShownAgainAfterPauseOrStop) {
    Session& session = CurrentSession();
    test::WriteBattlePictures(session.pictureFolder, session.programFolder, kCloakedPicture, kPlainPicture);
    const VcrRecord long_battle =
        test::ShipBattleRecord(7, VcrSideBuilder("Ghost").picture(kCloakedPicture).mass(3000).crew(3000),
                               VcrSideBuilder("Watcher").picture(kPlainPicture).mass(3000).crew(3000));
    struct Case {
        int step;
        bool stop;
        bool shown;
    };
    const Case cases[] = {{59, false, false}, {59, true, false},   {60, false, true},   {60, true, true},
                          {61, false, true},  {170, true, true},   {603, false, true},  {1203, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.stop ? ", Stop" : ", Pause"));
        frmVCR& w = OpenOn({long_battle});
        test::ClickListLine(*w.lstVCR, 0);
        w.cmdPlay->Press();
        TickToStep(w, c.step);
        (c.stop ? w.cmdStop : w.cmdPause)->Press();
        EXPECT_EQ(PointsOfColour(w, kLeftHull), 0) << "no icon while paused";
        w.cmdPlay->Press();
        const platform::Image& icon = *w.picBattle->side(Side::Left).icon;
        EXPECT_EQ(icon.isVisible(), c.shown) << "on Play";
        EXPECT_EQ(PointsOfColour(w, kLeftHull) > 0, c.shown) << "on Play, on the screen";
        TickToStep(w, c.step + 2);
        EXPECT_EQ(PointsOfColour(w, kLeftHull) > 0, c.shown || c.step + 2 >= 60) << "two steps later";
        frmVCR::UnloadDefault();
        test::ProcessEvents();
    }
}

// The planet battle played and stopped, then a ship battle whose second
// side has no picture anywhere: that side shows no picture (as when the ship
// battle is the first chosen), and no planet crosses the area.
TEST_F(PicturesAfterPauseTest, ABattleChosenAnewLooksAsOneChosenFirst) {
    const std::filesystem::path planetFile =
        CurrentSession().pictureFolder / ("qrx" + std::to_string(PlanetPictureNo(kPlanetId)) + ".BMP");
    test::WriteBitmap(planetFile, PlanetImage());
    const std::vector<VcrRecord> battles{
        test::PlanetBattleRecord(90, VcrSideBuilder("Raider").picture(20).beams(9, 3).shield(100),
                                 VcrSideBuilder("Homeworld").id(kPlanetId).owner(6).beams(7, 4).mass(400)),
        test::ShipBattleRecord(0, VcrSideBuilder("Rock").picture(20).mass(3000).crew(3000),
                               VcrSideBuilder("Stranger").picture(kMissingPicture).mass(3000).crew(3000)),
    };

    frmVCR& fresh = OpenOn(battles);
    test::ClickListLine(*fresh.lstVCR, 1);
    const std::vector<QImage> chosenFirst = PicturesShown(fresh);
    frmVCR::UnloadDefault();
    test::ProcessEvents();
    ASSERT_TRUE(chosenFirst[4].isNull()) << "the test's second ship has no picture";

    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "Stop" : "Pause");
        frmVCR& w = OpenOn(battles);
        test::ClickListLine(*w.lstVCR, 0);
        w.cmdPlay->Press();
        TickToStep(w, 5);
        ASSERT_GT(PointsOfColour(w, kPlanetGreen), 0) << "the planet shows in its battle";
        (stop ? w.cmdStop : w.cmdPause)->Press();
        test::ClickListLine(*w.lstVCR, 1);
        EXPECT_TRUE(PicturesShown(w) == chosenFirst) << "the pictures of the ship battle chosen first";
        w.cmdPlay->Press();
        TickToStep(w, 40);
        EXPECT_EQ(PointsOfColour(w, kPlanetGreen), 0) << "no planet in a ship battle";
        EXPECT_TRUE(w.side(Side::Right).imgShip->pixmap().isNull());
        frmVCR::UnloadDefault();
        test::ProcessEvents();
    }
}

}  // namespace vk
