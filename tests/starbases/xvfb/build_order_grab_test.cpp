// The ship build order window and the engine factory on a real X server at
// 100 % and 150 % text size: the hull slots and the fuel gauges show, and no
// caption of a button or label is cut. VORKAND_SHOT_DIR keeps the pictures.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "starbases/base_fixture.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/caption_fit.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

// Waits (within a limit) until the window manager has framed the window and
// no caption is cut: a busy display server gives no false fault, and a real
// one still shows in the checks that follow.
void SettleLayout(const QWidget& window) {
    test::WaitForFrame(window);
    test::WaitFor([&] { return test::CutCaptions(window, window, 4).empty(); });
}

void Shoot(QWidget& window, const QString& name) {
    const QImage shot = test::GrabWhen(window, test::ShowsSomething);
    ASSERT_FALSE(shot.isNull());
    if (const QByteArray dir = qgetenv("VORKAND_SHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/" + name);
}

TEST(BuildOrderGrab, HullSlotsAndFuelGaugesAtOneHundredAndOneHundredFiftyPercent) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (int percent : {100, 150}) {
        test::ResetProgramState();
        const test::ScaledProgramFont textSize(percent);
        {
            test::CargoRace race(test::StarbaseUniverse());
            test::SelectBase(test::kHome);
            starbases::ShowBaseScreen();
            frmSbase::Default().cbBuildNew->Press();
            frmMakeShip& window = frmMakeShip::Default();
            ASSERT_TRUE(test::WaitFor([&] { return window.isVisible(); }));
            window.lblHull_Click(1);
            SettleLayout(window);
            EXPECT_EQ(test::CutCaptions(window, window, 4), std::vector<std::string>{}) << percent << " %";
            for (int s = 1; s <= kTrueHullSlots; ++s) {
                if (!window.lblHull(s)->Caption().isEmpty()) {
                    EXPECT_GT(window.lblHull(s)->height(), 4) << s;
                }
            }
            Shoot(window, QStringLiteral("buildorder%1.png").arg(percent));

            bool shown = false;
            auto* timer = new QTimer;
            QObject::connect(timer, &QTimer::timeout, [&, timer] {
                if (!frmMakeEng::IsLoaded() || !frmMakeEng::Default().isVisible()) return;
                timer->stop();
                timer->deleteLater();
                frmMakeEng& factory = frmMakeEng::Default();
                SettleLayout(factory);
                shown = true;
                EXPECT_EQ(test::CutCaptions(factory, factory, 4), std::vector<std::string>{}) << percent << " %";
                for (int w = 1; w <= 9; ++w) EXPECT_GT(factory.gagW(w)->height(), 40) << w;
                Shoot(factory, QStringLiteral("enginefactory%1.png").arg(percent));
                factory.cmdClose->click();
            });
            timer->start(5);
            window.cmdMakeEngine->Press();
            EXPECT_TRUE(shown);
            EXPECT_TRUE(frmMakeShip::UnloadDefault());
            EXPECT_TRUE(frmSbase::UnloadDefault());
            test::ProcessEvents();
        }
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
