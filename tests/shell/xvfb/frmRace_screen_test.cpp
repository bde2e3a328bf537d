// The race window on a real X server at 100 % and 150 % text size: shown,
// painted, and every caption fits its control.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/controls.h"
#include "shell/shell_state.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/race_link.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "store/gen_record.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/ui/caption_fit.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

TEST(RaceWindowScreen, NoCaptionIsCutAtOneHundredAndOneHundredFiftyPercent) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::Universe universe = test::Universe::Small(3);
    universe.spec.raceFull[3] = "The Solar Federation Of Worlds";  // 30 characters, the longest a name can be
    for (int r = 1; r <= 11; ++r) universe.spec.raceAdjective[r] = "Adjectiveabc";  // 12 characters
    const test::LoadedUniverse loaded(universe);
    qputenv(kLinkPathVariable, QByteArray::fromStdString((loaded.programFolder() / "link" / "race").string()));
    GenRecord gen;
    for (RaceScore& s : gen.Scores) s = {.Planets = 500, .WarShips = 9999, .Freighters = 9999, .Starbases = 500};
    Bytes bytes(kGenRecordSize);
    EncodeGen(gen, bytes);
    std::ofstream(loaded.gameFolder() / "GEN3.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(loaded.gameFolder() / "VCR3.DAT", std::ios::binary).write("\x39\x30", 2);    // 12345
    std::ofstream(loaded.gameFolder() / "MDATA3.DAT", std::ios::binary).write("\x88\x13", 2);  // 5000
    for (const char* tool : {"rivlet.exe", "tallyx.exe", "darader.exe"}) std::ofstream(loaded.programFolder() / tool) << "x";
    CurrentSession().currentTurnNumber = 32000;

    frmRace& window = frmRace::Default();
    window.Show();
    shell::ShowRaceSummary();
    window.cmdResize->Press();  // the first press of a run only arms the re-layout
    for (int percent : {100, 150}) {
        CurrentPreferences().WindowScalePercents[1] = static_cast<std::int16_t>(percent);
        window.cmdNorm->Press();
        // The new size arrives through the display server; the layout follows it.
        const auto cut = [&] { return test::CutCaptions(*window.VSElastic2, window); };
        test::WaitFor([&] { return cut().empty(); }, 10000);
        EXPECT_EQ(cut(), std::vector<std::string>{}) << percent << " %";
        const QImage shot = test::GrabWhen(window, [&](const QImage& s) {
            return s.width() >= window.ScaleWidth() - 1 && test::ShowsSomething(s);
        });
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(shot.width(), window.ScaleWidth() - 1);
        // Something is drawn: the picture is not one flat colour.
        const QRgb corner = shot.pixel(1, 1);
        bool varied = false;
        for (int y = 0; y < shot.height() && !varied; y += 3) {
            for (int x = 0; x < shot.width() && !varied; x += 3) varied = shot.pixel(x, y) != corner;
        }
        EXPECT_TRUE(varied) << percent << " %";
        // VORKAND_SHOT_DIR keeps the pictures for a look by eye.
        const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
        if (!shots.isEmpty()) shot.save(shots + QStringLiteral("/race%1.png").arg(percent));
    }
    EXPECT_GT(window.cmdShip->font().pointSizeF(), 15.0);  // 150 %: the buttons' text grew
    UnloadRaceWindows();
    frmRace::UnloadDefault();
    frmbutbar::UnloadDefault();
    test::ProcessEvents();
}

}  // namespace
}  // namespace vk
