// A list's Click as the player meets it: a click on a line (the chosen one
// too), a key that moves the choice and a choice made by code raise it; the
// keyboard focus arriving, by Tab or as the window opens, chooses nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include "platform/controls.h"
#include "platform/form.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace list_box_test {

// A window with a button and then a list of three lines in the focus order;
// `listFirst` puts the list first, so that it takes the focus as the window opens.
class frmListProbe : public FormClass<frmListProbe> {
public:
    frmListProbe() : FormClass("frmListProbe") {
        // The focus order is the order of making.
        if (listFirst) MakeList();
        cmdFirst = new CommandButton(this, "cmdFirst", "&First");
        cmdFirst->setGeometry(10, 10, 80, 24);
        if (!listFirst) MakeList();
        resize(200, 160);
    }
    CommandButton* cmdFirst;
    ListBox* lstLines;
    std::vector<int> clicks;  // the chosen line at each Click
    static inline bool listFirst = false;

private:
    void MakeList() {
        lstLines = new ListBox(this, "lstLines");
        lstLines->setGeometry(10, 40, 160, 100);
        for (const char* line : {"One", "Two", "Three"}) lstLines->AddItem(line);
        connect(lstLines, &ListBox::Click, this, [this] { clicks.push_back(lstLines->ListIndex()); });
    }
};

class ListClicks : public ::testing::Test {
protected:
    void TearDown() override {
        frmListProbe::listFirst = false;
        frmListProbe::UnloadDefault();
        test::ProcessEvents();
    }
    // Opens the window and waits until it is active with its first control focused.
    static frmListProbe& Open() {
        frmListProbe& form = frmListProbe::Default();
        form.Show();
        EXPECT_TRUE(test::ActivateWindow(form));
        EXPECT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        test::ProcessEvents();
        return form;
    }
    static void ClickLine(ListBox& list, int line) {
        const QRect place = list.visualItemRect(list.item(line));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        test::ProcessEvents();
    }
};

TEST_F(ListClicks, TheFocusArrivingByTabOrByTheOpeningChoosesNothing) {
    for (const bool listFirst : {false, true}) {
        SCOPED_TRACE(listFirst ? "the list is focused as the window opens" : "Tab brings the focus");
        frmListProbe::listFirst = listFirst;
        frmListProbe& form = Open();
        if (!listFirst) {
            EXPECT_EQ(QApplication::focusWidget(), form.cmdFirst);
            test::PressKey(form, Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), form.lstLines);
        EXPECT_EQ(form.lstLines->ListIndex(), -1);
        EXPECT_TRUE(form.clicks.empty());
        // Away and back: still nothing chosen, no Click.
        test::PressKey(form, Qt::Key_Tab);
        test::PressKey(form, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.lstLines);
        EXPECT_EQ(form.lstLines->ListIndex(), -1);
        EXPECT_TRUE(form.clicks.empty());
        frmListProbe::UnloadDefault();
        test::ProcessEvents();
    }
}

TEST_F(ListClicks, AClickOnALineAlsoTheChosenOneRaisesClick) {
    frmListProbe& form = Open();
    ClickLine(*form.lstLines, 1);
    EXPECT_EQ(form.clicks, std::vector<int>{1});
    ClickLine(*form.lstLines, 1);
    EXPECT_EQ(form.clicks, (std::vector<int>{1, 1})) << "the chosen line clicked again";
    ClickLine(*form.lstLines, 2);
    EXPECT_EQ(form.clicks, (std::vector<int>{1, 1, 2}));
    // The focus leaving and coming back by Tab changes nothing.
    test::PressKey(form, Qt::Key_Tab);
    test::PressKey(form, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.lstLines);
    EXPECT_EQ(form.lstLines->ListIndex(), 2);
    EXPECT_EQ(form.clicks.size(), 3u);
}

TEST_F(ListClicks, KeysThatMoveTheChoiceRaiseClickAndOthersDoNot) {
    frmListProbe& form = Open();
    test::PressKey(form, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.lstLines);
    test::PressKey(form, Qt::Key_Down);  // from no choice: the first line
    EXPECT_EQ(form.clicks, std::vector<int>{0});
    test::PressKey(form, Qt::Key_Down);
    test::PressKey(form, Qt::Key_End);
    EXPECT_EQ(form.clicks, (std::vector<int>{0, 1, 2}));
    test::PressKey(form, Qt::Key_Down);  // at the last line: no move
    EXPECT_EQ(form.clicks.size(), 3u);
}

TEST_F(ListClicks, ACodeChoiceRaisesClickWhenItChangesTheLine) {
    frmListProbe& form = Open();
    form.lstLines->SetListIndex(2);
    form.lstLines->SetListIndex(2);
    form.lstLines->SetListIndex(0);
    EXPECT_EQ(form.clicks, (std::vector<int>{2, 0}));
    form.lstLines->SetListIndex(-1);
    EXPECT_EQ(form.lstLines->ListIndex(), -1);
    EXPECT_EQ(form.clicks.size(), 2u) << "clearing the choice raises nothing";
}

}  // namespace list_box_test
}  // namespace vk::platform
