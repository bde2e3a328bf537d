// The survey opened from the structures window while that window is shown
// modally (the starbase screen's "j", the ship screen's "k"), on a real X
// server under a window manager: the survey stands above the structures
// window, and its Close button, Escape and the close box of its frame,
// reached through the window system as the player's click and key are,
// close it while the structures window still waits. VORKAND_SHOT_DIR keeps
// the picture.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "planets/ui/frmBuild.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_close.h"
#include "support/ui/window_stack.h"
#include "support/universe_builder.h"

namespace vk {
namespace survey_over_structures_test {

// A click of the left button on a control, delivered to its window through
// the window system: a window that a modal window blocks does not get it.
void ClickThroughWindowSystem(QWidget& control) {
    QWidget& window = *control.window();
    const QPoint at = control.mapTo(&window, control.rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Escape typed at the window through the window system.
void EscapeThroughWindowSystem(QWidget& window) { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); }

// The screen where both windows stand.
QRect AreaOfBoth(const QWidget& survey, const QWidget& structures) {
    return survey.frameGeometry().united(structures.frameGeometry());
}
QImage ShotOf(const QRect& area) {
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The screen shows the survey as it paints itself, nothing over it: nine
// in ten of a grid of its pixels are on the screen as they are in its own
// picture.
bool ShowsOnTop(const QImage& shot, const QRect& area, QWidget& window) {
    const QImage own = window.grab().toImage();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0)) - area.topLeft();
    int same = 0;
    int total = 0;
    for (int y = 0; y < own.height(); y += 4) {
        for (int x = 0; x < own.width(); x += 4) {
            const QPoint onScreen = origin + QPoint(x, y);
            if (!shot.rect().contains(onScreen)) continue;
            ++total;
            if (qRgb(qRed(shot.pixel(onScreen)), qGreen(shot.pixel(onScreen)), qBlue(shot.pixel(onScreen))) ==
                qRgb(qRed(own.pixel(x, y)), qGreen(own.pixel(x, y)), qBlue(own.pixel(x, y))))
                ++same;
        }
    }
    return total > 0 && same * 10 >= total * 9;
}

struct CloseWay {
    const char* name;
    std::function<void(frmSurvey&)> close;
};

TEST(SurveyOverStructures, StandsAboveTheModalStructuresWindowAndItsCloseWorks) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    {
        test::LoadedUniverse loaded(test::Universe::Small(3));
        ASSERT_TRUE(planets::MakePlanetCurrent(20));
        const CloseWay ways[] = {
            {"its Close button", [](frmSurvey& s) { ClickThroughWindowSystem(*s.cmdClose); }},
            {"Escape", [](frmSurvey& s) { EscapeThroughWindowSystem(s); }},
            {"the close box", [](frmSurvey& s) { EXPECT_TRUE(test::CloseByWindowManager(s)); }},
        };
        for (const CloseWay& way : ways) {
            SCOPED_TRACE(way.name);
            bool ran = false;
            test::WhenShown<frmBuild>([&](frmBuild& structures) {
                ran = true;
                ASSERT_TRUE(test::WaitForFrame(structures));
                ASSERT_EQ(QApplication::activeModalWidget(), &structures);
                ClickThroughWindowSystem(*structures.cmdSurvey);
                frmSurvey& survey = frmSurvey::Default();
                ASSERT_TRUE(test::WaitFor([&] { return survey.isVisible(); })) << "the Survey button opened nothing";
                ASSERT_TRUE(test::WaitForFrame(survey));
                EXPECT_TRUE(test::WaitFor([&] { return test::StackedAbove(survey, structures); }))
                    << "the survey stands behind the structures window";
                const QRect area = AreaOfBoth(survey, structures);
                QImage shot;
                EXPECT_TRUE(test::WaitFor([&] {
                    shot = ShotOf(area);
                    return ShowsOnTop(shot, area, survey);
                })) << "the screen does not show the survey whole";
                if (const QString dir = qEnvironmentVariable("VORKAND_SHOT_DIR"); !dir.isEmpty())
                    shot.save(dir + QStringLiteral("/survey_over_structures.png"));
                const QPointer<frmSurvey> shown(&survey);  // the close box unloads it
                way.close(survey);
                EXPECT_TRUE(test::WaitFor([&] { return !shown || !shown->isVisible(); })) << "the survey did not close";
                EXPECT_EQ(QApplication::activeModalWidget(), &structures) << "the structures window waits on";
                structures.cmdClose->Press();
            });
            planets::ShowStructures();
            EXPECT_TRUE(ran);
            EXPECT_FALSE(frmBuild::IsLoaded() && frmBuild::Default().isVisible());
            test::ProcessEvents();
        }
        test::UnloadAllWindows();
    }
    test::ResetProgramState();
}

}  // namespace survey_over_structures_test
}  // namespace vk
