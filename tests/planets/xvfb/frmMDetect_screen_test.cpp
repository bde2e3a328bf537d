// The mineral report on a real X server under a window manager: at each text
// size the options offer, from the smallest to Large, every caption and
// figure fits its label; the normal text fits the window's default size and
// larger text grows the window. VORKAND_SHOT_DIR keeps the pictures.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include "planets/ui/frmMDetect.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "store/preferences.h"
#include "support/ui/caption_fit.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// A planet whose figures are as wide as they come.
test::Universe WidePlanet() {
    test::Universe u(3);
    PlanetRecord& p = u.addPlanet(17);
    p.Neutronium = p.Duranium = p.Tritanium = p.Molybdenum = 999999;
    p.GroundNeutronium = p.GroundDuranium = p.GroundTritanium = p.GroundMolybdenum = 9999999;
    p.DensityNeutronium = p.DensityDuranium = p.DensityTritanium = p.DensityMolybdenum = 100;
    p.Colonists = 999999;
    p.ColonistHappiness = 85;  // " calm "
    p.Natives = 999999;
    p.NativeHappiness = 45;    // " very angry"
    p.NativeGovernment = 7;    // "Representative"
    p.NativeRace = 8;
    p.Megacredits = 9999999;
    p.Supplies = 9999999;
    return u;
}

// Shown controls that reach past the window's edge.
test::Faults OutsideTheWindow(const QWidget& window) {
    test::Faults outside;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) continue;
        const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!window.rect().contains(at)) outside.push_back(test::Name(*control) + " outside at " + test::RectText(at));
    }
    return outside;
}

std::string SettledFaults(const frmMDetect& window) {
    const auto faults = [&] {
        auto found = test::LayoutFaults(window);
        for (const std::string& cut : test::CutCaptions(window, window)) found.push_back(cut);
        for (const std::string& out : OutsideTheWindow(window)) found.push_back(out);
        return found;
    };
    test::WaitFor([&] { return faults().empty(); });
    return test::Lines(faults());
}

void KeepShot(const QWidget& window, const QString& name) {
    const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
    if (shots.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().save(shots + QLatin1Char('/') + name);
}

TEST(MineralReportScreen, EveryFigureFitsFromTheSmallestTextToLarge) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    {
        test::LoadedUniverse loaded(WidePlanet());
        CurrentPreferences().WindowPlacement[kSlotMDetect] = {900, 900, 0, 0, kWindowNormal};
        planets::ShowMineralDetection(17);
        frmMDetect& window = frmMDetect::Default();
        ASSERT_TRUE(test::WaitForFrame(window));
        double valuePoints = 0;
        for (int percent : {60, 100, 150, 200}) {
            SCOPED_TRACE(percent);
            CurrentPreferences().WindowScalePercents[6] = static_cast<std::int16_t>(percent);
            planets::RelayoutMineralDetection();
            window.cmdNorm->Press();
            EXPECT_EQ(SettledFaults(window), "");
            if (percent <= 100) {  // the default size holds the normal text
                EXPECT_EQ(window.Width(), 4200);
                EXPECT_EQ(window.Height(), 6030);
            }
            const double points = window.Value(kDetailNeutronium).font().pointSizeF();
            EXPECT_GT(points, valuePoints) << "the text grows with the text size";
            valuePoints = points;
            // Once the display server shows the window at its present size.
            const QImage shot = test::GrabWhen(window, [&](const QImage& picture) {
                return picture.size() == window.size() && test::ShowsSomething(picture);
            });
            EXPECT_EQ(shot.size(), window.size());
            KeepShot(window, QStringLiteral("mdetect%1.png").arg(percent));
        }
        EXPECT_DOUBLE_EQ(valuePoints, 19.5);  // Large: twice the normal text
        window.cmdClose->Press();
        test::ProcessEvents();
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
