// Windows under a window manager open with their whole frame on the screen,
// wherever they were asked to open, and a dialog opens over its parent.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/form.h"
#include "support/ui/layout_checks.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

class frmFrameProbe : public platform::FormClass<frmFrameProbe> {
public:
    frmFrameProbe() : FormClass("frmFrameProbe") {}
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

}  // namespace
}  // namespace vk
