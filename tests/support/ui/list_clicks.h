// Drives a window's list with a click handler as the player meets it: the
// keyboard focus arriving (as the window opens, and by Tab from the control
// before the list) chooses no line and changes nothing the window shows; a
// click on a line acts. One row per list, in the list's home test program.
#pragma once

#include <QApplication>
#include <QtTest/QTest>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/form.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

struct ListWithClick {
    const char* name;                            // "frmVCR.lstVCR"
    std::function<platform::Form&()> open;       // opens the window as the program does
    std::function<platform::ListBox&()> list;    // the list, once the window is open
    std::function<std::string()> shown;          // what the list's click changes, as the window shows it
    int line = 1;                                // the line the player clicks
    bool choiceAtOpening = false;                // the window chooses a line as it opens
};

// The player's left click on a line of the list.
inline void ClickListLine(platform::ListBox& list, int line) {
    QListWidgetItem* item = list.item(line);
    ASSERT_NE(item, nullptr) << "no line " << line;
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(item).center());
    ProcessEvents();
}

// The control the focus leaves for the list on one Tab: the last one before
// it in the focus order that Tab stops at.
inline QWidget* ControlBeforeInTabOrder(QWidget& list) {
    for (QWidget* w = list.previousInFocusChain(); w && w != &list; w = w->previousInFocusChain()) {
        if (w->isWindow()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    }
    return nullptr;
}

// Gives the list the keyboard focus as the player does: Tab from the
// control before it.
inline void FocusByTab(platform::Form& form, platform::ListBox& list) {
    QWidget* previous = ControlBeforeInTabOrder(list);
    ASSERT_NE(previous, nullptr);
    previous->setFocus(Qt::OtherFocusReason);
    PressKey(form, Qt::Key_Tab);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), &list) << "Tab gives the list the focus";
}

inline void ExpectOnlyAChoiceActs(const ListWithClick& row) {
    SCOPED_TRACE(row.name);
    platform::Form& form = row.open();
    platform::ListBox& list = row.list();
    const int chosen = list.ListIndex();
    const std::string before = row.shown();
    if (!row.choiceAtOpening) {
        EXPECT_EQ(chosen, -1) << "the window's opening";
    }

    ASSERT_TRUE(ActivateWindow(form));
    ProcessEvents();
    EXPECT_EQ(list.ListIndex(), chosen) << "the window's opening";
    EXPECT_EQ(row.shown(), before) << "the window's opening";

    FocusByTab(form, list);
    EXPECT_EQ(list.ListIndex(), chosen) << "Tab";
    EXPECT_EQ(row.shown(), before) << "Tab";

    ClickListLine(list, row.line);
    EXPECT_EQ(list.ListIndex(), row.line);
    EXPECT_NE(row.shown(), before) << "a click on a line acts";
}

}  // namespace vk::test
