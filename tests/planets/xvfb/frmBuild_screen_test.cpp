// The structures window on a real X server at 100 % and 150 % text size,
// opened from the planet screen on a planet with natives and large figures:
// both tax forecasts show, no caption of a button, label or check box is
// cut, and the window's own caption fits its title bar. VORKAND_SHOT_DIR
// keeps the pictures.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>

#include "planets/ui/frmBuild.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/controls.h"
#include "store/preferences.h"
#include "support/ui/caption_fit.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

std::vector<std::string> CutCheckBoxes(const QWidget& window) {
    std::vector<std::string> cut;
    for (const platform::CheckBox* box : window.findChildren<platform::CheckBox*>()) {
        if (!box->isVisibleTo(&window)) continue;
        const int mark = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) + 6;
        const QFontMetrics metrics(box->font());
        if (metrics.horizontalAdvance(platform::StripAccessMarks(box->text())) > box->width() - mark)
            cut.push_back(box->objectName().toStdString());
    }
    return cut;
}

TEST(StructuresWindowGrab, NoCaptionIsCutAtOneHundredAndOneHundredFiftyPercent) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (int percent : {100, 150}) {
        test::ResetProgramState();
        const test::ScaledProgramFont textSize(percent);
        {
            test::Universe universe = test::Universe::Small(3);
            for (PlanetRecord& p : universe.planets) {
                p.Megacredits = 9999999;
                p.Supplies = 9999999;
                p.Colonists = 99999;
                p.NativeHappiness = 90;
                p.ColonistHappiness = 90;
                p.NativeGovernment = 5;
                p.ColonistTax = 12;
                p.NativeTax = 12;
            }
            test::LoadedUniverse loaded(universe);
            CurrentPreferences().LastPlanetShown = 20;  // natives, a starbase
            planets::ShowPlanetScreen();
            frmPlanet::Default().cmdB->Press();
            frmBuild& window = frmBuild::Default();
            ASSERT_TRUE(test::WaitForFrame(window));
            // The layout settles over a few events; wait for it rather than for a fixed time.
            test::WaitFor([&] {
                return window.lblNLove->isVisible() && test::CutCaptions(window, window, 4).empty() &&
                       CutCheckBoxes(window).empty();
            });
            EXPECT_TRUE(window.lblNLove->isVisible()) << percent << " %";
            EXPECT_TRUE(window.vsbNTR->isVisible()) << percent << " %";
            EXPECT_FALSE(window.lblCLove->Caption().isEmpty());
            EXPECT_EQ(test::CutCaptions(window, window, 4), std::vector<std::string>{}) << percent << " %";
            EXPECT_EQ(CutCheckBoxes(window), std::vector<std::string>{}) << percent << " %";
            // The title "Buildings" has room beside the title bar's buttons.
            EXPECT_GT(window.width(), 3 * window.fontMetrics().horizontalAdvance(window.Caption())) << percent << " %";
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
            ASSERT_FALSE(shot.isNull());
            if (const QString dir = qEnvironmentVariable("VORKAND_SHOT_DIR"); !dir.isEmpty())
                shot.save(dir + QStringLiteral("/structures%1.png").arg(percent));
            window.cmdClose->Press();
            EXPECT_TRUE(frmPlanet::UnloadDefault());
            test::ProcessEvents();
        }
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
