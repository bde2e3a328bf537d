// The seam between windows as the program has it: every operation that a
// subsystem's ops header declares is defined once in the program as started,
// none is a stand-in but the least forms of windows still to be built (listed
// here by name), and a test's replacement holds for its scope only.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "planets/ui/planet_screen_ops.h"
#include "platform/operations.h"
#include "ships/ui/ship_screen_ops.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Operations whose windows are not built yet: their least forms do what
// their callers need meanwhile. The issue that builds a window removes its
// operations from this list.
const std::set<std::string> kLeastForms = {};

// The functions each src/<subsystem>/ui/*_ops.h declares, by name.
std::multiset<std::string> DeclaredOperations() {
    const std::regex declaration(R"(^[A-Za-z][^(;{]*[ &*]([A-Za-z_]\w*)\(.*\);\s*$)");
    std::multiset<std::string> names;
    for (const auto& subsystem : fs::directory_iterator(fs::path(VORKAND_SOURCE_DIR) / "src")) {
        const fs::path ui = subsystem.path() / "ui";
        if (!fs::is_directory(ui)) continue;
        for (const auto& file : fs::directory_iterator(ui)) {
            if (!file.path().filename().string().ends_with("_ops.h")) continue;
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch match;
                if (std::regex_match(line, match, declaration)) names.insert(match[1]);
            }
        }
    }
    return names;
}

TEST(WindowSeam, EveryDeclaredOperationIsDefinedOnceAndNoneIsAStandIn) {
    const std::multiset<std::string> declared = DeclaredOperations();
    ASSERT_GT(declared.size(), 40u) << "the ops headers are read";

    // The program as started lists what it defines.
    const test::ChildResult run = test::RunChild(QStringLiteral(VORKAND_PATH), {QStringLiteral("--test-operations")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    std::map<std::string, int> defined;
    std::set<std::string> least;
    for (const QString& line : QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        if (parts.size() != 2 || (parts[1] != "window" && parts[1] != "least")) continue;  // other output
        ++defined[parts[0].toStdString()];
        if (parts[1] == "least") least.insert(parts[0].toStdString());
    }

    for (const std::string& name : std::set<std::string>(declared.begin(), declared.end())) {
        EXPECT_EQ(declared.count(name), 1u) << name << " is declared by two headers";
        EXPECT_EQ(defined[name], 1) << name << " is not defined once in the program";
    }
    for (const auto& [name, count] : defined) {
        EXPECT_EQ(declared.count(name), 1u) << name << " is defined but declared in no ops header";
    }
    EXPECT_EQ(least, kLeastForms) << "least forms of the program and of this list differ";

    // The test program holds the same operations as the program.
    std::map<std::string, int> here;
    for (const operations::Operation& op : operations::All()) ++here[op.name];
    EXPECT_EQ(here, defined);
}

TEST(WindowSeam, AReplacementHoldsForItsScopeAndNests) {
    test::ResetProgramState();
    std::vector<std::string> calls;
    {
        auto outer = test::Override(&ships::UpdateWaypointInfo, [&](std::int16_t mode) {
            calls.push_back("outer " + std::to_string(mode));
        });
        ships::UpdateWaypointInfo(1);
        {
            auto inner = test::Override(&ships::UpdateWaypointInfo, [&](std::int16_t mode) {
                calls.push_back("inner " + std::to_string(mode));
            });
            ships::UpdateWaypointInfo(2);
        }
        ships::UpdateWaypointInfo(3);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 1", "inner 2", "outer 3"}));
    EXPECT_EQ(operations::OverrideOf(&ships::UpdateWaypointInfo), nullptr) << "the owner's function again";

    auto answer = test::Override(&ships::AskMission, [] { return MissionAnswer{9, 1, 2}; });
    const std::optional<MissionAnswer> asked = ships::AskMission();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->mission, 9);
    EXPECT_EQ(asked->tow, 2);
    test::ResetProgramState();
    EXPECT_EQ(operations::OverrideOf(&ships::AskMission), nullptr) << "a fresh program state has no replacement";
}

}  // namespace
}  // namespace vk
