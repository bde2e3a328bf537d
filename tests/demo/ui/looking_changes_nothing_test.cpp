// Looking changes nothing: every window of the program, opened as the player
// opens it and left by every way it has (Escape, the close box, its Close or
// OK button, its own close key), in each starting state of the demo race,
// leaves the race's records and the working records as they were, and an
// order the player was told of (a transfer that Transport Safety cancelled)
// as told. Compared are the orders in force: every file of the race's folder
// with the working records laid over it, as writing them would leave it.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "store/notes_auto.h"
#include "store/session.h"
#include "support/ui/race_records.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace looking_changes_nothing_test {

// A notice telling the player an order is gone.
bool TellsOfACancel(const std::string& text) { return text.find("has been canceled") != std::string::npos; }

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The orders in force without the player's settings: the options and window
// places (PREF<n>.DAT) and the race colours (COLOR<n>.DAT), which leaving
// the race writes, are no records.
test::FolderFiles Orders(const test::DemoRace& demo) {
    test::FolderFiles files = demo.OrdersInForce();
    std::erase_if(files, [](const auto& file) {
        const std::string name = UpperCase(file.first);
        return name.starts_with("PREF") || name.starts_with("COLOR");
    });
    return files;
}

std::string TaskLibrary() { return TaskFileName(CurrentSession().race); }

// Keys that choose and move nothing: the focus taken to the next control and
// back, as a player looking around a window does.
void LookAround(platform::Form& window) {
    test::PressKey(window, Qt::Key_Tab);
    test::TypeKey(window, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
}

// Opens the window, looks around it, leaves it by the way and says what went
// wrong: the window never shown or not left, a fatal error, or the orders in
// force not as they were (or as the player was last told).
std::string LookAndLeave(test::DemoRace& demo, const test::WindowEntry& entry, const test::WayOut& way) {
    std::string faults;
    const test::FolderFiles before = Orders(demo);
    std::optional<test::FolderFiles> told;
    demo.onWarning = [&](const std::string& text) {
        if (TellsOfACancel(text)) told = Orders(demo);
    };
    const bool shown = test::Visit(entry, [&](platform::Form& window) {
        LookAround(window);
        test::LeaveBy(window, way);
        test::ProcessEvents();
        // A way that ends the program leaves every window.
        if (test::ShownForm(entry.form) != &window || !demo.programEnds().empty()) return;
        faults += "  still shown after it\n";
        window.Hide();  // ends a modal window's loop
    });
    demo.onWarning = nullptr;
    if (!shown) faults += "  never shown\n";
    for (const std::string& fatal : demo.fatalErrors) faults += "  fatal error: " + fatal + "\n";
    test::FolderFiles after = Orders(demo);
    // The waypoint window lays the task library out (ten tasks, all empty)
    // where there is none yet: a default, no record of the player's.
    if (!before.count(TaskLibrary())) after.erase(TaskLibrary());
    const std::string changed = test::FileDifferences(told.value_or(before), after);
    if (!changed.empty()) faults += (told ? "  not as told: " : "  changed: ") + changed;
    return faults;
}

TEST(LookingChangesNothing, AnyWindowLeftByAnyWayInAnyStartingState) {
    test::DemoRace demo;
    std::string faults;
    std::set<std::string> visited;
    for (const test::StartingState& state : test::StartingStates()) {
        for (const test::WindowEntry& entry : test::WindowCatalogue()) {
            if (!state.Concerns(entry.form)) continue;
            for (const test::WayOut& way : entry.ways) {
                demo.Load(state);
                if (entry.available && !entry.available()) continue;
                visited.insert(entry.form);
                const std::string row = entry.form + " left by " + test::Describe(way) + ", " + state.name;
                const std::string found = LookAndLeave(demo, entry, way);
                if (!found.empty()) faults += row + ":\n" + found;
            }
        }
    }
    EXPECT_EQ(faults, "");
    for (const test::WindowEntry& entry : test::WindowCatalogue())
        EXPECT_TRUE(visited.count(entry.form)) << entry.form << " opens in no starting state";
}

// Every window class of the program's sources has its entry, with a way out,
// so that a new window joins the table.
TEST(LookingChangesNothing, TheCatalogueHoldsEveryWindowOfTheProgram) {
    std::set<std::string> classes;
    const QRegularExpression declaration(QStringLiteral(R"(\bclass (frm\w+)\b)"));
    for (const auto& file : std::filesystem::recursive_directory_iterator(VORKAND_SOURCE_DIR "/src")) {
        if (file.path().extension() != ".h") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        auto matches = declaration.globalMatch(QString::fromStdString(text.str()));
        while (matches.hasNext()) classes.insert(matches.next().captured(1).toStdString());
    }
    std::set<std::string> catalogued;
    for (const test::WindowEntry& entry : test::WindowCatalogue()) {
        EXPECT_FALSE(entry.ways.empty()) << entry.form;
        catalogued.insert(entry.form);
    }
    EXPECT_GT(classes.size(), 50u);
    EXPECT_EQ(classes, catalogued);
}

}  // namespace looking_changes_nothing_test
}  // namespace vk
