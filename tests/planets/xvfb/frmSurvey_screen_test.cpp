// The survey window on a real X server at 100 % and 150 % text size: its
// gauges show their sectors on screen where the figures put them, and every
// caption fits its control. VORKAND_SHOT_DIR keeps the pictures.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/console_colors.h"
#include "store/preferences.h"
#include "support/ui/caption_fit.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// The colour the shot shows at a point of a gauge.
QColor At(const QImage& shot, const frmSurvey& survey, const platform::PictureBox& gauge, int x, int y) {
    return shot.pixelColor(gauge.mapTo(&survey, QPoint(x, y)));
}

TEST(SurveyScreenGrab, GaugesShowTheirSectorsAndNoCaptionIsCutAtOneHundredAndOneHundredFiftyPercent) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    {
        test::Universe universe = test::Universe::Small(3);
        for (PlanetRecord& p : universe.planets) {
            if (p.Id != 20) continue;  // natives
            p.Neutronium = 2500;
            p.GroundNeutronium = 2500;  // the right half hatched, the upper quarter solid
            p.DensityNeutronium = 100;
            p.Duranium = 99999;
            p.GroundDuranium = 99999;
            p.DensityDuranium = 50;
            p.Tritanium = 0;
            p.GroundTritanium = 0;
            p.DensityTritanium = 0;
            p.Molybdenum = 1234567;
            p.GroundMolybdenum = 7654321;
            p.DensityMolybdenum = 75;
        }
        test::LoadedUniverse loaded(universe);
        CurrentPreferences().LastPlanetShown = 20;
        for (int percent : {100, 150}) {
            const test::ScaledProgramFont textSize(percent);
            planets::ShowPlanetScreen();
            frmPlanet::Default().cmdSurvey->Press();
            frmSurvey& survey = frmSurvey::Default();
            ASSERT_TRUE(test::WaitFor([&] { return survey.isVisible(); }));
            const QColor black = platform::ConsoleColor(0);
            struct Probe {
                const platform::PictureBox* gauge;
                int x, y;
                QColor colour;
                const char* what;
            };
            const std::vector<Probe> probes = {
                // Neutronium: solid between 12 and 3 o'clock near the rim, the grey density half inside.
                {survey.picN, 55 + 18, 47 - 30, platform::ConsoleColor(12), "neutronium rim"},
                {survey.picN, 55 + 10, 47 + 2, platform::ConsoleColor(8), "neutronium density"},
                {survey.picN, 55 - 30, 47, black, "neutronium empty half"},
                // Duranium: the whole right half solid.
                {survey.picD, 55 + 30, 47 + 25, platform::ConsoleColor(14), "duranium right half"},
                {survey.picD, 55 - 30, 47 + 25, black, "duranium left half"},
                // Tritanium: slivers only.
                {survey.picT, 55 + 30, 47, black, "tritanium"},
                // Molybdenum: full, in its own colour.
                {survey.picM, 55 + 30, 47 + 10, platform::ConsoleColor(10), "molybdenum"},
            };
            // Grab until the gauges are painted; a machine under load paints late.
            const QImage shot = test::GrabWhen(survey, [&](const QImage& image) {
                return std::all_of(probes.begin(), probes.end(), [&](const Probe& probe) {
                    return At(image, survey, *probe.gauge, probe.x, probe.y) == probe.colour;
                });
            });
            ASSERT_FALSE(shot.isNull());
            if (const QString dir = qEnvironmentVariable("VORKAND_SHOT_DIR"); !dir.isEmpty())
                shot.save(dir + QStringLiteral("/survey%1.png").arg(percent));
            EXPECT_EQ(test::CutCaptions(survey, survey), std::vector<std::string>{}) << percent << " %";
            for (const Probe& probe : probes)
                EXPECT_EQ(At(shot, survey, *probe.gauge, probe.x, probe.y), probe.colour) << probe.what << ", " << percent;
            // The four gauges stand side by side, left to right.
            EXPECT_LT(survey.picN->x(), survey.picD->x());
            EXPECT_LT(survey.picD->x(), survey.picT->x());
            EXPECT_LT(survey.picT->x(), survey.picM->x());
            EXPECT_TRUE(frmSurvey::UnloadDefault());
            EXPECT_TRUE(frmPlanet::UnloadDefault());
            test::ProcessEvents();
        }
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
