// The demo's battles show their ships: the demo lays out the combat player's
// picture archive, shields and explosions, so every side of every battle of
// the demo race has its picture in the battle area and on the screen, its
// shield picture ready, and a beaten ship an explosion to show.
#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <filesystem>
#include <string>

#include "combat/ui/combat_ops.h"
#include "combat/ui/frmVCR.h"
#include "support/ui/battle_screen.h"
#include "support/ui/list_clicks.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace demo_battles_show_ships_test {

// The points of the battle area on the screen, inside a picture's place,
// that are neither black space nor a white star: the picture shown.
int PaintedPointsIn(frmVCR& w, const QWidget& picture) {
    test::ProcessEvents();
    const QImage area = test::BattleAreaOnScreen(w);
    const QRect place = picture.geometry().intersected(area.rect());
    int n = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const QRgb p = area.pixel(x, y);
            n += p != qRgb(0, 0, 0) && p != test::ConsolePixel(15);
        }
    return n;
}

TEST(DemoBattles, EverySideShowsItsShipAndHasItsShield) {
    test::DemoRace demo;
    demo.Load();
    const std::filesystem::path pictures = CurrentSession().pictureFolder;
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(std::filesystem::exists(pictures / ("expl" + std::to_string(n) + ".bmp"))) << "explosion " << n;

    combat::ShowCombatPlayer();
    frmVCR& w = frmVCR::Default();
    ASSERT_TRUE(test::WaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }));
    ASSERT_GT(w.lstVCR->ListCount(), 0);
    for (int line = 0; line < w.lstVCR->ListCount(); ++line) {
        SCOPED_TRACE(testing::Message() << "battle " << line + 1);
        test::ClickListLine(*w.lstVCR, line);
        w.cmdPlay->Press();
        // Until a cloaked side came into view (step 80 at the latest).
        while (w.Player().State().BattleRunning == 1 && w.Player().State().StepCount < 81 && w.timVCR->Enabled())
            Q_EMIT w.timVCR->Tick();
        ASSERT_EQ(w.Player().State().BattleRunning, 1) << "the battle lasts until its ships are in view";
        for (Side s : {Side::Left, Side::Right}) {
            SCOPED_TRACE(s == Side::Left ? "side 1" : "side 2");
            const BattleArea::SidePictures& area = w.picBattle->side(s);
            EXPECT_TRUE(area.icon->HasPicture());
            EXPECT_TRUE(area.shield->HasPicture());
            // For a step a hit may show the shield or the red copy in the ship's place.
            const platform::Image* shown = area.icon;
            for (const platform::Image* picture : {area.shield, area.red})
                if (picture->isVisible()) shown = picture;
            EXPECT_TRUE(shown->isVisible());
            EXPECT_GT(PaintedPointsIn(w, *shown), 100) << "the ship on the screen";
        }
        w.cmdStop->Press();
    }
    frmVCR::UnloadDefault();
    test::ProcessEvents();
}

}  // namespace demo_battles_show_ships_test
}  // namespace vk
