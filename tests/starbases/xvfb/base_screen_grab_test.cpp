// The starbase screen on a real X server at 100 % and 150 % text size: the
// frames stand in a column at the right edge beside the map, and no caption
// of a button or label is cut. VORKAND_SHOT_DIR keeps the pictures for a
// look by eye.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "starbases/base_fixture.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/caption_fit.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

// Cut captions, and frames reaching beyond the window.
std::vector<std::string> CutCaptions(const frmSbase& window) {
    std::vector<std::string> cut = test::CutCaptions(window, window, 4);
    for (const platform::Frame* frame : window.findChildren<platform::Frame*>()) {
        if (frame->geometry().right() >= window.ScaleWidth() || frame->geometry().bottom() >= window.ScaleHeight())
            cut.push_back(frame->objectName().toStdString() + " beyond the window");
    }
    return cut;
}

TEST(BaseScreenGrab, NoCaptionIsCutAtOneHundredAndOneHundredFiftyPercent) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (int percent : {100, 150}) {
        test::ResetProgramState();
        const test::ScaledProgramFont textSize(percent);
        {
            test::CargoRace race(test::StarbaseUniverse());
            test::SelectBase(test::kHome);
            starbases::ShowBaseScreen();
            frmSbase& screen = frmSbase::Default();
            screen.cmdNorm->Press();
            ASSERT_TRUE(test::WaitForFrame(screen));
            // The layout once the window manager has settled the size: waits
            // (within a limit) until no caption is cut, so a busy display
            // server gives no false fault and a real one still shows.
            test::WaitFor([&] { return CutCaptions(screen).empty(); });
            EXPECT_EQ(CutCaptions(screen), std::vector<std::string>{}) << percent << " %";
            EXPECT_LT(screen.PicMap->geometry().right(), screen.frOrders->x()) << percent << " %";
            EXPECT_GT(screen.PicMap->width(), 100) << percent << " %";
            const QImage shot = test::GrabWhen(
                screen, [&](const QImage& picture) { return test::UnpaintedParts(screen, picture).empty(); });
            ASSERT_FALSE(shot.isNull());
            EXPECT_EQ(test::UnpaintedParts(screen, shot), std::vector<std::string>{}) << percent << " %";
            if (const QByteArray dir = qgetenv("VORKAND_SHOT_DIR"); !dir.isEmpty())
                shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/starbase%1.png").arg(percent));
            EXPECT_TRUE(frmSbase::UnloadDefault());
            test::ProcessEvents();
        }
    }
    test::ResetProgramState();
}

}  // namespace
}  // namespace vk
