// Under a window manager: a window whose flags change while it is shown is
// hidden and shown again by the window system (On Top ticked or unticked,
// the window made a tool window its owner keeps below it, or a plain one
// again); the window the player works in stays the active one, with the
// keys, rather than the program's other window the manager would hand them
// to meanwhile. A window in the background whose flags change stays there.
#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

#include "platform/form.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_focus.h"

namespace vk {
namespace flag_change_activation_test {

class frmBackWindow : public platform::FormClass<frmBackWindow> {
public:
    frmBackWindow() : FormClass(QStringLiteral("frmBackWindow")) { resize(260, 140); }
};

class frmWorkWindow : public platform::FormClass<frmWorkWindow> {
public:
    frmWorkWindow() : FormClass(QStringLiteral("frmWorkWindow")) { resize(260, 140); }
};

// Ties the window to its owner as a tool window (the window manager keeps
// it above its owner), or frees it as a plain window without one.
void OwnAsTool(platform::Form& window, platform::Form* owner) {
    window.ChangeWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | (owner ? Qt::Tool : Qt::Window), [&] {
        window.winId();  // both windows need their native handles to be tied
        if (owner) owner->winId();
        window.windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    });
}

using Step = std::function<void(frmWorkWindow& work, frmBackWindow& back)>;

struct FlagChange {
    const char* what;
    Step before;  // while the windows are hidden
    Step change;  // while the player works in the work window
};

TEST(FlagChangeActivation, TheWindowThePlayerWorksInKeepsTheKeysThroughAFlagChange) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const Step nothing = [](frmWorkWindow&, frmBackWindow&) {};
    const FlagChange changes[] = {
        {"On Top ticked", nothing, [](frmWorkWindow& work, frmBackWindow&) { work.SetTopMost(true); }},
        {"On Top unticked", [](frmWorkWindow& work, frmBackWindow&) { work.SetTopMost(true); },
         [](frmWorkWindow& work, frmBackWindow&) { work.SetTopMost(false); }},
        {"made a tool window of the window behind", nothing,
         [](frmWorkWindow& work, frmBackWindow& back) { OwnAsTool(work, &back); }},
        {"made a plain window again", [](frmWorkWindow& work, frmBackWindow& back) { OwnAsTool(work, &back); },
         [](frmWorkWindow& work, frmBackWindow&) { OwnAsTool(work, nullptr); }},
        {"On Top ticked on the window behind", nothing,
         [](frmWorkWindow&, frmBackWindow& back) { back.SetTopMost(true); }},
    };
    for (const FlagChange& c : changes) {
        SCOPED_TRACE(c.what);
        frmBackWindow& back = frmBackWindow::Default();
        back.Move(1500, 1500);
        frmWorkWindow& work = frmWorkWindow::Default();
        work.Move(7000, 1500);
        c.before(work, back);
        back.Show();
        work.Show();
        ASSERT_TRUE(test::WaitForFrame(back));
        ASSERT_TRUE(test::WaitForFrame(work));
        ASSERT_TRUE(test::ClickIntoWindow(work));

        c.change(work, back);
        EXPECT_TRUE(work.isVisible());
        EXPECT_TRUE(back.isVisible());
        EXPECT_TRUE(test::KeysGoTo(work)) << "the keys go to " << test::WindowWithTheKeys();

        frmWorkWindow::UnloadDefault();
        frmBackWindow::UnloadDefault();
        test::ProcessEvents();
    }
}

}  // namespace flag_change_activation_test
}  // namespace vk
