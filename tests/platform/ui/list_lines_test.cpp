// A list filled again with the lines it holds stays as the player left it:
// its chosen line, its scroll position, an open drop-down and the line the
// player stands on there. Other lines replace the list's; in a list whose
// lines stand for objects the object chosen stays chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QScrollBar>
#include <QtTest/QTest>

#include <vector>

#include "platform/controls.h"
#include "platform/list_lines.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace list_lines_test {

std::vector<ListLine> Lines(int count, const char* stem = "Line") {
    std::vector<ListLine> lines;
    for (int i = 0; i < count; ++i) lines.push_back({QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg(i), 100 + i});
    return lines;
}

TEST(ListLines, AListFilledWithItsOwnLinesKeepsItsLineAndScroll) {
    QWidget window;
    window.resize(200, 200);
    auto* list = new ListBox(&window, "lstLines");
    list->setGeometry(0, 0, 200, 200);
    EXPECT_TRUE(FillLines(*list, Lines(100)));
    window.show();
    test::ProcessEvents();
    list->SetListIndex(70);
    list->verticalScrollBar()->setValue(40);  // the player scrolled away from the line
    test::ProcessEvents();
    int clicks = 0;
    QObject::connect(list, &ListBox::Click, [&] { ++clicks; });

    EXPECT_FALSE(FillLines(*list, Lines(100)));
    test::ProcessEvents();
    EXPECT_EQ(list->ListIndex(), 70);
    EXPECT_EQ(list->verticalScrollBar()->value(), 40);
    EXPECT_EQ(clicks, 0) << "nothing was chosen";

    std::vector<ListLine> other = Lines(100);
    other[5].data = 7;  // the same text for another object
    EXPECT_TRUE(FillLines(*list, other));
    EXPECT_EQ(list->ListCount(), 100);
    EXPECT_EQ(list->ItemData(5), 7);
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST(ListLines, AnOpenDropDownFilledWithItsOwnLinesStaysOnThePlayersLine) {
    QWidget window;
    auto* box = new ComboBox(&window, "cbLines");
    FillLines(*box, Lines(10));
    box->SetListIndex(2);
    window.show();
    test::ProcessEvents();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    ASSERT_TRUE(test::WaitFor([&] { return box->view()->isVisible(); }));
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Down);
    ASSERT_EQ(box->view()->currentIndex().row(), 4);

    EXPECT_FALSE(FillLines(*box, Lines(10)));
    test::ProcessEvents();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->view()->currentIndex().row(), 4);
    EXPECT_EQ(box->ListIndex(), 2);

    EXPECT_TRUE(FillLines(*box, Lines(3, "Other")));
    EXPECT_EQ(box->List(1), QStringLiteral("Other 1"));
    box->hidePopup();
}

// Lines standing for objects: a line whose text changed stays the chosen
// one where it is; in lines for other objects the object chosen stays
// chosen, and none is once it is gone.
TEST(ListLines, ALineStandingForAnObjectKeepsItsObjectChosenWhateverItsText) {
    QWidget window;
    window.resize(200, 200);
    auto* list = new ListBox(&window, "lstObjects");
    list->setGeometry(0, 0, 200, 200);
    FillLines(*list, Lines(100), KeepBy::ItemData);
    EXPECT_EQ(list->ListIndex(), -1) << "none chosen in a list filled first";
    window.show();
    test::ProcessEvents();
    list->SetListIndex(70);
    list->verticalScrollBar()->setValue(40);
    test::ProcessEvents();
    int clicks = 0;
    QObject::connect(list, &ListBox::Click, [&] { ++clicks; });

    std::vector<ListLine> renamed = Lines(100);
    renamed[70].text = QStringLiteral("Line 70, heavier");
    renamed[3].text = QStringLiteral("Line 3, lighter");
    EXPECT_TRUE(FillLines(*list, renamed, KeepBy::ItemData));
    test::ProcessEvents();
    EXPECT_EQ(list->List(70), QStringLiteral("Line 70, heavier"));
    EXPECT_EQ(list->List(3), QStringLiteral("Line 3, lighter"));
    EXPECT_EQ(list->ListIndex(), 70);
    EXPECT_EQ(list->verticalScrollBar()->value(), 40);
    EXPECT_EQ(clicks, 0) << "nothing was chosen";

    std::vector<ListLine> fewer(renamed.begin() + 10, renamed.end());  // objects 100..109 gone
    EXPECT_TRUE(FillLines(*list, fewer, KeepBy::ItemData));
    EXPECT_EQ(list->ListCount(), 90);
    EXPECT_EQ(list->ListIndex(), 60);
    EXPECT_EQ(list->ItemData(60), 170);

    fewer.erase(fewer.begin() + 60);  // object 170 gone too
    EXPECT_TRUE(FillLines(*list, fewer, KeepBy::ItemData));
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST(ListLines, AnOpenDropDownWhoseLineTextsChangeStaysOnThePlayersLine) {
    QWidget window;
    auto* box = new ComboBox(&window, "cbObjects");
    FillLines(*box, Lines(10), KeepBy::ItemData);
    EXPECT_EQ(box->ListIndex(), -1) << "none chosen in a list filled first";
    box->SetListIndex(2);
    window.show();
    test::ProcessEvents();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    ASSERT_TRUE(test::WaitFor([&] { return box->view()->isVisible(); }));
    QTest::keyClick(box->view(), Qt::Key_Down);
    ASSERT_EQ(box->view()->currentIndex().row(), 3);

    std::vector<ListLine> renamed = Lines(10);
    renamed[2].text = QStringLiteral("Line 2, heavier");
    EXPECT_TRUE(FillLines(*box, renamed, KeepBy::ItemData));
    test::ProcessEvents();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->view()->currentIndex().row(), 3);
    EXPECT_EQ(box->ListIndex(), 2);
    EXPECT_EQ(box->Text(), QStringLiteral("Line 2, heavier"));
    box->hidePopup();

    std::vector<ListLine> other = Lines(3, "Other");
    for (ListLine& line : other) line.data += 100;  // other objects
    other.push_back(renamed[2]);
    EXPECT_TRUE(FillLines(*box, other, KeepBy::ItemData));
    EXPECT_EQ(box->ListIndex(), 3);
    EXPECT_EQ(box->ItemData(3), 102);
}

}  // namespace list_lines_test
}  // namespace vk::platform
