// A list whose lines stand for objects, filled again with as many lines as
// it holds but for other objects (or the same ones in another order): every
// line takes the new line's object, and the object chosen stays chosen
// where it went, or none is chosen when it is gone. Only lines for the
// same objects in the same order keep their places.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/list_lines.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace list_lines_refill_test {

// Lines "Ship <id>" for the objects, in this order.
std::vector<ListLine> LinesFor(const std::vector<std::int32_t>& objects) {
    std::vector<ListLine> lines;
    for (std::int32_t id : objects) lines.push_back({QStringLiteral("Ship %1").arg(id), id});
    return lines;
}

struct Refill {
    const char* what;
    std::vector<std::int32_t> objects;  // as many as the list holds
    int chosenAfter;                    // the line chosen afterwards
};

template <class List>
void CheckRefills(const char* listKind) {
    const Refill refills[] = {
        {"the same objects", {11, 12, 13, 14}, 2},
        {"other objects", {21, 22, 23, 24}, -1},
        {"the same objects in another order", {14, 13, 12, 11}, 1},
        {"the object chosen replaced in its place", {11, 12, 99, 14}, -1},
        {"one other object, the one chosen kept", {11, 98, 13, 14}, 2},
    };
    for (const Refill& r : refills) {
        SCOPED_TRACE(std::string(listKind) + ": " + r.what);
        QWidget window;
        auto* list = new List(&window, "lstObjects");
        FillLines(*list, LinesFor({11, 12, 13, 14}), KeepBy::ItemData);
        list->SetListIndex(2);  // object 13
        window.show();
        test::ProcessEvents();

        FillLines(*list, LinesFor(r.objects), KeepBy::ItemData);
        test::ProcessEvents();
        ASSERT_EQ(list->ListCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(list->ItemData(i), r.objects[static_cast<std::size_t>(i)]) << "line " << i;
            EXPECT_EQ(list->List(i), QStringLiteral("Ship %1").arg(r.objects[static_cast<std::size_t>(i)]));
        }
        EXPECT_EQ(list->ListIndex(), r.chosenAfter);
    }
}

TEST(ListLinesRefill, AsManyLinesForOtherObjectsTakeTheNewObjects) {
    CheckRefills<ListBox>("list");
    CheckRefills<ComboBox>("drop-down");
}

}  // namespace list_lines_refill_test
}  // namespace vk::platform
