// The delayed picture loaders: a request hides the old picture and the third
// tick after the last request loads the new one; repeated, forgotten and
// switched-off requests; the survey's two pictures.
#include <gtest/gtest.h>

#include "planets/picture_loaders.h"
#include "shell/shell_state.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Announces a picture to the state the caller keeps, so one state passed through Request and Tick
// in turn plays out a whole sequence of events.
PictureStep Request(PictureLoaderState& s, const std::string& path, bool off = false) {
    return StepPictureLoader(s, path, kPictureAnnounce, off);
}
// A tick names no picture of its own: it passes kTickPath, and what loads is whatever the last
// Request left waiting in s.
PictureStep Tick(PictureLoaderState& s, bool off = false) { return StepPictureLoader(s, kTickPath, kPictureTick, off); }

TEST(PictureLoader, TheThirdTickAfterTheLastRequestLoads) {
    PictureLoaderState s;
    EXPECT_EQ(Tick(s), PictureStep::Nothing) << "ticks without a request do nothing";
    EXPECT_EQ(Request(s, "a.bmp"), PictureStep::Hide);
    EXPECT_EQ(Request(s, "b.bmp"), PictureStep::Hide) << "a new request restarts the count";
    EXPECT_EQ(Tick(s), PictureStep::Nothing);
    EXPECT_EQ(Tick(s), PictureStep::Nothing);
    EXPECT_EQ(Tick(s), PictureStep::Load);
    EXPECT_EQ(s.ShownPath, "b.bmp") << "only the second picture is loaded";
    EXPECT_EQ(Tick(s), PictureStep::Nothing);

    EXPECT_EQ(Request(s, "b.bmp"), PictureStep::ShowAgain) << "the shown picture: at once, no reload";
    EXPECT_EQ(s.Ticks, 0);

    // The reset clears ShownPath, so the next request for b.bmp gets Hide and a full count instead
    // of the ShowAgain it got above.
    EXPECT_EQ(StepPictureLoader(s, kTickPath, kPictureReset, false), PictureStep::Nothing);
    EXPECT_EQ(s.ShownPath, "");
    EXPECT_EQ(Request(s, "b.bmp"), PictureStep::Hide) << "after a forget the same picture loads again";
    Tick(s);
    Tick(s);
    EXPECT_EQ(Tick(s), PictureStep::Load);
}

TEST(PictureLoader, BackToTheShownPictureDropsTheWaitingOne) {
    PictureLoaderState s;
    Request(s, "a.bmp");
    for (int i = 0; i < 3; ++i) Tick(s);
    ASSERT_EQ(s.ShownPath, "a.bmp");
    EXPECT_EQ(Request(s, "b.bmp"), PictureStep::Hide);  // the next planet
    Tick(s);
    EXPECT_EQ(Request(s, "a.bmp"), PictureStep::ShowAgain);  // and back before b loaded
    // Three ticks are enough to load a waiting picture, so five show that going back to a.bmp
    // dropped the request for b.bmp and did not merely restart its count.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Tick(s), PictureStep::Nothing) << "b must not replace a later";
    EXPECT_EQ(s.ShownPath, "a.bmp");
}

TEST(PictureLoader, NoBitmapsMeansNothingAtAll) {
    PictureLoaderState s;
    EXPECT_EQ(Request(s, "a.bmp", true), PictureStep::Nothing);
    EXPECT_EQ(s.Ticks, 0);
    EXPECT_EQ(s.PendingPath, "");
    // This request is accepted and leaves Ticks at 1. The switched-off tick after it must not
    // advance the count, so it is still 1 at the end.
    Request(s, "a.bmp");
    EXPECT_EQ(Tick(s, true), PictureStep::Nothing);
    EXPECT_EQ(s.Ticks, 1);
}

TEST(SurveyPictureLoader, BothPicturesOnTheThirdTick) {
    SurveyPictureState s;
    const auto tick = [&] { return StepSurveyLoader(s, kTickPath, kTickPath, kPictureTick, false); };
    EXPECT_FALSE(tick().loadPlanet);
    StepSurveyLoader(s, "qrx4.BMP", "nrav.bmp", kPictureAnnounce, false);
    EXPECT_FALSE(tick().loadPlanet);
    EXPECT_FALSE(tick().loadPlanet);
    // Kept in a variable because both flags must come from the same third tick; calling tick()
    // again would be a fourth.
    const SurveyPictureStep step = tick();
    EXPECT_TRUE(step.loadPlanet);
    EXPECT_TRUE(step.loadRace) << "a path ending in .bmp loads";
    EXPECT_EQ(s.PlanetPath, "qrx4.BMP");
    EXPECT_EQ(s.RacePath, "nrav.bmp");

    // The planet path is the one already loaded, yet the third tick loads it again: unlike the
    // single loader, this one does not skip a picture that is already shown.
    StepSurveyLoader(s, "qrx4.BMP", "x", kPictureAnnounce, false);
    tick();
    tick();
    const SurveyPictureStep noRace = tick();
    EXPECT_TRUE(noRace.loadPlanet);
    EXPECT_FALSE(noRace.loadRace) << "the placeholder x is never loaded";
    EXPECT_FALSE(StepSurveyLoader(s, "a", "b.bmp", kPictureAnnounce, true).loadPlanet);
    EXPECT_EQ(s.PlanetPath, "qrx4.BMP") << "switched off: nothing changes";
}

// The race window's timer has something to count only while a loader of an
// open window waits; one waiting for a hidden or closed window counts nothing.
TEST(PictureLoader, APictureWaitsOnlyForAnOpenWindow) {
    struct Row {
        const char* what;
        Screen screen;
        // A plain function pointer, so the lambdas below cannot capture. Each takes both objects
        // because the structures picture waits in DelayedPicture and the other three in
        // PictureLoaders.
        void (*wait)(PictureLoaders&, DelayedPicture&);
    };
    const Row rows[] = {
        {"ship", Screen::Ship, [](PictureLoaders& l, DelayedPicture&) { l.ship.Ticks = 1; }},
        {"planet", Screen::Planet, [](PictureLoaders& l, DelayedPicture&) { l.planet.Ticks = 3; }},
        {"survey", Screen::Survey, [](PictureLoaders& l, DelayedPicture&) { l.survey.Ticks = 2; }},
        {"structures", Screen::Structures, [](PictureLoaders&, DelayedPicture& d) { d.pending = 1; }},
    };
    // The shell state outlives this test, so it is put aside here and given back at the end. A
    // failed EXPECT does not leave the test early, so the restoring line is still reached.
    const ShellState saved = Shell();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PictureLoaders loaders;
        DelayedPicture structures;
        Shell() = ShellState{};
        // With all four windows open, a false result can come only from idle loaders, and further
        // down only from closing this row's window.
        for (const Row& other : rows) SetOpen(other.screen, ScreenState::Open);
        EXPECT_FALSE(PictureWaiting(loaders, structures)) << "idle loaders";
        row.wait(loaders, structures);
        EXPECT_TRUE(PictureWaiting(loaders, structures));
        for (const ScreenState closed : {ScreenState::Hidden, ScreenState::Unloaded}) {
            SetOpen(row.screen, closed);
            EXPECT_FALSE(PictureWaiting(loaders, structures)) << "window not open";
        }
    }
    Shell() = saved;
}

TEST(PictureLoader, PlanetPicturePath) {
    test::TempDir dir;
    EXPECT_EQ(PlanetPicturePath(dir.path(), 95).filename(), "qrx1.BMP");
    EXPECT_EQ(PlanetPicturePath(dir.path(), 13).filename(), "qrx155.BMP");
    // Until now the folder was empty, so the names above are the fallback for a missing file. Once
    // a file matches, its spelling on disk is returned.
    test::WriteFile(dir / "QRX155.bmp", "x");
    EXPECT_EQ(PlanetPicturePath(dir.path(), 13).filename(), "QRX155.bmp") << "any case of the name";
}

}  // namespace
}  // namespace vk
