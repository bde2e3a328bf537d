// Every view of the finder on the demo game, on a real X server under a
// window manager, at the normal and the Large text size and at a display
// scale of 1.5 (a second start of this program): each kind of object listed
// in id and in name order, by each owner the kind offers, each search of the
// kind's list (those that find something and those that find nothing), and
// a picked line with its label, note marker and buttons. In each view the
// frame lies on the screen, and no visible control is smaller than its
// text, overlapped by a sibling or has its caption cut.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "store/preferences.h"
#include "support/demo_game.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_visits.h"
#include "support/universe_builder.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace finder_views_test {


const char* const kKinds[] = {"", "ships", "planets", "starbases", "mine fields", "ion storms", "explosions"};

// The finder's faults in the view `view` names.
void NoteView(const test::Note& note, const frmFind& find, const std::string& view) {
    test::Faults faults = test::Named(find, test::Settled(find));
    for (std::string& fault : faults) fault = view + ": " + fault;
    note(faults);
}

// The list shown (id or name order) picks its first line, if it has one.
bool PickFirstLine(frmFind& find) {
    platform::ListBox& list = find.lstObjSort->isVisibleTo(&find) ? *find.lstObjSort : *find.lstObject;
    if (list.ListCount() == 0) return false;
    list.SetListIndex(0);
    return true;
}

// The listing in the order given, then its first line picked.
void VisitListing(const test::Note& note, frmFind& find, const std::string& view) {
    NoteView(note, find, view);
    if (!PickFirstLine(find)) return;
    NoteView(note, find, view + ", first line picked");
}

// One kind: every owner it offers in both orders, then each of its searches.
void VisitKind(const test::Note& note, frmFind& find, int kind) {
    const std::string name = kKinds[kind];
    find.optOBJ(kind).SetValue(true);
    const struct {
        platform::OptionButton* option;
        const char* text;
    } owners[] = {{find.optAllRace, "all races"}, {find.optMyRace, "my race"}, {find.optEnemy, "enemies"}};
    // The demo race sees ships and planets of its own: those lists are never empty.
    if (kind <= 2 && find.lstObject->ListCount() == 0) note({name + ": nothing listed"});
    for (const auto& owner : owners) {
        if (!owner.option->isVisibleTo(&find) || !owner.option->parentWidget()->isVisibleTo(&find)) continue;
        owner.option->SetValue(true);
        find.optNumber->SetValue(true);
        VisitListing(note, find, name + " of " + owner.text + " by id");
        if (!find.fraNumber->isVisibleTo(&find)) continue;
        find.optName->SetValue(true);
        VisitListing(note, find, name + " of " + owner.text + " by name");
    }
    find.optNumber->SetValue(true);
    find.optAllRace->SetValue(true);
    for (int filter = 0; filter < find.cmbFind->ListCount(); ++filter) {
        find.cmbFind->SetListIndex(filter);
        find.cmdOK->Press();
        VisitListing(note, find, name + " found by '" + find.cmbFind->List(filter).toStdString() + "'");
    }
}

class FinderViews : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        universe_ = std::make_unique<test::LoadedUniverse>(test::DemoUniverse(1));
    }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ProcessEvents();
        universe_.reset();
        test::ResetProgramState();
    }

    // Visits every view at each text size; the faults of all, one line each.
    static std::string VisitAll(std::initializer_list<int> percents) {
        return test::VisitAtTextSizes(percents, [](const test::Note& note) {
            tools::ShowFinder();
            frmFind& find = frmFind::Default();
            for (int kind = 1; kind <= 6; ++kind) VisitKind(note, find, kind);
            find.Unload();
            test::ProcessEvents();
        });
    }

private:
    std::unique_ptr<test::LoadedUniverse> universe_;
};

VORKAND_VISIT_AT_EACH_SIZE(FinderViews)

}  // namespace finder_views_test
}  // namespace vk
