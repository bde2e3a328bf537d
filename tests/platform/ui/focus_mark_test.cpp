// The focus mark: every kind of control that can hold the focus shows a
// clear mark while it holds it (reached by Tab, as the player reaches it),
// at the normal and at a large text size; the mark takes no click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/button_pictures.h"
#include "platform/controls.h"
#include "platform/focus_mark.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "support/ui/focus_shots.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace {

// Takes pictures of a control before, during and after it holds the focus, and compares them.
// Kinds() supplies one maker per case; the first test runs each through the same steps at two text
// sizes, and the second looks at a list's mark and then clicks a line. Both tests work on the
// default instance of this window. Each round ends by unloading it, so the next call of Default()
// begins with a window that has no controls left over.
class Window : public FormClass<Window> {
public:
    Window() : FormClass("frmFocusMark") { resize(320, 240); }
};

// One row of the table. The control that make returns is a child of the window and goes with it,
// so the pointer must not be used after the unload.
struct Kind {
    const char* name;
    std::function<QWidget*(QWidget& window)> make;  // placed at (10, 50), 140 x 90 at most
    bool takesFocus = true;  // the scroll bars take none: Tab passes them by
};

std::vector<Kind> Kinds() {
    // Returns a maker, not a control, since no window exists yet. The flags are captured by value
    // because the maker outlives this call. A chosen line needs lines: index 1 is "Beta", counted
    // from zero.
    const auto list = [](bool lines, bool chosen) {
        return [lines, chosen](QWidget& window) -> QWidget* {
            auto* box = new ListBox(&window, QStringLiteral("lstKind"));
            if (lines)
                for (const char* line : {"Alpha", "Beta", "Gamma"}) box->AddItem(QString::fromLatin1(line));
            if (chosen) box->SetListIndex(1);
            return box;
        };
    };
    const auto combo = [](ComboEntry entry) {
        return [entry](QWidget& window) -> QWidget* {
            auto* box = new ComboBox(&window, QStringLiteral("cboKind"), entry);
            box->AddItem(QStringLiteral("Alpha"));
            box->AddItem(QStringLiteral("Beta"));
            return box;
        };
    };
    return {
        {"button", [](QWidget& w) -> QWidget* { return new CommandButton(&w, "cmdKind", "Racial 1"); }},
        {"coloured button",
         [](QWidget& w) -> QWidget* {
             auto* button = new CommandButton(&w, "cmdKind", "Racial 2");
             // White on dark blue: the mark must stand out on a button with colours of its own
             // too.
             SetBackColor(*button, QColor(0, 0, 170));
             SetForeColor(*button, Qt::white);
             return button;
         }},
        {"picture button",
         [](QWidget& w) -> QWidget* {
             auto* button = new CommandButton(&w, "cmdKind");
             ShowPicture(*button, SignPicture(QStringLiteral("S")), QStringLiteral("Starship"));
             return button;
         }},
        {"toggle button",
         [](QWidget& w) -> QWidget* {
             auto* button = new CommandButton(&w, "cmdKind", "On");
             // Must come before setChecked, which Qt ignores on a button that is not checkable.
             button->setCheckable(true);
             button->setChecked(true);
             return button;
         }},
        {"check box", [](QWidget& w) -> QWidget* { return new CheckBox(&w, "chkKind", "Check"); }},
        {"option button", [](QWidget& w) -> QWidget* { return new OptionButton(&w, "optKind", "Option"); }},
        {"list without lines", list(false, false)},
        {"list without a chosen line", list(true, false)},
        {"list with a chosen line", list(true, true)},
        {"drop-down list", combo(ComboEntry::ListOnly)},
        {"combo box", combo(ComboEntry::Typed)},
        {"text box", [](QWidget& w) -> QWidget* { return new TextBox(&w, "txtKind", "Some text"); }},
        {"multi-line text box",
         [](QWidget& w) -> QWidget* {
             auto* box = new MultiLineTextBox(&w, "txtKind");
             box->SetText(QStringLiteral("Line one\nLine two"));
             return box;
         }},
        {"horizontal scroll bar", [](QWidget& w) -> QWidget* { return new HScrollBar(&w, "hsbKind"); }, false},
        {"vertical scroll bar", [](QWidget& w) -> QWidget* { return new VScrollBar(&w, "vsbKind"); }, false},
        {"spin button", [](QWidget& w) -> QWidget* { return new SpinButton(&w, "spnKind"); }},
        {"tab strip", [](QWidget& w) -> QWidget* { return new TabStrip(&w, "tabKind", 2); }},
        {"folder list", [](QWidget& w) -> QWidget* { return new FolderList(&w, "dirKind"); }},
        {"drive list", [](QWidget& w) -> QWidget* { return new DriveList(&w, "drvKind"); }},
    };
}

TEST(FocusMark, EveryControlThatHoldsTheFocusShowsIt) {
    for (const int percent : {100, 150}) {
        // Lives outside the inner loop so that every window of this round is built and unloaded
        // while it is in force.
        const test::ScaledProgramFont size(percent);
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(percent) + " %");
            Window& window = Window::Default();
            // Made before the control under test: Qt's tab order follows creation, so Tab leads
            // from here to the control and Shift+Tab leads back.
            auto* before = new CommandButton(&window, "cmdBefore", "Before");
            before->setGeometry(10, 10, 80, 30);
            QWidget* control = kind.make(window);
            // The upper bound is applied first, then the lower: a hint of 200 x 15 becomes 140 x
            // 15, then 140 x 24. Starting at y = 50 keeps the control clear of the button above,
            // which ends at 40.
            control->setGeometry(QRect(QPoint(10, 50), control->sizeHint().boundedTo(QSize(140, 90)).expandedTo(QSize(24, 24))));
            window.Show();
            ASSERT_TRUE(test::ActivateWindow(window));
            // Keeps the focus off the control, so the picture taken next is the unmarked one that
            // the later pictures are compared with.
            before->setFocus(Qt::TabFocusReason);
            const QImage without = test::ControlShot(*control);
            EXPECT_EQ(ShownFocusMark(*control), nullptr);

            test::PressKey(window, Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // The focus may land on a child widget inside the control, which counts as reaching
            // it. The null test comes first because no widget may have the focus.
            const bool reached = focused && (focused == control || control->isAncestorOf(focused));
            if (!kind.takesFocus) {
                EXPECT_FALSE(reached) << "a control that takes the focus";
                EXPECT_EQ(test::ControlShot(*control), without);
                // The continue skips the unload at the end of the loop, so it is done here as
                // well.
                Window::UnloadDefault();
                test::ProcessEvents();
                continue;
            }
            // Stops the test, since the pictures below mean nothing if the control never got the
            // focus.
            ASSERT_TRUE(reached) << "Tab did not reach it";
            const QImage with = test::ControlShot(*control);
            EXPECT_TRUE(test::ShowsAFocusMark(with, without)) << "nothing shows the focus clearly";
            EXPECT_NE(ShownFocusMark(*control), nullptr);

            // Gone again with the focus.
            test::PressKey(window, Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), before);
            // Compared for exact equality: a single pixel left over from the mark fails.
            EXPECT_EQ(test::ControlShot(*control), without) << "the mark stayed";
            Window::UnloadDefault();
            test::ProcessEvents();
        }
    }
}

// The mark lies over its control and lets the player's click through.
TEST(FocusMark, TheMarkTakesNoClick) {
    Window& window = Window::Default();
    auto* list = new ListBox(&window, QStringLiteral("lstLines"));
    for (const char* line : {"Alpha", "Beta", "Gamma"}) list->AddItem(QString::fromLatin1(line));
    list->setGeometry(10, 10, 150, 100);
    window.Show();
    ASSERT_TRUE(test::ActivateWindow(window));
    list->setFocus(Qt::TabFocusReason);
    test::ProcessEvents();
    // Has to stop the test on null, because the next line dereferences the mark.
    ASSERT_NE(ShownFocusMark(*list), nullptr);
    EXPECT_EQ(ShownFocusMark(*list)->geometry(), list->rect());
    // No line is chosen by the focus alone, so the index 1 found below can only come from the
    // click.
    EXPECT_EQ(list->ListIndex(), -1);
    // The rectangle is in the viewport's coordinates, which is why the click goes to the viewport
    // and not to the list itself.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(list->ListIndex(), 1);
    Window::UnloadDefault();
    test::ProcessEvents();
}

}  // namespace
}  // namespace vk::platform
