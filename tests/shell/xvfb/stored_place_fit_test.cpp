// A ship screen stored partly off the screen, opened from the race window:
// it lays itself out wider as it shows (its text size came with the race),
// and is placed by the width it is shown at, so that its whole frame lies on
// the screen also where no window manager would move it there.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/units.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "ships/ui/frmShip.h"
#include "store/bytes.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "support/ui/program_start.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace stored_place_fit_test {

constexpr int kRace = 3;
constexpr int kStoredWidth = 600;  // pixels: narrower than the ship screen is shown
constexpr int kStoredHeight = 500;

QString Where(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

class StoredPlaceFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        ASSERT_TRUE(test::WriteUnpackedDemoRace(dir_, kRace));
    }
    void TearDown() override { test::ResetProgramState(); }

    // The race's preference file holds the ship screen's place and size.
    void StoreShipScreen(const WindowSlot& slot) {
        Preferences stored;
        stored.WindowPlacement[kSlotShip] = slot;
        test::WriteFile(CurrentSession().gameFolder / PreferencesFileName(kRace), PackPreferences(stored));
    }

    test::TempDir dir_;
};

// Its stored right edge lies 100 pixels past the screen's. The place the
// program gives it as it shows is checked, before the window manager frames
// it (and the frame's own check moves it in where there is one).
TEST_F(StoredPlaceFit, AShipScreenStoredPartlyOffTheScreenIsPlacedByTheWidthItIsShownAt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    StoreShipScreen({platform::PixelsToTwips(area.right() + 1 + 100 - kStoredWidth),
                     platform::PixelsToTwips(area.top() + 100), platform::PixelsToTwips(kStoredWidth),
                     platform::PixelsToTwips(kStoredHeight), kWindowNormal});
    ASSERT_TRUE(test::StartProgramAtRaceList(dir_));
    frmRacePick::Default().cmdRace(kRace).Press();
    frmRace& race = frmRace::Default();
    ASSERT_TRUE(test::WaitForFrame(race));
    race.cmdShip->Press();
    const frmShip& screen = frmShip::Default();
    const QRect placed = screen.geometry();
    EXPECT_GT(placed.width(), kStoredWidth) << "shown at the width its frames need";
    EXPECT_TRUE(area.contains(placed)) << Where(placed).toStdString() << " on a screen of " << Where(area).toStdString();
    // Once framed, the program checks the frame's place again as the window
    // system reports it: the whole frame is on the screen by then.
    const auto frame = [&] { return screen.geometry().marginsAdded(screen.windowHandle()->frameMargins()); };
    EXPECT_TRUE(test::WaitForFrame(screen));
    EXPECT_TRUE(test::WaitFor([&] { return area.contains(frame()); }))
        << Where(frame()).toStdString() << " on a screen of " << Where(area).toStdString();
}

}  // namespace stored_place_fit_test
}  // namespace vk
