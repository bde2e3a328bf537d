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
#include <iostream>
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

// Faults being mended on other branches: the rows of that window in those
// states (by the way named, else by every way) are not counted until the
// mark goes with the mend.
struct KnownFault {
    const char* form;
    std::vector<std::string> states;
    const char* mendedOn;
    const char* fault;
    const char* way = nullptr;  // as Describe names it
};
const std::vector<std::string> kWithOrdersStanding{"orders standing", "orders just given"};
const KnownFault kFaultsMendedElsewhere[] = {
    {"frmPTrans", {"orders standing", "orders just given"}, "h-cargo",
     "closed without a move, it puts back the transfer order it cancelled"},
    {"frmWayPoint", kWithOrdersStanding, "h-waypoint",
     "a key that moves nothing (Tab, Escape) snaps a waypoint placed without a lock onto a planet"},
    {"frmHyper", kWithOrdersStanding, "h-waypoint",
     "the waypoint window's key \"h\" snaps a waypoint placed without a lock onto a planet"},
    {"frmTask", kWithOrdersStanding, "h-waypoint", "viewing an automatic waypoint snaps its point onto a planet"},
    {"frmSendMess", {"messages counted beyond their file"}, "h-files",
     "closed with nothing typed, it rewrites the message file whole, grown to its count"},
};

const KnownFault* KnownFaultOf(const test::StartingState& state, const test::WindowEntry& entry,
                               const test::WayOut& way) {
    for (const KnownFault& known : kFaultsMendedElsewhere) {
        const bool inState = std::find(known.states.begin(), known.states.end(), state.name) != known.states.end();
        const bool byWay = !known.way || test::Describe(way) == known.way;
        if (entry.form == known.form && inState && byWay) return &known;
    }
    return nullptr;
}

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
    std::string markedButPassing;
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
                const bool known = KnownFaultOf(state, entry, way) != nullptr;
                if (!found.empty() && !known) faults += row + ":\n" + found;
                if (found.empty() && known) markedButPassing += "  " + row + "\n";
            }
        }
    }
    if (!markedButPassing.empty())
        std::cout << "Marked as faults mended elsewhere, but passing here:\n" << markedButPassing;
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
