// The finder's two result lists (in id order and in name order) act on the
// player's choice only: they take the keyboard focus (as the window opens,
// or by Tab) without picking an object, and a click on a line picks it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ui/list_clicks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace tools_list_clicks_test {

class FinderListClicks : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe::Small(3));
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

std::string Picked() {
    const frmFind& find = frmFind::Default();
    return std::to_string(find.SelectedId()) + "|" + find.lblOBJ->Caption().toStdString();
}

TEST_F(FinderListClicks, BothResultListsActOnAChoiceAndNotOnTheFocus) {
    const test::ListWithClick rows[] = {
        {"frmFind.lstObject",
         []() -> platform::Form& {
             tools::ShowFinder();
             return frmFind::Default();
         },
         []() -> platform::ListBox& { return *frmFind::Default().lstObject; }, Picked},
        {"frmFind.lstObjSort",
         []() -> platform::Form& {
             tools::ShowFinder();
             frmFind::Default().optName->click();
             return frmFind::Default();
         },
         []() -> platform::ListBox& { return *frmFind::Default().lstObjSort; }, Picked},
    };
    for (const test::ListWithClick& row : rows) {
        test::ExpectOnlyAChoiceActs(row);
        frmFind::UnloadDefault();
        test::ProcessEvents();
    }
}

}  // namespace tools_list_clicks_test
}  // namespace vk
