#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <initializer_list>

#include "platform/auto_press.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/text_entry.h"
#include "support/ui/key_table.h"
#include "support/ui/own_keys_probe.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace {

using test::ProcessEvents;
using test::WaitFor;

// A window that records its events.
class frmProbe : public FormClass<frmProbe> {
public:
    frmProbe() : FormClass("frmProbe") {
        ++constructed;
        txtInput = new TextBox(this, "txtInput");
        txtInput->setGeometry(10, 10, 100, 20);
        cmdOK = new CommandButton(this, "cmdOK", "&OK");
        cmdOK->setGeometry(10, 40, 60, 24);
        numInput = new TextBox(this, "numInput");
        numInput->setGeometry(10, 70, 100, 20);
        MarkNumberBox(*numInput);
        connect(cmdOK, &QPushButton::clicked, this, [this] { Unload(); });
    }
    TextBox* txtInput;
    CommandButton* cmdOK;
    TextBox* numInput;  // its letters are the window's keys

    static inline int constructed = 0;
    static inline std::vector<std::string> log;
    static inline int cancelUnload = 0;
    static inline int swallowKey = 0;  // KeyAscii the preview swallows
    static inline int replaceKey = 0;  // KeyAscii the preview types instead of 'a'

protected:
    void Form_Load() override { log.push_back("load"); }
    void Form_QueryUnload(int& cancel, UnloadMode mode) override {
        log.push_back("query" + std::to_string(static_cast<int>(mode)));
        cancel = cancelUnload;
    }
    void Form_Unload(int&) override { log.push_back("unload"); }
    void Form_Activate() override { log.push_back("activate"); }
    void Form_Resize() override { log.push_back(State() == WindowState::Minimized ? "resize-min" : "resize"); }
    bool Form_KeyDown(int& keyCode, int shift) override {
        log.push_back("keydown" + std::to_string(keyCode) + "/" + std::to_string(shift));
        return false;
    }
    bool Form_KeyPress(int& keyAscii) override {
        log.push_back("keypress" + std::to_string(keyAscii));
        if (keyAscii == swallowKey) keyAscii = 0;
        if (replaceKey && keyAscii == 'a') keyAscii = replaceKey;
        return false;
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        frmProbe::log.clear();
        frmProbe::cancelUnload = 0;
        frmProbe::swallowKey = 0;
        frmProbe::replaceKey = 0;
    }
    void TearDown() override {
        frmProbe::cancelUnload = 0;
        frmProbe::UnloadDefault();
        CancelAutoPress();
        ProcessEvents();
    }
};

TEST_F(FormTest, DefaultInstanceLoadsOnFirstUseAndFreshAfterUnload) {
    const int before = frmProbe::constructed;
    EXPECT_FALSE(frmProbe::IsLoaded());
    frmProbe& first = frmProbe::Default();
    EXPECT_EQ(&frmProbe::Default(), &first);
    EXPECT_EQ(frmProbe::constructed, before + 1);
    EXPECT_EQ(frmProbe::log, std::vector<std::string>{"load"});

    EXPECT_TRUE(first.Unload());
    EXPECT_FALSE(frmProbe::IsLoaded());
    EXPECT_EQ(frmProbe::log, (std::vector<std::string>{"load", "query1", "unload"}));
    ProcessEvents();
    frmProbe::Default();
    EXPECT_EQ(frmProbe::constructed, before + 2);
}

TEST_F(FormTest, ADeletedWindowIsNoLongerTheDefault) {
    delete &frmProbe::Default();
    EXPECT_FALSE(frmProbe::IsLoaded());
}

TEST_F(FormTest, QueryUnloadCanCancelAndTheCloseBoxAsksToo) {
    frmProbe& form = frmProbe::Default();
    form.Show();
    frmProbe::cancelUnload = 1;
    form.close();
    EXPECT_TRUE(frmProbe::IsLoaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(frmProbe::log.back(), "query0");
    frmProbe::cancelUnload = 0;
    form.close();
    EXPECT_FALSE(frmProbe::IsLoaded());
}

TEST_F(FormTest, PlacementInTwipsAndWindowState) {
    frmProbe& form = frmProbe::Default();
    form.Move(1500, 3000, 6000, 4500);
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.Top(), 3000);
    form.Show();
    ASSERT_TRUE(WaitFor([&] { return form.isVisible(); }));
    EXPECT_EQ(form.Width(), 6000);
    EXPECT_EQ(form.Height(), 4500);
    EXPECT_EQ(form.State(), WindowState::Normal);
    form.SetState(WindowState::Maximized);
    EXPECT_EQ(form.State(), WindowState::Maximized);
    form.SetState(WindowState::Normal);
    EXPECT_EQ(form.State(), WindowState::Normal);
    form.SetTopMost(true);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    form.SetTopMost(false);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FormTest, MinimisingRaisesResize) {
    frmProbe& form = frmProbe::Default();
    form.Show();
    frmProbe::log.clear();
    form.SetState(WindowState::Minimized);
    EXPECT_EQ(form.State(), WindowState::Minimized);
    EXPECT_EQ(std::count(frmProbe::log.begin(), frmProbe::log.end(), "resize-min"), 1);
    form.SetState(WindowState::Normal);
    EXPECT_GE(std::count(frmProbe::log.begin(), frmProbe::log.end(), "resize"), 1);
}

// Return that the window's key maps leave alone presses the button with the
// focus, and only that: in a text box it presses nothing.
TEST_F(FormTest, ReturnPressesTheButtonWithTheFocus) {
    frmProbe& form = frmProbe::Default();
    form.Show();
    form.txtInput->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(form.ReturnPressesFocusedButton());
    test::PressKey(form, Qt::Key_Return);
    ASSERT_TRUE(frmProbe::IsLoaded()) << "Return in the text box pressed OK";

    test::PressKey(form, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.cmdOK);
    EXPECT_TRUE(form.ReturnPressesFocusedButton());
    test::PressKey(form, Qt::Key_Return);
    EXPECT_FALSE(frmProbe::IsLoaded()) << "OK unloads the window";
}

TEST_F(FormTest, ModalShowReturnsWhenTheWindowUnloads) {
    PressWhenShown("frmProbe", "cmdOK");
    frmProbe::Default().Show(ShowMode::Modal);
    EXPECT_FALSE(frmProbe::IsLoaded());
    EXPECT_NE(std::find(frmProbe::log.begin(), frmProbe::log.end(), "unload"), frmProbe::log.end());
}

TEST_F(FormTest, ModalShowReturnsWhenTheWindowHides) {
    QTimer::singleShot(0, [] { frmProbe::Default().Hide(); });
    frmProbe::Default().Show(ShowMode::Modal);
    EXPECT_TRUE(frmProbe::IsLoaded());
    EXPECT_FALSE(frmProbe::Default().isVisible());
}

TEST_F(FormTest, ActivationRaisesFormActivate) {
    frmProbe& form = frmProbe::Default();
    form.Show();
    EXPECT_TRUE(WaitFor([] { return std::count(frmProbe::log.begin(), frmProbe::log.end(), "activate") == 1; }));
}

// A key typed while the control has the focus.
void TypeKey(QWidget& widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    widget.setFocus();
    test::TypeKey(*widget.window(), key, text, modifiers);
}

// (Letters typed into a number box are keys of the window's.)
TEST_F(FormTest, KeyPreviewSeesKeysBeforeTheControlAndCanSwallowOrChangeThem) {
    frmProbe& form = frmProbe::Default();
    form.KeyPreview = true;
    form.Show();
    form.numInput->setFocus();
    std::vector<int> controlKeys;
    form.numInput->KeyPress = [&](int& k) { controlKeys.push_back(k); };

    TypeKey(*form.numInput, Qt::Key_X, "x");
    EXPECT_EQ(form.numInput->Text(), "x");
    EXPECT_EQ(frmProbe::log.back(), "keypress120");
    EXPECT_EQ(controlKeys, std::vector<int>{120});

    frmProbe::swallowKey = 'y';
    TypeKey(*form.numInput, Qt::Key_Y, "y");
    EXPECT_EQ(form.numInput->Text(), "x");
    EXPECT_EQ(controlKeys.size(), 1u);

    frmProbe::replaceKey = 'b';
    TypeKey(*form.numInput, Qt::Key_A, "a");
    EXPECT_EQ(form.numInput->Text(), "xb");

    TypeKey(*form.numInput, Qt::Key_Escape, "\x1b", Qt::ShiftModifier);
    EXPECT_NE(std::find(frmProbe::log.begin(), frmProbe::log.end(), "keydown27/1"), frmProbe::log.end());
    TypeKey(*form.numInput, Qt::Key_PageDown, "");
    EXPECT_EQ(frmProbe::log.back(), "keydown34/0");
}

// A character key held with Alt is the system's: it raises the key-down
// handlers with the Alt state and no key press, and types nothing; with
// Control and Alt held (AltGr where a layout types with it) the character is
// typed as any other. (In a number box, whose letters and signs other than
// its own are keys of the window's; its digits are the box's alone.)
TEST_F(FormTest, AltWithACharacterRaisesOnlyTheKeyDownHandlers) {
    frmProbe& form = frmProbe::Default();
    form.KeyPreview = true;
    form.Show();
    std::vector<std::string> control;
    form.numInput->KeyDown = [&](int& k, int shift) {
        if (k < 16 || k > 18) control.push_back("down" + std::to_string(k) + "/" + std::to_string(shift));
    };
    form.numInput->KeyPress = [&](int& k) { control.push_back("press" + std::to_string(k)); };
    const auto keyEvents = [] {
        std::vector<std::string> keys;
        // The presses of Shift, Control and Alt themselves aside.
        const auto modifierKey = [](const std::string& e) {
            return e.rfind("keydown16/", 0) == 0 || e.rfind("keydown17/", 0) == 0 || e.rfind("keydown18/", 0) == 0;
        };
        for (const std::string& e : frmProbe::log)
            if (e.rfind("key", 0) == 0 && !modifierKey(e)) keys.push_back(e);
        return keys;
    };

    struct Case {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> window, control;
        const char* typed;
    };
    const Case cases[] = {
        {Qt::Key_5, "5", Qt::AltModifier, {"keydown53/4"}, {"down53/4"}, ""},
        {Qt::Key_R, "r", Qt::AltModifier, {"keydown82/4"}, {"down82/4"}, ""},
        {Qt::Key_R, "r", Qt::NoModifier, {"keydown82/0", "keypress114"}, {"down82/0", "press114"}, "r"},
        {Qt::Key_5, "5", Qt::NoModifier, {}, {"down53/0", "press53"}, "5"},
        {Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier, {"keydown81/6", "keypress64"}, {"down81/6", "press64"}, "@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frmProbe::log.clear();
        control.clear();
        form.numInput->SetText("");
        TypeKey(*form.numInput, c.key, c.text, c.modifiers);
        EXPECT_EQ(keyEvents(), c.window);
        EXPECT_EQ(control, c.control);
        EXPECT_EQ(form.numInput->Text(), c.typed);
    }
}

// Records the keys that reach a control past the window's key handling.
class ReachedKeys : public QObject {
public:
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

// Tab and Shift+Tab move the focus even where the key preview swallows
// every key (Tab's character too), and a key that types nothing and that no
// key map knows goes on to the control instead of vanishing.
TEST_F(FormTest, FocusKeysAndKeysNoMapKnowsGoOnToTheControls) {
    frmProbe& form = frmProbe::Default();
    form.KeyPreview = true;
    frmProbe::swallowKey = '\t';
    form.Show();
    TypeKey(*form.txtInput, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), form.cmdOK);
    test::TypeKey(form, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.txtInput);
    // Key events the window saw, the Shift key's own press (held for Shift+Tab) aside.
    const auto keyEvents = [] {
        return std::count_if(frmProbe::log.begin(), frmProbe::log.end(), [](const std::string& e) {
            return e.rfind("key", 0) == 0 && e.rfind("keydown16/", 0) != 0;
        });
    };
    EXPECT_EQ(keyEvents(), 0) << "the key maps never see the focus keys";

    ReachedKeys reached;
    form.txtInput->installEventFilter(&reached);
    const std::vector<int> unknown{Qt::Key_Menu, Qt::Key_CapsLock, Qt::Key_Meta, Qt::Key_Print};
    for (const int key : unknown) TypeKey(*form.txtInput, static_cast<Qt::Key>(key), QString());
    EXPECT_EQ(reached.keys, unknown);
    EXPECT_EQ(keyEvents(), 0);
    form.txtInput->removeEventFilter(&reached);
}

TEST_F(FormTest, WithoutKeyPreviewTheWindowSeesOnlyItsOwnKeys) {
    frmProbe& form = frmProbe::Default();
    form.Show();
    form.txtInput->setFocus();
    TypeKey(*form.txtInput, Qt::Key_Q, "q");
    EXPECT_EQ(form.txtInput->Text(), "q");
    EXPECT_EQ(std::count_if(frmProbe::log.begin(), frmProbe::log.end(),
                            [](const std::string& e) { return e.rfind("key", 0) == 0; }), 0);
}

// A window whose key maps act on some keys: "k" as a key press, Home and
// the letter "j" on their way down; every other key is left to the control.
// Its box holds a number: letters typed there are keys of the window's.
class frmActing : public FormClass<frmActing> {
public:
    frmActing() : FormClass("frmActing") {
        KeyPreview = true;
        numInput = new TextBox(this, "numInput");
        numInput->setGeometry(10, 10, 100, 20);
        MarkNumberBox(*numInput);
        lstItems = new ListBox(this, "lstItems");
        lstItems->setGeometry(10, 40, 100, 80);
        for (const char* item : {"alpha", "juliet", "kilo", "home"}) lstItems->AddItem(QString::fromLatin1(item));
        numInput->KeyPress = [this](int& k) { controlSaw.push_back("press " + std::to_string(k)); };
        numInput->KeyDown = [this](int& k, int) {
            if (k < 16 || k > 18) controlSaw.push_back("down " + std::to_string(k));
        };
    }
    TextBox* numInput;
    ListBox* lstItems;
    std::vector<std::string> acted, controlSaw;

protected:
    bool Form_KeyDown(int& keyCode, int) override {
        if (keyCode != vbKeyHome && keyCode != 'J') return false;
        acted.push_back("down " + std::to_string(keyCode));
        return true;
    }
    bool Form_KeyPress(int& keyAscii) override {
        if (keyAscii != 'k') return false;
        acted.push_back("press k");
        return true;
    }
};

// A key the window acts on is its one action: it never reaches the number
// box or the list with the focus (not typed, no search, no move to the
// first row), nor a later handler of the control (only the control's key
// down saw "k" go down, before the window's key press took it). Keys the
// window leaves alone still reach the control.
TEST_F(FormTest, AKeyTheWindowActsOnNeverReachesTheFocusedControl) {
    frmActing& form = frmActing::Default();
    form.Show();
    ASSERT_TRUE(test::ActivateWindow(form));

    form.numInput->SetText("ab");
    TypeKey(*form.numInput, Qt::Key_K, "k");
    TypeKey(*form.numInput, Qt::Key_J, "j");
    EXPECT_EQ(form.acted, (std::vector<std::string>{"press k", "down 74"}));
    EXPECT_EQ(form.numInput->Text(), "ab");
    EXPECT_EQ(form.controlSaw, std::vector<std::string>{"down 75"});
    TypeKey(*form.numInput, Qt::Key_X, "x");
    EXPECT_EQ(form.numInput->Text(), "abx") << "a key the window leaves alone is typed";
    EXPECT_EQ(form.controlSaw, (std::vector<std::string>{"down 75", "down 88", "press 120"}));

    form.lstItems->SetListIndex(3);
    const std::pair<Qt::Key, const char*> actedKeys[] = {{Qt::Key_K, "k"}, {Qt::Key_J, "j"}, {Qt::Key_Home, ""}};
    for (const auto& [key, text] : actedKeys) {
        TypeKey(*form.lstItems, key, QString::fromLatin1(text));
        EXPECT_EQ(form.lstItems->ListIndex(), 3) << text;
    }
    EXPECT_EQ(form.acted, (std::vector<std::string>{"press k", "down 74", "press k", "down 74", "down 36"}));
    TypeKey(*form.lstItems, Qt::Key_A, "a");
    EXPECT_EQ(form.lstItems->ListIndex(), 0) << "a key the window leaves alone searches the list";
    form.Unload();
    ProcessEvents();
}

// A window whose key maps act on every key they see (the presses of Shift,
// Control and Alt themselves aside), beside a control of each kind that
// holds text and a list of fixed choices: what reaches a control is what
// the dispatch gives it before any key map.
class frmGreedy : public FormClass<frmGreedy> {
public:
    frmGreedy() : FormClass("frmGreedy") {
        KeyPreview = true;
        txtLine = new TextBox(this, "txtLine");
        txtLines = new MultiLineTextBox(this, "txtLines");
        cbText = new ComboBox(this, "cbText", ComboEntry::Typed);
        cbList = new ComboBox(this, "cbList");
        for (const char* choice : {"Alpha", "Kappa", "Omega"}) cbList->AddItem(QString::fromLatin1(choice));
        cbList->SetListIndex(2);
        numBox = new TextBox(this, "numBox");
        MarkNumberBox(*numBox);
        txtShown = new TextBox(this, "txtShown");
        txtShown->setReadOnly(true);
        int top = 10;
        for (QWidget* control : std::initializer_list<QWidget*>{txtLine, txtLines, cbText, cbList, numBox, txtShown}) {
            control->setGeometry(10, top, 160, 24);
            top += 30;
        }
    }
    TextBox* txtLine;
    MultiLineTextBox* txtLines;
    ComboBox* cbText;  // editable
    ComboBox* cbList;  // "Omega" chosen of "Alpha", "Kappa", "Omega"
    TextBox* numBox;
    TextBox* txtShown;  // read-only
    std::vector<std::string> acted;

protected:
    bool Form_KeyDown(int& keyCode, int) override {
        if (keyCode >= vbKeyShift && keyCode <= vbKeyMenu) return false;
        acted.push_back("down " + std::to_string(keyCode));
        return true;
    }
    bool Form_KeyPress(int& keyAscii) override {
        acted.push_back("press " + std::to_string(keyAscii));
        return true;
    }
};

// The text a control shows, whatever its kind.
std::string TextOf(const QWidget& control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&control)) return line->text().toStdString();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&control)) return lines->toPlainText().toStdString();
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) return combo->currentText().toStdString();
    return {};
}

// The keys a text box needs to edit its text (the cursor keys, Backspace,
// Delete, the characters it types) reach it while it has the focus, though
// the window's key maps would act on every key; a number box leaves letters
// to the window. Every other key (Page Down, Escape, Return, F2, Alt with a
// letter) and every key at a read-only box or a list of fixed choices are
// the window's (the list would take a letter as a search, Home as its first
// line).
TEST_F(FormTest, AFocusedTextBoxTakesTheKeysThatEditItsText) {
    using test::Char;
    using test::NamedKey;
    const std::vector<test::Press> textEdits{
        Char('a'), Char('b'), Char('c'), NamedKey(Qt::Key_Home), Char('X'), NamedKey(Qt::Key_End), Char('Y'),
        NamedKey(Qt::Key_Left), Char('1'), NamedKey(Qt::Key_Backspace), NamedKey(Qt::Key_Home),
        NamedKey(Qt::Key_Delete), NamedKey(Qt::Key_End, Qt::ShiftModifier), NamedKey(Qt::Key_Right), Char(' ')};
    const std::vector<test::Press> numberEdits{
        Char('1'), Char('2'), NamedKey(Qt::Key_Home), Char('-'), NamedKey(Qt::Key_End), Char('5'),
        NamedKey(Qt::Key_Left), NamedKey(Qt::Key_Backspace), Char('.')};
    const std::vector<test::Press> windowKeys{NamedKey(Qt::Key_PageDown), NamedKey(Qt::Key_Escape),
                                              NamedKey(Qt::Key_Return), NamedKey(Qt::Key_F2),
                                              NamedKey(Qt::Key_A, Qt::AltModifier)};
    const std::vector<std::string> windowActs{"down 34", "down 27", "down 13", "down 113", "down 65"};
    struct Row {
        const char* what;
        QWidget* control;
        std::vector<test::Press> edits;
        std::string typed;
        std::vector<std::string> acted;  // by the edits
    };
    frmGreedy& form = frmGreedy::Default();
    const Row rows[] = {
        {"text box", form.txtLine, textEdits, "abcY ", {}},
        {"multi-line text box", form.txtLines, textEdits, "abcY ", {}},
        {"editable combo box", form.cbText, textEdits, "abcY ", {}},
        {"number box", form.numBox, numberEdits, "-1.5", {}},
        {"letters at a number box", form.numBox, {Char('k'), Char('X')}, "-1.5", {"down 75", "down 88"}},
        {"read-only text box", form.txtShown, {NamedKey(Qt::Key_Home), Char('a')}, "", {"down 36", "down 65"}},
        {"list of fixed choices", form.cbList, {Char('k'), NamedKey(Qt::Key_Home), Char('a')}, "Omega",
         {"down 75", "down 36", "down 65"}},
    };
    form.Show();
    ASSERT_TRUE(test::ActivateWindow(form));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget& control = *row.control;
        control.setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == &control; }));
        form.acted.clear();
        for (const test::Press& press : row.edits) test::Send(form, press);
        EXPECT_EQ(TextOf(control), row.typed);
        EXPECT_EQ(form.acted, row.acted);
        form.acted.clear();
        for (const test::Press& press : windowKeys) test::Send(form, press);
        EXPECT_EQ(TextOf(control), row.typed) << "the window's keys never reach the box";
        EXPECT_EQ(form.acted, windowActs);
    }
    form.Unload();
    ProcessEvents();
}

// While a list of fixed choices is dropped open, a character typed there
// reaches the window's key maps as at the list: the window acts on it and the
// list closes, keeping its choice. The keys of the open list itself (its
// cursor keys, Escape) stay the list's.
TEST_F(FormTest, AListDroppedOpenLeavesTheCharactersToTheWindow) {
    frmGreedy& form = frmGreedy::Default();
    form.Show();
    ASSERT_TRUE(test::ActivateWindow(form));
    QAbstractItemView& open = *form.cbList->view();
    const auto dropOpen = [&] {
        QTest::mouseClick(form.cbList, Qt::LeftButton);
        return WaitFor([&] { return open.isVisible(); });
    };
    ASSERT_TRUE(dropOpen());
    form.acted.clear();
    test::PressKey(form, Qt::Key_Up);
    test::TypeChar(form, 'k');
    EXPECT_EQ(form.acted, std::vector<std::string>{"down 75"});
    EXPECT_TRUE(WaitFor([&] { return !open.isVisible(); })) << "the window's act closes the list";
    EXPECT_EQ(form.cbList->Text(), "Omega");

    ASSERT_TRUE(dropOpen());
    form.acted.clear();
    test::PressKey(form, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !open.isVisible(); }));
    EXPECT_TRUE(form.acted.empty()) << "Escape closes the open list alone";
    EXPECT_TRUE(form.isVisible());
    form.Unload();
    ProcessEvents();
}

// A window that itself holds the focus (no control takes it, as on the star
// chart) sees its own keys, with key preview on or off.
TEST_F(FormTest, AWindowThatHoldsTheFocusItselfSeesItsOwnKeys) { test::ExpectTheWindowSeesItsOwnKeys(); }

TEST_F(FormTest, LoadedFormsListsWindowsUntilUnloaded) {
    frmProbe& form = frmProbe::Default();
    const auto loaded = LoadedForms();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), &form), loaded.end());
    form.Unload();
    const auto after = LoadedForms();
    EXPECT_EQ(std::find(after.begin(), after.end(), &form), after.end());
}

}  // namespace
}  // namespace vk::platform

namespace vk::platform {
namespace {

// The style keeps its drawings of controls in the program-wide pixmap cache
// under their palette's key; a window with colours of its own has keys that
// never come again, so its drawings go with it (else they pile up, window
// after window, up to the cache's limit). A window in the program's colours
// leaves the cache as it is.
TEST_F(FormTest, AWindowWithColoursOfItsOwnTakesTheCachedDrawingsAlong) {
    const QString kMark = QStringLiteral("vk-form-test-mark");
    for (const bool ownColours : {true, false}) {
        SCOPED_TRACE(ownColours ? "own colours" : "the program's colours");
        QPointer<frmProbe> window = &frmProbe::Default();
        if (ownColours) window->SetBackColor(QColor(0, 0, 0));
        window->Show();
        window->grab();  // its controls drawn (and kept by the style)
        ASSERT_TRUE(QPixmapCache::insert(kMark, QPixmap(4, 4)));
        window->cmdOK->Press();
        ASSERT_TRUE(test::WaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }));
        QPixmap kept;
        EXPECT_EQ(QPixmapCache::find(kMark, &kept), !ownColours);
        QPixmapCache::remove(kMark);
    }
}

// The key the style files a button's drawing under comes from the palette it
// is drawn with: a window made again with the same colours must draw with
// the palette key of the one before, or its drawings pile up, load after load.
TEST_F(FormTest, AWindowMadeAgainWithTheSameColoursDrawsUnderTheSameKeys) {
    std::vector<qint64> keys;
    for (int made = 0; made < 2; ++made) {
        QPointer<frmProbe> window = &frmProbe::Default();
        window->SetBackColor(QColor(0, 0, 0));
        window->Show();
        QStyleOptionButton option;
        option.initFrom(window->cmdOK);
        option.rect = window->cmdOK->rect();
        // The second one is drawn disabled: in its own colour group.
        const auto group = made == 0 ? QPalette::Active : QPalette::Disabled;
        option.palette.setCurrentColorGroup(group);
        QImage canvas(option.rect.size(), QImage::Format_ARGB32);
        QPainter painter(&canvas);
        window->cmdOK->style()->drawControl(QStyle::CE_PushButton, &option, &painter, window->cmdOK);
        keys.push_back(option.palette.cacheKey());
        EXPECT_EQ(option.palette.currentColorGroup(), group);
        window->cmdOK->Press();
        ASSERT_TRUE(test::WaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }));
    }
    EXPECT_EQ(keys[0], keys[1]);
}

}  // namespace
}  // namespace vk::platform
