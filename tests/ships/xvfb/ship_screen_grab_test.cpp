// The ship screen on a real X server: the frames stand in a column along the
// right edge, each painted, and the map fills the rest; the grab is kept when
// VORKAND_SHOT_DIR names a folder, for a look by eye.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include "support/ui/window_helpers.h"
#include "../ui/ship_screen_support.h"

namespace vk {
namespace {

TEST(ShipScreenGrab, FramesAlongTheRightEdgeAndTheMapBeside) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    {
        test::LoadedUniverse loaded(test::Universe::Small(3));
        frmShip& screen = test::OpenShipScreen();
        screen.cmdNorm->Press();
        ASSERT_TRUE(test::WaitFor([&] { return screen.isVisible(); }));
        const auto painted = [&](const QImage& picture) { return test::UnpaintedParts(screen, picture).empty(); };
        const QImage shot = test::GrabWhen(screen, painted);
        if (const QByteArray dir = qgetenv("VORKAND_SHOT_DIR"); !dir.isEmpty())
            shot.save(QString::fromLocal8Bit(dir) + "/ship_screen.png");
        EXPECT_EQ(screen.frSpecs->geometry().right() + 2, screen.ScaleWidth());
        EXPECT_EQ(screen.PicMap->geometry().right() + 1 + 1, screen.frSpecs->x());
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(test::UnpaintedParts(screen, shot), std::vector<std::string>{});
        EXPECT_TRUE(frmShip::UnloadDefault());
        test::ProcessEvents();
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
