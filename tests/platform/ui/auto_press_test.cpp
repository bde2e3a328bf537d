// The scripted press: a button named for a window is pressed once each time
// the program shows that window, as a player could press it: not again when
// the system shows the window once more (restored from the task bar), and
// not while the button is disabled (a window that is not ready yet).
#include <gtest/gtest.h>

#include <QShowEvent>

#include "platform/auto_press.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace auto_press_test {

using test::ProcessEvents;
using test::WaitFor;

// A window whose button counts its presses and notes whether each found it
// enabled; it notes the system's showings too.
class frmPressProbe : public FormClass<frmPressProbe> {
public:
    frmPressProbe() : FormClass("frmPressProbe") {
        resize(200, 80);
        cmdGo = new CommandButton(this, "cmdGo", "&Go");
        cmdGo->setGeometry(10, 10, 80, 24);
        connect(cmdGo, &QPushButton::clicked, this, [this] {
            ++presses;
            if (!cmdGo->isEnabled()) ++pressesWhileDisabled;
        });
    }
    CommandButton* cmdGo;
    int presses = 0;
    int pressesWhileDisabled = 0;
    int systemShowings = 0;

protected:
    void showEvent(QShowEvent* event) override {
        FormClass::showEvent(event);
        if (event->spontaneous()) ++systemShowings;
    }
};

class AutoPress : public ::testing::Test {
protected:
    void SetUp() override { PressWhenShown("frmPressProbe", "cmdGo"); }
    void TearDown() override {
        CancelAutoPress();
        frmPressProbe::UnloadDefault();
        ProcessEvents();
    }
};

// Shown by the program, restored by the system, shown by the program again:
// two presses. (Presses wait in the order they were asked for, so once the
// second showing's press has come, one the restore asked for would have too.)
TEST_F(AutoPress, EachShowingByTheProgramIsOnePress) {
    frmPressProbe& window = frmPressProbe::Default();
    window.Show();
    ASSERT_TRUE(WaitFor([&] { return window.presses == 1; }));

    window.SetState(WindowState::Minimized);
    ProcessEvents();
    window.SetState(WindowState::Normal);
    ProcessEvents();
    ASSERT_GT(window.systemShowings, 0) << "the restore was to be a showing by the system";

    window.Hide();
    window.Show();
    ASSERT_TRUE(WaitFor([&] { return window.presses >= 2; }));
    ProcessEvents();
    EXPECT_EQ(window.presses, 2);
}

// A window shown while its button is disabled gets its press once the
// button can take it.
TEST_F(AutoPress, ADisabledButtonIsPressedOnceItIsEnabled) {
    frmPressProbe& window = frmPressProbe::Default();
    window.cmdGo->setEnabled(false);
    window.Show();
    ProcessEvents();
    window.cmdGo->setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return window.presses >= 1; }));
    ProcessEvents();
    EXPECT_EQ(window.presses, 1);
    EXPECT_EQ(window.pressesWhileDisabled, 0);
}

}  // namespace auto_press_test
}  // namespace vk::platform
