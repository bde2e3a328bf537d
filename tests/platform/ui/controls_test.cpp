/*
 * Drives the platform layer's text conversions, captions, controls, timers, clipboard and message
 * boxes from code and compares what they report with what they show. Control cases build on a
 * plain parent widget declared first, so controls on the stack are destroyed before it and the
 * parent never deletes them. Counters hooked to the controls' signals tell how many events a
 * change raised, which matters because setting a value from code raises the same event as the
 * player does. Cases that hang on focus or on timers let the event loop run through test::WaitFor
 * instead of sleeping for a fixed time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCursor>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <utility>

#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/console_colors.h"
#include "platform/controls.h"
#include "platform/fit.h"
#include "platform/hourglass.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace {

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
    // The string begins with a zero byte, so both conversions have to go by length and not stop at
    // a terminator. It also holds the five values Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
    // 0x90, 0x9D), which must still come back as themselves.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

TEST(AnsiText, HighBytesAreWindows1252AndOtherCharactersBecomeQuestionMarks) {
    // 0x80, 0x93 and 0x9F lie in the block where Windows-1252 differs from Latin-1, so a plain
    // Latin-1 conversion fails here; 0xE9 is the same in both.
    EXPECT_EQ(FromAnsi("\x80\x93\xE9\x9F"), QString::fromUtf8("\u20ac\u201c\u00e9\u0178"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u00e9\u2122\u4e2d")), "\xE9\x99?");
    EXPECT_EQ(ToAnsiCode(QChar(0x20AC)), 0x80);
    // A character without a byte gives -1 here and not the code of a question mark, so a caller
    // can tell it from a real "?".
    EXPECT_EQ(ToAnsiCode(QChar(0x4E2D)), -1);
}

TEST(ConsoleColours, IndexesAndStoredValues) {
    EXPECT_EQ(ConsoleColor(0), QColor(0, 0, 0));
    EXPECT_EQ(ConsoleColor(12), QColor(255, 0, 0));
    EXPECT_EQ(ConsoleColor(15), QColor(255, 255, 255));
    // 4210752 is 0x404040, equal in each channel, so it says nothing about their order. The next
    // two lines do: red sits in the lowest byte and blue in the third, the reverse of the usual
    // RRGGBB notation.
    EXPECT_EQ(ColorFromValue(4210752), QColor(64, 64, 64));
    EXPECT_EQ(ColorFromValue(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ValueFromColor(QColor(0, 0, 255)), 0xFF0000);
}

TEST(Captions, AccessMarksAreNotShown) {
    // A doubled mark stands for one visible "&", and a mark at the very end stays because no
    // character follows for it to mark.
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"Star&bases", "Starbases"}, {"&Close", "Close"}, {"Fish && Chips", "Fish & Chips"}, {"End&", "End&"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(StripAccessMarks(c.caption), c.shown) << c.caption;
    QWidget parent;
    // Caption() gives back the text as it was set, marks included, while text() is what the label
    // draws. A button keeps the mark in text() because Qt itself reads it there: "Star&bases"
    // yields Alt+B.
    Label label(&parent, "lblX", "PASSWOR&D");
    EXPECT_EQ(label.Caption(), "PASSWOR&D");
    EXPECT_EQ(label.text(), "PASSWORD");
    CommandButton button(&parent, "cmdBase", "Star&bases");
    EXPECT_EQ(button.text(), "Star&bases");
    EXPECT_EQ(button.shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
}

TEST(Captions, NamesFromFilesShowAsTheyAre) {
    QWidget parent;
    Label label(&parent, "lblName");
    // SetCaption takes access marks out, so PlainCaption must prepare a name to come through that
    // unchanged: "&&" has to show both characters, not one. The last name ends in a Windows-1252
    // byte, hence the comparison with FromAnsi.
    for (const char* name : {"Fish & Chips", "<b>Bold</b>", "&&", "End&", "Caf\xE9"}) {
        label.SetCaption(PlainCaption(name));
        EXPECT_EQ(label.text(), FromAnsi(name)) << name;
    }
    EXPECT_EQ(PlainToolTip("A & B"), "A & B");
    // Qt tool tips guess whether a text is rich text, so a name with tags in it would be rendered
    // as markup unless its brackets are escaped.
    label.setToolTip(PlainToolTip("<b>Bold</b>"));
    EXPECT_TRUE(label.toolTip().contains("&lt;b&gt;")) << "shown as the characters, not as markup";
}

TEST(Captions, CarriageReturnsBreakTheLine) {
    EXPECT_EQ(DisplayLines("Password has been changed\rIt will take effect"), "Password has been changed\nIt will take effect");
    // A carriage return followed by a line feed is one break, not two; a lone line feed stays as
    // it is.
    EXPECT_EQ(DisplayLines("a\r\nb\nc"), "a\nb\nc");
    QWidget parent;
    Label label(&parent, "lblText", "one\rtwo");
    EXPECT_EQ(label.Caption(), "one\rtwo");
    EXPECT_EQ(label.text(), "one\ntwo");
}

// A caption fitted to its control at a text size is fitted again when the
// control's SetCaption changes it: a longer one takes a smaller size that
// fits, a short one the size asked again; a size of the control's own
// (SetFontSize) ends the fit. Labels and buttons alike.
template <class C>
void ExpectFittedAgainOnEachCaption(const char* kind) {
    SCOPED_TRACE(kind);
    const QString longCaption = QStringLiteral("10 messages for you, 3 Visual Combat Recordings");
    QWidget parent;
    C control(&parent, "ctlFitted");
    control.setGeometry(0, 0, 200, 60);
    SetFittingFontSize(control, 14);  // no caption yet: it fits at the size asked
    EXPECT_DOUBLE_EQ(control.font().pointSizeF(), 14);
    control.SetCaption(longCaption);
    // Both checks are needed: a smaller size alone would not prove that the caption fits, and a
    // fit alone would not prove that 14 points had been too large.
    EXPECT_TRUE(CaptionFits(control)) << control.font().pointSizeF() << " points";
    EXPECT_LT(control.font().pointSizeF(), 14);
    control.SetCaption(QStringLiteral("gy"));
    // The fit starts from the 14 points asked for, not from the reduced size; otherwise each long
    // caption would leave the text smaller for good.
    EXPECT_DOUBLE_EQ(control.font().pointSizeF(), 14) << "a short caption takes the size asked again";
    // The size is 14 already, so nothing changes to the eye. What ends is the fitting: the same
    // long caption that was shrunk above now keeps 14 points.
    SetFontSize(control, 14);
    control.SetCaption(longCaption);
    EXPECT_DOUBLE_EQ(control.font().pointSizeF(), 14) << "a size of its own stays";
}

TEST(Captions, AFittedCaptionIsFittedAgainWhenItChanges) {
    ExpectFittedAgainOnEachCaption<Label>("label");
    ExpectFittedAgainOnEachCaption<CommandButton>("button");
}

TEST(Hourglasses, ShowTheBusyPointerWhileTheyLive) {
    {
        Hourglass busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // Qt keeps override cursors on a stack, so null means that the hourglass took its own entry
    // off again when its scope ended.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Buttons, PressingFromCodeRunsTheClickHandler) {
    QWidget parent;
    CommandButton button(&parent, "cmdGo", "&Go");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.Press();
    button.setEnabled(false);
    // Qt's own click() does nothing on a disabled button, so the second count shows that Press
    // reaches the handler all the same.
    button.Press();  // the window code decides whether a disabled button counts
    EXPECT_EQ(clicks, 2);
}

TEST(ControlArrays, IndexedAsTheWindowIndexesThem) {
    QWidget parent;
    ControlArray<Label> lblName;
    // The indexes start at 1, so the bounds are 1 and 11 and not 0 and 10. For an index outside
    // them Find returns null while the call operator throws.
    for (int i = 1; i <= 11; ++i) lblName.Add(i, new Label(&parent, "lblName"));
    EXPECT_EQ(lblName.Count(), 11);
    EXPECT_EQ(lblName.LBound(), 1);
    EXPECT_EQ(lblName.UBound(), 11);
    lblName(11).SetCaption("Eleventh");
    EXPECT_EQ(lblName(11).Index, 11);
    EXPECT_EQ(lblName(11).Caption(), "Eleventh");
    EXPECT_FALSE(lblName.Contains(0));
    EXPECT_EQ(lblName.Find(12), nullptr);
    EXPECT_THROW(lblName(0), std::out_of_range);
}

TEST(NoLoopTag, ChangeHandlersIgnoreValuesSetByCode) {
    QWidget parent;
    CheckBox check(&parent, "chkGrid", "Grid");
    // The Tag gets a text of its own first, so that the check after the block can tell a restored
    // Tag from an emptied one.
    check.Tag = "keep";
    int reacted = 0;
    QObject::connect(&check, &CheckBox::Click, [&] {
        if (IsNoLoop(check)) return;
        ++reacted;
    });
    {
        // The guard puts its marker in the Tag for as long as it lives, and handlers ask IsNoLoop
        // before they react. The value set under it still stays.
        NoLoop guard(check);
        check.SetValue(1);
        EXPECT_EQ(check.Tag, "noloopX");
    }
    EXPECT_EQ(check.Tag, "keep");
    EXPECT_EQ(check.Value(), 1);
    EXPECT_EQ(reacted, 0);
    check.SetValue(0);  // code without the marker raises the event, as a click does
    EXPECT_EQ(reacted, 1);
}

TEST(ValueControls, CodeChangesRaiseTheirEvents) {
    QWidget parent;
    // One counter serves all the controls below, and each check expects exactly one more than the
    // last, so an event raised twice shows at once.
    int events = 0;
    auto count = [&] { ++events; };

    OptionButton a(&parent, "optA", "A"), b(&parent, "optB", "B");
    QObject::connect(&b, &OptionButton::Click, count);
    // Both options have the same parent, so choosing b clears a. Only b's Click is counted, hence
    // one event for the two calls.
    a.SetValue(true);
    b.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_EQ(events, 1);

    HScrollBar bar(&parent, "hsbX");
    // The range is set before Change is connected, so that a change it might raise cannot enter
    // the count.
    bar.SetRange(0, 4000);
    QObject::connect(&bar, &ScrollBar::Change, count);
    bar.SetValue(2000);
    EXPECT_EQ(events, 2);

    TextBox text(&parent, "txtA");
    QObject::connect(&text, &TextBox::Change, count);
    text.SetText("12");
    EXPECT_EQ(events, 3);
    text.SetMaxLength(3);
    EXPECT_EQ(text.MaxLength(), 3);

    SpinButton spin(&parent, "spnTax");
    QObject::connect(&spin, &SpinButton::SpinUp, count);
    spin.PressUp();
    EXPECT_EQ(events, 4);
}

// A spin button half as high as a text button holds two arrows, each at
// least as high as its own (small) text, however large the window's font.
TEST(Controls, SpinArrowsFitHalfATextButtonAtAnyTextSize) {
    for (const double points : {9.0, 18.0}) {
        QWidget parent;
        QFont font = parent.font();
        font.setPointSizeF(points);
        parent.setFont(font);
        SpinButton spin(&parent, "spnTax");
        const int textHeight = QFontMetrics(parent.font()).height();
        // Each arrow gets less than one line of the window's text: at a text height of 15 the
        // button is 28 high, 14 for an arrow at the most. The arrows therefore need a font size of
        // their own.
        spin.setGeometry(0, 0, 18, textHeight * 2 - 2);
        // Qt holds back the resize event of a hidden widget until it is shown, so heights are
        // measured only after this.
        parent.show();
        for (const QToolButton* arrow : spin.findChildren<QToolButton*>()) {
            EXPECT_GE(arrow->height(), QFontMetrics(arrow->font()).height()) << points;
            EXPECT_DOUBLE_EQ(arrow->font().pointSizeF(), kSpinArrowPoints);
        }
    }
}

TEST(ScrollBars, MinAboveMaxKeepsMinAtTheTop) {
    QWidget parent;
    VScrollBar scrY(&parent, "scrY");
    // With Min above Max, Value() counts down while Qt's own value() still runs from top to
    // bottom. One step down from 3100 is therefore 3100 - 100 = 3000.
    scrY.SetRange(3100, 900);
    scrY.SetSmallChange(100);
    EXPECT_EQ(scrY.Min(), 3100);
    EXPECT_EQ(scrY.Max(), 900);
    scrY.SetValue(900);
    EXPECT_EQ(scrY.Value(), 900);
    EXPECT_EQ(scrY.value(), scrY.maximum());  // at the bottom
    scrY.SetValue(3100);
    EXPECT_EQ(scrY.value(), scrY.minimum());  // at the top
    scrY.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the down arrow
    EXPECT_EQ(scrY.Value(), 3000);
    // A value beyond the range goes to the nearer end, which on this bar is Min: 5000 becomes
    // 3100.
    scrY.SetValue(5000);
    EXPECT_EQ(scrY.Value(), 3100);

    HScrollBar scrX(&parent, "scrX");
    scrX.SetRange(900, 3100);
    scrX.SetValue(2000);
    // No small change was set on this bar, so the step is 1.
    scrX.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scrX.Value(), 2001);
}

// The arrow keys move a bar's box the way they point: Right and Down towards
// Max, Left and Up towards Min, also on a bar whose Min lies above its Max;
// each press is one change.
TEST(ScrollBars, ArrowKeysMoveTheBoxTheWayTheyPoint) {
    struct Row {
        Qt::Orientation orientation;
        int min, max;
        Qt::Key key;
        int expected;  // from 150, in steps of 10
    };
    // In the reversed rows Max is the smaller number: on 200..60 Right heads for 60, so 150
    // becomes 140.
    const Row rows[] = {
        {Qt::Horizontal, 60, 200, Qt::Key_Right, 160}, {Qt::Horizontal, 60, 200, Qt::Key_Left, 140},
        {Qt::Horizontal, 200, 60, Qt::Key_Right, 140}, {Qt::Horizontal, 200, 60, Qt::Key_Left, 160},
        {Qt::Vertical, 60, 200, Qt::Key_Down, 160},    {Qt::Vertical, 60, 200, Qt::Key_Up, 140},
        {Qt::Vertical, 200, 60, Qt::Key_Down, 140},    {Qt::Vertical, 200, 60, Qt::Key_Up, 160},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.orientation == Qt::Horizontal ? "horizontal " : "vertical ") << row.min
                                        << ".." << row.max << " key " << row.key);
        QWidget window;
        ScrollBar bar(&window, "hsbText", row.orientation);
        bar.SetRange(row.min, row.max);
        bar.SetSmallChange(10);
        bar.SetValue(150);
        int changes = 0;
        QObject::connect(&bar, &ScrollBar::Change, [&] { ++changes; });
        window.show();
        bar.setFocus();
        // The key goes to the window and reaches the bar only by way of the focus, which may
        // arrive some events after setFocus.
        ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == &bar; }));
        test::PressKey(window, row.key);
        EXPECT_EQ(bar.Value(), row.expected);
        EXPECT_EQ(changes, 1);
    }
}

TEST(Lists, ItemsIndexesAndData) {
    QWidget parent;
    ListBox list(&parent, "lstShips");
    int clicks = 0;
    QObject::connect(&list, &ListBox::Click, [&] { ++clicks; });
    list.AddItem("Second");
    // Inserting at 0 pushes "Second" to index 1, and that is the item the 707 is attached to.
    list.AddItem("First", 0);
    list.SetItemData(1, 707);
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(0), "First");
    EXPECT_EQ(list.ItemData(1), 707);
    // Adding items selects nothing, so the Click counted below can only come from SetListIndex.
    EXPECT_EQ(list.ListIndex(), -1);
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    list.RemoveItem(7);  // out of range: nothing happens
    list.RemoveItem(0);
    EXPECT_EQ(list.List(0), "Second");
    EXPECT_EQ(list.List(5), "");

    ComboBox combo(&parent, "cmbZoom");
    combo.AddItem("0.25");
    combo.AddItem("4.00");
    // Setting the text to that of an item selects the item.
    combo.SetText("4.00");
    EXPECT_EQ(combo.ListIndex(), 1);
}

TEST(Gauges, NeedleTurnsClockwiseFromTheLeft) {
    QWidget parent;
    Gauge heading(&parent, "gagHeading");
    heading.SetRange(0, 360);
    heading.SetNeedle(true);
    heading.SetValue(90);
    // On a range of 0 to 360 the angle equals the value: 0 points left and 90 is a quarter turn
    // clockwise from there.
    EXPECT_DOUBLE_EQ(heading.NeedleAngle(), 90.0);  // straight up
    heading.SetValue(0);
    EXPECT_DOUBLE_EQ(heading.NeedleAngle(), 0.0);
    heading.resize(60, 60);
    QImage drawn(60, 60, QImage::Format_RGB32);
    heading.render(&drawn);  // paints without failing
}

TEST(FolderLists, ListSubfoldersAndFollowDoubleClicks) {
    test::TempDir dir;
    dir.makeDir("b_sub");
    dir.makeDir("A_sub");
    test::WriteFile(dir / "file.RST", "x");
    QWidget parent;
    FolderList dir1(&parent, "Dir1");
    int changes = 0;
    QObject::connect(&dir1, &FolderList::Change, [&] { ++changes; });
    dir1.SetPath(QString::fromStdString(dir.path().string()));
    EXPECT_EQ(changes, 1);
    // Three entries are the way up and the two folders; the file is left out. The check must stop
    // the test on failure because item() returns null past the end.
    ASSERT_EQ(dir1.count(), 3);
    EXPECT_EQ(dir1.item(0)->text(), "..");
    EXPECT_EQ(dir1.item(1)->text(), "A_sub");
    EXPECT_EQ(dir1.item(2)->text(), "b_sub");
    // The list's own signal stands in for the mouse. The path moves into the folder, and that
    // counts as the second change.
    Q_EMIT dir1.itemDoubleClicked(dir1.item(2));
    EXPECT_EQ(dir1.Path(), QString::fromStdString((dir / "b_sub").string()));
    EXPECT_EQ(changes, 2);

    DriveList drive1(&parent, "Drive1");
    EXPECT_GE(drive1.count(), 1);
}

// Lets a plain Qt timer of the given interval tick a few times: the time in
// which a running timer of that interval would have ticked, counted in the
// event loop's own ticks rather than in milliseconds.
void LetIntervalsPass(int interval, int count = 3) {
    QTimer reference;
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] { ++ticks; });
    reference.start(interval);
    EXPECT_TRUE(test::WaitFor([&] { return ticks >= count; }));
}

TEST(Timers, TickEveryIntervalWhileEnabled) {
    Timer timer(nullptr, "server", 5);
    int ticks = 0;
    QObject::connect(&timer, &Timer::Tick, [&] { ++ticks; });
    ASSERT_TRUE(test::WaitFor([&] { return ticks >= 2; }));
    timer.SetEnabled(false);
    // The wait may end with more than two ticks, so the count is noted here and not assumed.
    const int stopped = ticks;
    LetIntervalsPass(5);
    EXPECT_EQ(ticks, stopped);
    timer.SetEnabled(true);
    // An interval of 0 silences the timer even while it is enabled, unlike a bare QTimer, which
    // then fires whenever the event loop is idle.
    timer.SetInterval(0);
    LetIntervalsPass(5);
    EXPECT_EQ(ticks, stopped);
}

TEST(Timers, HandClockHoldsEveryTimerBack) {
    Timer before(nullptr, "before", 5);
    int ticks = 0;
    QObject::connect(&before, &Timer::Tick, [&] { ++ticks; });
    {
        HandClock hand;
        Timer during(nullptr, "during", 5);
        QObject::connect(&during, &Timer::Tick, [&] { ++ticks; });
        LetIntervalsPass(5);
        EXPECT_EQ(ticks, 0) << "neither a running timer nor a new one ticks by itself";
        // The timer still reports the settings it was given, so code that reads them notices
        // nothing of the hand clock.
        EXPECT_TRUE(during.Enabled());
        EXPECT_EQ(during.Interval(), 5);
        Q_EMIT during.Tick();
        EXPECT_EQ(ticks, 1) << "a tick by hand arrives";
    }
    // One tick came by hand and the inner timer is gone, so the second can only be the outer
    // timer's own.
    EXPECT_TRUE(test::WaitFor([&] { return ticks >= 2; })) << "afterwards the running timer ticks again";
}

TEST(Clipboard, HoldsText) {
    SetClipboardText("NEW 12 A");
    EXPECT_EQ(ClipboardText(), "NEW 12 A");
    ClearClipboard();
    EXPECT_EQ(ClipboardText(), "");
}

TEST(MessageBoxes, ButtonSetsAndScriptedAnswers) {
    EXPECT_EQ(AnswersOf(MsgButtons::YesNoCancel), (std::vector<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}));
    EXPECT_EQ(EscapeAnswer(MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(EscapeAnswer(MsgButtons::OkCancel), MsgAnswer::Cancel);
    // One answer is scripted for two boxes. The first takes Yes; the second finds none left and
    // gets No, the answer Escape gives for these buttons. Both requests are recorded.
    test::ScriptedMsgBox script({MsgAnswer::Yes});
    EXPECT_EQ(MsgBox("Exit?", MsgButtons::YesNo, MsgIcon::Question, "Leave"), MsgAnswer::Yes);
    EXPECT_EQ(MsgBox("Again?", MsgButtons::YesNo), MsgAnswer::No);
    ASSERT_EQ(script.requests().size(), 2u);
    EXPECT_EQ(script.requests()[0].title, "Leave");
    EXPECT_EQ(script.requests()[0].icon, MsgIcon::Question);
}

// The caption of the button with the focus; empty when no button has it.
QString FocusedButtonCaption() {
    // The cast gives null both for no focus at all and for a widget that is no button. The text
    // keeps its access mark, which is why callers compare with "&Yes" and not "Yes".
    const auto* button = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
    return button ? button->text() : QString();
}

// In a message box Return answers with the button that has the focus, the
// default one or another the player moved the focus to by Tab.
TEST(MessageBoxes, ReturnAnswersWithTheButtonThatHasTheFocus) {
    const std::pair<MsgAnswer, QString> buttons[] = {
        {MsgAnswer::Yes, "&Yes"}, {MsgAnswer::No, "&No"}, {MsgAnswer::Cancel, "Cancel"}};
    for (const auto& [answer, caption] : buttons) {
        SCOPED_TRACE(caption.toStdString());
        bool answeredByReturn = false;
        QTimer step;
        // MsgBox returns only once it is answered, so the keys have to come from a timer that
        // ticks while the box is open. The caption is copied by name because C++17 does not let a
        // lambda capture a structured binding directly.
        QObject::connect(&step, &QTimer::timeout, [&, caption = caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Stopped before any key is sent, so that no later tick sends them again; ticks that
            // came before the box was up have left it running.
            step.stop();
            // Six presses are two rounds of the three buttons, so the loop ends even if the wanted
            // one never gets the focus.
            for (int tab = 0; tab < 6 && FocusedButtonCaption() != caption; ++tab) test::PressKey(*box, Qt::Key_Tab);
            test::PressKey(*box, Qt::Key_Return);
            answeredByReturn = !box->isVisible();
            // If Return did not close the box, it is dismissed here so that MsgBox returns and the
            // test fails instead of hanging.
            if (box->isVisible()) box->reject();
        });
        step.start(5);
        EXPECT_EQ(MsgBox("Leave?", MsgButtons::YesNoCancel, MsgIcon::Question, "Leave", 1), answer);
        EXPECT_TRUE(answeredByReturn);
    }
}

}  // namespace
}  // namespace vk::platform
