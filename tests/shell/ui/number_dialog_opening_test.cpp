// The number dialog ("Enter Data") opens on the number its caller shows,
// selected in the focused box, each time it is asked, loaded before or not:
// the player's first key replaces it, and Return or Escape without a key
// answers it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/ui/common_dialogs.h"
#include "shell/ui/shell_ops.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace number_dialog_opening_test {

struct Asked {
    std::int16_t shown;
    const char* typed;  // before the last key
    Qt::Key last;
    std::int16_t answer;
    bool keptLoaded = false;  // the next question comes to the dialog still loaded
};

TEST(NumberDialogOpening, OpensOnTheNumberShownSelectedSoThatTypingReplacesIt) {
    test::ResetProgramState();
    const Asked asked[] = {
        {5, "", Qt::Key_Return, 5},
        {5, "7", Qt::Key_Return, 7},
        {-7, "", Qt::Key_Escape, -7},
        {32000, "", Qt::Key_Return, 32000, true},
        {123, "4", Qt::Key_Escape, 4, true},
        {0, "9", Qt::Key_Return, 9, true},
        {8, "", Qt::Key_Return, 8},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE(testing::Message() << "shown " << a.shown << ", typed \"" << a.typed << "\"");
        std::string shown, selected, typed;
        bool focused = false;
        test::WhenShown<frmGetInt>([&](frmGetInt& dialog) {
            test::ProcessEvents();
            shown = dialog.number->Text().toStdString();
            selected = dialog.number->selectedText().toStdString();
            focused = test::KeyTarget(dialog) == dialog.number;
            for (const char* c = a.typed; *c != '\0'; ++c) test::TypeChar(dialog, *c);
            typed = dialog.number->Text().toStdString();
            test::PressKey(dialog, a.last);
        });
        EXPECT_EQ(shell::AskNumber("Warp?", a.shown), std::optional<std::int16_t>(a.answer));
        EXPECT_EQ(shown, std::to_string(a.shown));
        EXPECT_EQ(selected, std::to_string(a.shown)) << "typing does not replace the number shown";
        EXPECT_TRUE(focused) << "the keys do not go to the box";
        EXPECT_EQ(typed, *a.typed != '\0' ? std::string(a.typed) : std::to_string(a.shown));
        // The program's loop runs before the player's next question.
        test::ProcessEvents();
        if (!a.keptLoaded) frmGetInt::UnloadDefault();
    }
    test::ProcessEvents();
}

}  // namespace number_dialog_opening_test
}  // namespace vk
