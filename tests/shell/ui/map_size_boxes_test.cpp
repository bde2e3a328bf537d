// The Map Options size boxes as the player fills them: a number typed key by
// key stays in the box as typed and is read as the same text pasted whole
// is, by the boxes' one reader within their range; a text that is no number
// (yet) leaves the value as it was; an emptied box gives back the value the
// window opened with, whatever keys led there.
#include <gtest/gtest.h>

#include <vector>

#include "shell/options.h"
#include "shell/ui/frmOptionMap.h"
#include "store/preferences.h"
#include "support/ui/program_state.h"
#include "support/ui/typed_boxes.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace map_size_boxes_test {

class MapSizeBoxes : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        frmOptionMap::UnloadDefault();
        test::ProcessEvents();
        CurrentPreferences() = Preferences{};
    }
};

struct SizeCase {
    const char* text;
    std::int32_t value;
};

TEST_F(MapSizeBoxes, ATypedNumberStaysAsTypedAndCountsAsThePastedOne) {
    frmOptionMap& map = frmOptionMap::Default();
    map.Show();
    ASSERT_TRUE(test::WaitForFrame(map));
    const SizeCase cases[] = {{"2.5", 2},        {"12.5", 12},       {"0.5", 0},
                              {"-7.5", -8},      {"1e3", 1000},      {"-120", -120},
                              {" 45 ", 45},      {"99999999999", kMapSizeAdjustLimit},
                              {"-1e10", -kMapSizeAdjustLimit},       {"+300", 300}};
    for (platform::TextBox* box : {map.txtX, map.txtY}) {
        std::int32_t& value = box == map.txtX ? CurrentPreferences().MapSizeAdjustX : CurrentPreferences().MapSizeAdjustY;
        for (const SizeCase& c : cases) {
            SCOPED_TRACE(c.text);
            const QString text = QString::fromLatin1(c.text);
            test::TypeOverBox(*box, text);
            EXPECT_EQ(box->Text(), text) << "typed";
            EXPECT_EQ(value, c.value) << "typed";
            test::TypeOverBox(*box, QStringLiteral("9"));
            test::PasteOverBox(*box, text);
            EXPECT_EQ(box->Text(), text) << "pasted";
            EXPECT_EQ(value, c.value) << "pasted";
        }
        // No number (yet): the value stays.
        for (const char* text : {"-", "x", "1e", "."}) {
            test::TypeOverBox(*box, QStringLiteral("64"));
            test::PasteOverBox(*box, QString::fromLatin1(text));
            EXPECT_EQ(box->Text(), QString::fromLatin1(text));
            EXPECT_EQ(value, 64) << text;
        }
    }
}

// The keys that empty a box, from the box holding "12".
struct Emptying {
    const char* what;
    std::vector<Qt::Key> keys;
};

TEST_F(MapSizeBoxes, AnEmptiedBoxGivesBackTheValueTheWindowOpenedWith) {
    CurrentPreferences().MapSizeAdjustX = 7;
    CurrentPreferences().MapSizeAdjustY = -30;
    frmOptionMap& map = frmOptionMap::Default();
    map.Show();
    ASSERT_TRUE(test::WaitForFrame(map));
    const Emptying emptyings[] = {
        {"two BackSpaces", {Qt::Key_Backspace, Qt::Key_Backspace}},
        {"Home and two Deletes", {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete}},
        {"BackSpace, Home and Delete", {Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete}},
    };
    for (platform::TextBox* box : {map.txtX, map.txtY}) {
        std::int32_t& value = box == map.txtX ? CurrentPreferences().MapSizeAdjustX : CurrentPreferences().MapSizeAdjustY;
        const std::int32_t opened = value;
        for (const Emptying& e : emptyings) {
            SCOPED_TRACE(e.what);
            test::TypeOverBox(*box, QStringLiteral("12"));
            ASSERT_EQ(value, 12);
            for (const Qt::Key key : e.keys) test::PressKey(map, key);
            EXPECT_EQ(box->Text(), QString());
            EXPECT_EQ(value, opened);
        }
        // A pasted blank text empties it as well; a number typed then counts again.
        test::TypeOverBox(*box, QStringLiteral("45"));
        test::PasteOverBox(*box, QStringLiteral("  "));
        EXPECT_EQ(value, opened);
        test::TypeOverBox(*box, QStringLiteral("3"));
        EXPECT_EQ(value, 3);
    }
}

}  // namespace map_size_boxes_test
}  // namespace vk
