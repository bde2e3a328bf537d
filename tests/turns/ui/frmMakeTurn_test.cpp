/*
 * Runs a real turn compile and checks the text its log window ends up with, then checks where the
 * window opens and that it can be loaded again after an unload. The compile writes its lines to
 * the log held by CurrentMakeTurn(), and the tests read them back from the text box of the default
 * frmMakeTurn instance. Both are shared by the whole process, so the fixture clears them around
 * each test.
 */
#include "turns/ui/frmMakeTurn.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/maketurn.h"
#include "turns/ui/turn_ops.h"

namespace vk {
namespace {

class MakeTurnWindow : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    // The window goes before the state is replaced, so no log text carries over into the next
    // test.
    void TearDown() override {
        turns::UnloadMakeTurnWindow();
        test::ProcessEvents();
        CurrentMakeTurn() = MakeTurnState{};
    }
};

TEST_F(MakeTurnWindow, ShowsTheLogLinesOfACompile) {
    test::TempDir dir;
    const auto work = dir.makeDir("work");
    test::RaceFolderFixture race;
    race.ships = {test::FixtureShip(5, 3)};
    race.write(work);

    turns::ShowMakeTurnWindow();
    frmMakeTurn& window = frmMakeTurn::Default();
    EXPECT_EQ(window.txtMaketurn->font().family(), "Times New Roman");
    EXPECT_TRUE(window.txtMaketurn->font().bold());
    EXPECT_EQ(window.txtMaketurn->font().pointSize(), 9);

    MakeTurnRequest rq = ProgramMakeTurnRequest(work, dir.makeDir("turns"), 3, CurrentMakeTurn());
    rq.random = [] { return 0.5; };
    ASSERT_EQ(MakeTurnFile(rq, CurrentMakeTurn()), MakeTurnOutcome::Written);

    // Twelve pieces mean eleven newlines and none at the end, since a closing newline would add an
    // empty thirteenth piece. Each checked line is padded to 60 characters: the 26 of "TRN file
    // has been compiled" are followed by 34 blanks.
    const QStringList lines = window.txtMaketurn->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[11], QString("  ").leftJustified(60));
    EXPECT_EQ(lines[9], QString("TRN file has been compiled").leftJustified(60));
    EXPECT_TRUE(lines[0].startsWith(" "));
}

TEST_F(MakeTurnWindow, CentresItselfAndStartsAfreshAfterUnloading) {
    turns::ShowMakeTurnWindow();
    frmMakeTurn* first = &frmMakeTurn::Default();
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    // Centred by its own size (the frame, known once shown, may add a few pixels).
    EXPECT_NEAR(first->frameGeometry().center().x(), area.center().x(), 8);
    EXPECT_NEAR(first->frameGeometry().center().y(), area.center().y(), 16);
    turns::UnloadMakeTurnWindow();
    test::ProcessEvents();
    EXPECT_FALSE(frmMakeTurn::IsLoaded());

    // A compile's log line loads the window again when it is not.
    CurrentMakeTurn().window.add("after");
    CurrentMakeTurn().showLog(CurrentMakeTurn().window.text());
    // Asked before Default() is called, so the answer cannot depend on what that call does.
    EXPECT_TRUE(frmMakeTurn::IsLoaded());
    EXPECT_TRUE(frmMakeTurn::Default().txtMaketurn->Text().startsWith("after"));
}

}  // namespace
}  // namespace vk
