// The one routine through which the open windows follow an order: after an
// order given in one window, every other open window shows its object again
// as its opening would, and the text the player typed stays in its box (also
// as its window rewrote it while it was typed), whether the focus is still in
// the box or has moved on to a button. A box the player only entered, and one
// whose typed text the window took, shows what a fresh opening shows.
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "shell/ui/shell_ops.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace follow_order_test {

// What the watching window's object holds; its opening shows it, and Return
// in the code box gives the code typed.
struct Shown {
    QString code = QStringLiteral("ABC");
    QString note = QStringLiteral("An old note");
};

constexpr int kNoteLength = 12;

// A window that shows an object's code in a box and its note in a note box,
// each time it is shown again as at its opening; its button only takes the
// focus. While the player types, it rewrites what was typed: the code in
// capitals, the note cut to its length. Return in the code box gives the
// code to the object and shows it as stored.
class WatchingWindow : public platform::Form {
public:
    explicit WatchingWindow(Shown& object) : Form(QStringLiteral("frmWatching")), object_(object) {
        auto* layout = new QVBoxLayout(this);
        txtCode = new platform::TextBox(this, QStringLiteral("txtCode"));
        txtNote = new platform::MultiLineTextBox(this, QStringLiteral("txtNote"));
        cmdOK = new platform::CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
        for (QWidget* control : std::initializer_list<QWidget*>{txtCode, txtNote, cmdOK}) layout->addWidget(control);
        connect(txtCode, &platform::TextBox::Change, this, [this] { txtCode_Change(); });
        connect(txtNote, &platform::MultiLineTextBox::Change, this, [this] { txtNote_Change(); });
        txtCode->KeyPress = [this](int& keyAscii) { txtCode_KeyPress(keyAscii); };
        Load();
        ShowAgain();
    }

    void ShowAgain() override {
        txtCode->SetText(object_.code);
        txtNote->SetText(object_.note);
    }

    platform::TextBox* txtCode;
    platform::MultiLineTextBox* txtNote;
    platform::CommandButton* cmdOK;

private:
    void txtCode_Change() {
        const QString upper = txtCode->Text().toUpper();
        if (upper != txtCode->Text()) txtCode->SetText(upper);
    }
    void txtNote_Change() {
        if (txtNote->Text().size() <= kNoteLength) return;
        txtNote->SetText(txtNote->Text().left(kNoteLength));
        txtNote->moveCursor(QTextCursor::End);
    }
    void txtCode_KeyPress(int& keyAscii) {
        if (keyAscii != '\r') return;
        keyAscii = 0;
        object_.code = txtCode->Text();
        ShowAgain();
    }

    Shown& object_;
};

// A window whose button gives an order: the open windows then follow it.
class OrderWindow : public platform::Form {
public:
    OrderWindow() : Form(QStringLiteral("frmOrder")) {
        auto* layout = new QVBoxLayout(this);
        cmdOrder = new platform::CommandButton(this, QStringLiteral("cmdOrder"), QStringLiteral("Order"));
        layout->addWidget(cmdOrder);
        QObject::connect(cmdOrder, &QPushButton::clicked, [] { shell::FollowOrder(); });
        Load();
    }

    platform::CommandButton* cmdOrder;
};

// A click of the player's on a control of a window, the window made active first.
void ClickOn(QWidget& control) {
    test::ActivateWindow(*control.window());
    QTest::mouseClick(&control, Qt::LeftButton);
}

// The player's text typed over what a box shows: a click into it, the old
// text deleted key by key, the new one typed.
void TypeOver(QWidget& box, const std::string& text) {
    QWidget& window = *box.window();
    ClickOn(box);
    test::PressKey(window, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 20; ++i) test::PressKey(window, Qt::Key_Backspace);
    for (char c : text) test::TypeChar(window, c);
}

// A row: what the player did in the watching window before the order
// given elsewhere, and what its two boxes show after it.
struct Case {
    const char* name;
    std::function<void(WatchingWindow&)> before;
    const char* code;
    const char* note;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"nothing typed, the focus on the button: the window shows its object as it is now",
         [](WatchingWindow& w) { ClickOn(*w.cmdOK); }, "XYZ", "A new note"},
        {"nothing typed, the code box clicked into: it shows the code as it is now",
         [](WatchingWindow& w) { ClickOn(*w.txtCode); }, "XYZ", "A new note"},
        {"nothing typed, the note box entered by Shift+Tab from the button: it shows the note as it is now",
         [](WatchingWindow& w) {
             ClickOn(*w.cmdOK);
             test::PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "XYZ", "A new note"},
        {"the code typed and given with Return, the focus still in its box: the window took it",
         [](WatchingWindow& w) {
             TypeOver(*w.txtCode, "12");
             test::PressKey(w, Qt::Key_Return);
         },
         "XYZ", "A new note"},
        {"the code typed and rewritten by the window as typed, the focus still in its box",
         [](WatchingWindow& w) { TypeOver(*w.txtCode, "ab"); }, "AB", "A new note"},
        {"the code typed and rewritten by the window as typed, then the focus moved on to the button",
         [](WatchingWindow& w) {
             TypeOver(*w.txtCode, "ab");
             ClickOn(*w.cmdOK);
         },
         "AB", "A new note"},
        {"the note typed past its length and cut by the window, then the focus moved on to the button",
         [](WatchingWindow& w) {
             TypeOver(*w.txtNote, "typed too long");
             ClickOn(*w.cmdOK);
         },
         "XYZ", "typed too lo"},
        {"the code typed, the focus still in its box",
         [](WatchingWindow& w) { TypeOver(*w.txtCode, "12"); }, "12", "A new note"},
        {"the code typed, then the focus moved on to the button",
         [](WatchingWindow& w) {
             TypeOver(*w.txtCode, "12");
             ClickOn(*w.cmdOK);
         },
         "12", "A new note"},
        {"the note typed, then the focus moved on to the button",
         [](WatchingWindow& w) {
             TypeOver(*w.txtNote, "typed");
             ClickOn(*w.cmdOK);
         },
         "XYZ", "typed"},
    };
    return cases;
}

// The watching window and the order window shown side by side, on an
// object that outlives them.
class FollowOrderTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { test::ResetProgramState(); }

    void ShowBoth() {
        test::ResetProgramState();
        object = Shown{};
        watching = new WatchingWindow(object);
        order = new OrderWindow;
        watching->Show();
        order->Show();
    }

    Shown object;
    WatchingWindow* watching = nullptr;  // unloaded (and deleted) by the reset
    OrderWindow* order = nullptr;
};

// Each row on fresh windows: the player's steps in the watching window, the
// object changed by the order, which the player gives with a click in the
// other window.
TEST_F(FollowOrderTest, EveryOpenWindowShowsItsObjectAgainAndKeepsWhatThePlayerTypes) {
    for (const Case& row : Cases()) {
        SCOPED_TRACE(row.name);
        ShowBoth();
        row.before(*watching);
        object = {QStringLiteral("XYZ"), QStringLiteral("A new note")};
        ClickOn(*order->cmdOrder);
        test::ProcessEvents();
        EXPECT_EQ(watching->txtCode->Text().toStdString(), row.code);
        EXPECT_EQ(watching->txtNote->Text().toStdString(), row.note);
    }
}

// The text put back stays the player's typing: with the focus moved on, a
// second order elsewhere still leaves it in the box.
TEST_F(FollowOrderTest, TextPutBackStaysTypedThroughTheNextOrder) {
    ShowBoth();
    TypeOver(*watching->txtCode, "12");
    ClickOn(*watching->cmdOK);
    for (const char* code : {"XYZ", "QRS"}) {
        object.code = QString::fromLatin1(code);
        ClickOn(*order->cmdOrder);
        test::ProcessEvents();
        EXPECT_EQ(watching->txtCode->Text().toStdString(), "12") << "after the order that made the code " << code;
    }
}

}  // namespace follow_order_test
}  // namespace vk
