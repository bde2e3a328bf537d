// Under a window manager, with another program's window on the display: a
// question or window the player closes (Return, Escape) leaves the window
// the player came from active, also after the player went to the other
// program and came back; when that window is gone, the one it was opened
// from; and a window that closes by itself while the player works in the
// other program takes nothing from it.
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>


#include "platform/controls.h"
#include "platform/escape_close.h"
#include "platform/form.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_focus.h"

namespace vk {
namespace activation_return_test {

using platform::Form;
using platform::ShowMode;

// A window the player works in, with a text box holding the focus.
template <class T>
class WorkWindow : public platform::FormClass<T> {
public:
    explicit WorkWindow(const char* name) : platform::FormClass<T>(QString::fromLatin1(name)) {
        this->resize(260, 140);
        txtTyped = new platform::TextBox(this, QStringLiteral("txtTyped"));
        txtTyped->setGeometry(10, 10, 120, 22);
    }
    platform::TextBox* txtTyped;
};

// The window the player starts from.
class frmStartWindow : public WorkWindow<frmStartWindow> {
public:
    frmStartWindow() : WorkWindow("frmStartWindow") {}
};

// A window opened from it, that Escape closes.
class frmSideWindow : public WorkWindow<frmSideWindow> {
public:
    frmSideWindow() : WorkWindow("frmSideWindow") { platform::CloseOnEscape(*this); }
};

// A question: Return takes what was typed and hides it, Escape hides it.
class frmQuestion : public WorkWindow<frmQuestion> {
public:
    frmQuestion() : WorkWindow("frmQuestion") { KeyPreview = true; }
    QString answer;

protected:
    bool Form_KeyDown(int& keyCode, int) override {
        if (keyCode != platform::vbKeyReturn && keyCode != platform::vbKeyEscape) return false;
        if (keyCode == platform::vbKeyReturn) answer = txtTyped->Text();
        Hide();
        return true;
    }
};

// The player types into the window, clicks into the other program and back
// into the window, then presses the key that closes it.
void TypeLeaveComeBackAndClose(Form& window, test::OtherProgram& other, Qt::Key closing) {
    ASSERT_TRUE(test::ClickIntoWindow(window));
    test::TypeChar(window, 'x');
    ASSERT_TRUE(other.Click());
    ASSERT_TRUE(test::ClickIntoWindow(window));
    test::PressKey(window, closing);
}

void UnloadAll() {
    frmQuestion::UnloadDefault();
    frmSideWindow::UnloadDefault();
    frmStartWindow::UnloadDefault();
    test::ProcessEvents();
}

// The start window, shown and active, the player working in it.
frmStartWindow& StartWindow() {
    frmStartWindow& start = frmStartWindow::Default();
    start.Move(1500, 1500);
    start.Show();
    test::WaitForFrame(start);
    EXPECT_TRUE(test::ClickIntoWindow(start));
    return start;
}

struct Closing {
    const char* what;
    bool question;  // the modal question, else the window opened from the start window
    Qt::Key key;
};

TEST(ActivationReturn, AClosedQuestionOrWindowLeavesTheWindowThePlayerCameFromActive) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::OtherProgram other;
    const Closing cases[] = {
        {"a question answered by Return", true, Qt::Key_Return},
        {"a question cancelled by Escape", true, Qt::Key_Escape},
        {"a window closed by Escape", false, Qt::Key_Escape},
    };
    for (const Closing& c : cases) {
        SCOPED_TRACE(c.what);
        frmStartWindow& start = StartWindow();
        if (c.question) {
            test::WhenShown<frmQuestion>([&](frmQuestion& q) { TypeLeaveComeBackAndClose(q, other, c.key); });
            frmQuestion::Default().Show(ShowMode::Modal);
        } else {
            frmSideWindow::Default().Show();
            TypeLeaveComeBackAndClose(frmSideWindow::Default(), other, c.key);
        }
        EXPECT_TRUE(test::KeysGoTo(start)) << "the keys go to " << other.WhereKeysGo();
        UnloadAll();
    }
}

// The window a question was opened from was closed meanwhile (by the
// program, as a switch closes windows): the window that one was opened
// from is active again, never the other program.
TEST(ActivationReturn, WhenTheWindowThePlayerCameFromIsGoneTheOneItCameFromIsActive) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::OtherProgram other;
    frmStartWindow& start = StartWindow();
    frmSideWindow::Default().Show();
    ASSERT_TRUE(test::ClickIntoWindow(frmSideWindow::Default()));
    test::WhenShown<frmQuestion>([&](frmQuestion& question) {
        ASSERT_TRUE(test::ClickIntoWindow(question));
        frmSideWindow::UnloadDefault();
        TypeLeaveComeBackAndClose(question, other, Qt::Key_Return);
    });
    frmQuestion::Default().Show(ShowMode::Modal);
    EXPECT_EQ(frmQuestion::Default().answer, QStringLiteral("x"));
    EXPECT_TRUE(test::KeysGoTo(start)) << "the keys go to " << other.WhereKeysGo();
    UnloadAll();
}

// A window the player works in brings another shown window forward and then
// hides itself (as one window hands over to another): the window brought
// forward is active, as the program asked, not the window the hidden one
// came from.
TEST(ActivationReturn, AWindowBroughtForwardBeforeTheActiveOneHidesStaysActive) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::OtherProgram other;
    frmStartWindow& start = StartWindow();
    frmSideWindow& side = frmSideWindow::Default();
    side.Move(6000, 1500);
    side.Show();
    ASSERT_TRUE(test::ClickIntoWindow(start));
    frmQuestion& question = frmQuestion::Default();
    question.Show();
    ASSERT_TRUE(test::ClickIntoWindow(question));
    side.Show();
    question.Hide();
    EXPECT_TRUE(test::KeysGoTo(side)) << "the keys go to " << other.WhereKeysGo();
    UnloadAll();
}

// A window that closes by itself (a timer) while the player works in the
// other program leaves the other program active.
TEST(ActivationReturn, AWindowClosingByItselfTakesNothingFromTheOtherProgram) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::OtherProgram other;
    StartWindow();
    frmSideWindow::Default().Show();
    ASSERT_TRUE(test::ClickIntoWindow(frmSideWindow::Default()));
    ASSERT_TRUE(other.Click());
    QTimer::singleShot(0, [] { frmSideWindow::UnloadDefault(); });
    test::WaitFor([] { return !frmSideWindow::IsLoaded(); });
    EXPECT_FALSE(test::WaitFor([&] { return !test::HoldsTheFocus(other.window()); }, 2000))
        << "the keys go to " << other.WhereKeysGo();
    UnloadAll();
}

}  // namespace activation_return_test
}  // namespace vk
