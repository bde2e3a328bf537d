// Windows under a window manager open with their whole frame on the screen,
// wherever they were asked to open, and a dialog opens over its parent.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/units.h"
#include "support/ui/layout_checks.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

class frmFrameProbe : public platform::FormClass<frmFrameProbe> {
public:
    frmFrameProbe() : FormClass("frmFrameProbe") {}
};

// A second window, shown beside the first.
class frmOuterProbe : public platform::FormClass<frmOuterProbe> {
public:
    frmOuterProbe() : FormClass("frmOuterProbe") {}
};

struct Asked {
    const char* name;
    int left, top;  // twips
    bool beforeHandle;  // moved before the native window exists
};

TEST(WindowFrame, OpensWithItsFrameOnTheScreenWhereverItWasPut) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Asked cases[] = {
        {"top left", 0, 0, true},
        {"top left, handle made", 0, 0, false},
        {"above the screen", 3000, -6000, true},
        {"left of the screen", -9000, 3000, false},
        {"beyond the bottom right", screen.width() * 15, screen.height() * 15, true},
    };
    for (const Asked& c : cases) {
        SCOPED_TRACE(c.name);
        auto& form = frmFrameProbe::Default();
        form.resize(300, 200);
        if (!c.beforeHandle) form.winId();
        form.Move(c.left, c.top);
        form.Show();
        ASSERT_TRUE(test::WaitForFrame(form));
        EXPECT_TRUE(test::WaitFor([&] { return test::FrameOffScreen(form).empty(); })) << test::Lines(test::FrameOffScreen(form));
        form.Unload();
        test::ProcessEvents();
    }
}

// A modal dialog put by its frame at the top of the screen as it loads (a
// picker beside a panel at the top) keeps its title bar on the screen, also
// when the window manager settles it a moment after its first paint.
TEST(WindowFrame, AModalDialogPutAtTheTopKeepsItsTitleBarOnTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (int time = 1; time <= 6; ++time) {
        SCOPED_TRACE(time);
        test::Faults faults{"never shown"};
        test::WhenActivated(QStringLiteral("frmFrameProbe"), [&] {
            auto& form = frmFrameProbe::Default();
            test::WaitForFrame(form);
            test::WaitFor([&] { return test::FrameOffScreen(form).empty(); });
            faults = test::FrameOffScreen(form);
            form.close();
        });
        auto& form = frmFrameProbe::Default();
        form.resize(260, 480);
        form.Move(5000 + 300 * time, 0);
        form.Show(platform::ShowMode::Modal);
        EXPECT_EQ(test::Lines(faults), "");
        frmFrameProbe::UnloadDefault();
        test::ProcessEvents();
    }
}

// A window sized to fill the screen before the window manager framed it
// (nothing else shown to tell the frame's size) is made smaller once framed,
// so that its frame fits the screen.
TEST(WindowFrame, AWindowAsLargeAsTheScreenBeforeItsFrameIsShrunkToFit) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto& form = frmFrameProbe::Default();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    form.resize(room.size());
    form.Show();
    ASSERT_TRUE(test::WaitForFrame(form));
    EXPECT_TRUE(test::WaitFor([&] { return room.contains(form.frameGeometry()); }))
        << test::Lines(test::FrameOffScreen(form));
    frmFrameProbe::UnloadDefault();
    test::ProcessEvents();
}

// The outer size asked for while a window is hidden is its frame's size once
// shown: the frame of a window already shown tells how much the window
// manager adds. Width and Height read it back alike before and after.
TEST(WindowFrame, AnOuterSizeAskedBeforeShowingIsTheFramesSize) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto& shown = frmFrameProbe::Default();
    shown.resize(200, 100);
    shown.Show();
    ASSERT_TRUE(test::WaitForFrame(shown));
    auto& hidden = frmOuterProbe::Default();
    hidden.SetWidth(6000);
    hidden.SetHeight(4500);
    EXPECT_EQ(hidden.Width(), 6000);
    EXPECT_EQ(hidden.Height(), 4500);
    hidden.Show();
    ASSERT_TRUE(test::WaitForFrame(hidden));
    const QSize asked(platform::TwipsToPixels(6000), platform::TwipsToPixels(4500));
    EXPECT_TRUE(test::WaitFor([&] { return hidden.frameGeometry().size() == asked; }))
        << hidden.frameGeometry().width() << "x" << hidden.frameGeometry().height();
    EXPECT_EQ(hidden.Height(), 4500);
    frmOuterProbe::UnloadDefault();
    frmFrameProbe::UnloadDefault();
    test::ProcessEvents();
}

}  // namespace
}  // namespace vk
