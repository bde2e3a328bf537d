#include "tools/task_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bytes.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(TaskLibrary, NeverWrittenTasksGetTheirNumberedName) {
    test::TempDir dir;
    TaskRecord named;
    named.Name = PadText("Fuel run", 30);
    named.Amounts[kTaskNeutronium] = -50;
    ASSERT_TRUE(SaveTask(dir.path(), 3, 2, named));
    TaskRecord blank;  // a name the player cleared stays blank
    ASSERT_TRUE(SaveTask(dir.path(), 3, 5, blank));

    EXPECT_EQ(LoadListedTask(dir.path(), 3, 2), named);
    EXPECT_EQ(LoadListedTask(dir.path(), 3, 1).Name, PadText("Task  1", 30));   // zeros in the file
    EXPECT_EQ(LoadListedTask(dir.path(), 3, 4).Name, PadText("Task  4", 30));
    EXPECT_EQ(LoadListedTask(dir.path(), 3, 5).Name, std::string(30, ' '));
    EXPECT_EQ(LoadListedTask(dir.path(), 3, 10).Name, PadText("Task  10", 30));  // past the file's end
    EXPECT_EQ(TaskRowCaption(1), "Neutronium");
    EXPECT_EQ(TaskRowCaption(2), "Duranium");
    EXPECT_EQ(TaskRowCaption(8), "Torps or Fighters");
}

TEST(TaskLibrary, AmountBoxRules) {
    struct Row {
        const char* text;
        std::optional<std::int32_t> magnitude;
        std::optional<std::string> cut;
    };
    const std::vector<Row> rows{
        {"12.5", 12, std::nullopt}, {"7.5", 8, std::nullopt},   {"40000", 32000, "32000"},
        {"-40000", 32000, "32000"}, {"32000", 32000, std::nullopt}, {"-20", 20, std::nullopt},
        {"99999999999", 32000, "32000"}, {"-99999999999", 32000, "32000"}, {"1e10", 32000, "32000"},
        {"", std::nullopt, std::nullopt}, {"abc", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const AmountBox box = ReadAmountBox(row.text);
        EXPECT_EQ(box.magnitude, row.magnitude);
        EXPECT_EQ(box.cutText, row.cut);
    }
    EXPECT_EQ(SignedAmount(32000, false), -32000);
    EXPECT_EQ(SignedAmount(200, true), 200);
    EXPECT_EQ(SignedAmount(-200, true), 200);
    EXPECT_EQ(AmountColour(5), 10);
    EXPECT_EQ(AmountColour(0), 15);
    EXPECT_EQ(AmountColour(-5), 12);
    EXPECT_EQ(DirectionColour(true), 10);
    EXPECT_EQ(DirectionColour(false), 12);
}

TEST(TaskLibrary, WaypointTasks) {
    ShipAutoRecord r;
    r.Task = {3, 12, -1, 10, 0, 11};
    EXPECT_EQ(TakeWaypointTask(r, 0), 0);  // the main waypoint carries no task
    EXPECT_EQ(TakeWaypointTask(r, 7), 0);
    EXPECT_EQ(TakeWaypointTask(r, 1), 3);
    EXPECT_EQ(TakeWaypointTask(r, 2), 0);
    EXPECT_EQ(r.Task[1], 12);  // read as no task, and kept
    EXPECT_EQ(TakeWaypointTask(r, 3), 0);
    EXPECT_EQ(TakeWaypointTask(r, 4), 10);
    EXPECT_EQ(TakeWaypointTask(r, 6), 0);
    // Choosing the task a waypoint holds stores nothing, not even the
    // waypoint as shown; another task, or none over a number no task has,
    // stores the waypoint as shown.
    r.FriendlyCode[1] = std::string("\x01" "ab");
    r.PopDelete[1] = 5;
    const ShipAutoRecord before = r;
    EXPECT_FALSE(SetWaypointTask(r, 1, 3));
    EXPECT_FALSE(SetWaypointTask(r, 5, 0));
    EXPECT_EQ(r, before);
    EXPECT_TRUE(SetWaypointTask(r, 2, 0));  // none over 12
    EXPECT_EQ(r.Task[1], 0);
    EXPECT_EQ(r.FriendlyCode[1], "Aab");
    EXPECT_EQ(r.PopDelete[1], 0);
    EXPECT_TRUE(SetWaypointTask(r, 3, 0));  // none over -1
    EXPECT_EQ(r.Task[2], 0);
    EXPECT_TRUE(SetWaypointTask(r, 2, 4));
    EXPECT_EQ(r.Task[1], 4);
    EXPECT_TRUE(SetWaypointTask(r, 5, 7));
    EXPECT_EQ(r.Task[4], 7);
    EXPECT_FALSE(SetWaypointTask(r, 0, 7));  // nothing for the main waypoint
    EXPECT_EQ(r.Task[0], 3);
    TaskRecord t;
    t.Name = PadText("Ore", 30);
    EXPECT_EQ(WaypointTaskLine(t), "Task: " + PadText("Ore", 30));
}

}  // namespace
}  // namespace vk
