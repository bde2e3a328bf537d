/*
 * Shows one button for "None" and one per race, and passes the pick to AskPrimaryEnemy through the
 * pointer in Answer. A button's index is the race number, with 0 for no enemy. Clicks and keys
 * meet in cmdE_Click, which stores the number and unloads the form; leaving any other way keeps
 * the caller's optional empty, so "None" and "no choice" stay distinct.
 */
#include "ships/ui/frmPEnemy.h"

#include "platform/ansi_text.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "ships/ship_dialogs.h"
#include "platform/operations.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk {

frmPEnemy::frmPEnemy() : FormClass(QStringLiteral("frmPEnemy")) {
    KeyPreview = true;
    SetCaption("Primary Enemy");
    for (int i = 0; i <= kMaxRace; ++i) {
        auto* button = new platform::CommandButton(this, "cmdE");
        platform::PlaceTwips(*button, 120, 120 + 360 * i, 3855, 255);
        cmdE.Add(i, button);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdE_Click(i); });
    }
}

void frmPEnemy::Form_Load() {
    SetWidth(4260 + 2 * platform::kTwipsPerPixel);
    SetHeight(4710 + 2 * platform::kTwipsPerPixel);
    if (frmShip::IsLoaded()) Move(frmShip::Default().Left(), frmShip::Default().Top());
    cmdE(0).SetCaption("None");
    for (int race = 1; race <= kMaxRace; ++race) {
        const QString name = platform::FromAnsi(RaceName(static_cast<std::int16_t>(race), 1));
        // Doubling the ampersand makes it show as a character and not mark an access key.
        cmdE(race).SetCaption(QString(name).replace('&', QStringLiteral("&&")));
    }
}

void frmPEnemy::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmPEnemy::cmdE_Click(int index) {
    // The pointer is null unless AskPrimaryEnemy is waiting. The answer is stored before the form
    // unloads.
    if (Answer) *Answer = static_cast<std::int16_t>(index);
    Unload();
}

// Every key chooses, but Escape, which leaves the picker as its close box
// does: the enemy stays as it was.
bool frmPEnemy::Form_KeyPress(int& keyAscii) {
    const std::optional<std::int16_t> enemy = EnemyForKey(keyAscii);
    // The key is used up whether or not it stands for an enemy.
    keyAscii = 0;
    if (enemy) cmdE_Click(*enemy);
    else Unload();
    return true;
}

namespace ships {

std::optional<std::int16_t> AskPrimaryEnemy() {
    VK_OVERRIDABLE(AskPrimaryEnemy);
    std::optional<std::int16_t> answer;
    frmPEnemy& dialog = frmPEnemy::Default();
    dialog.Answer = &answer;
    dialog.Show(platform::ShowMode::Modal);
    if (frmPEnemy::IsLoaded()) {
        // Answer points at a local variable of this function, so a form still loaded must let go
        // of it before the function returns.
        frmPEnemy::Default().Answer = nullptr;
        frmPEnemy::UnloadDefault();
    }
    return answer;
}

const operations::Registration kFrmPEnemyOperations{VK_OPERATION(AskPrimaryEnemy)};

}  // namespace ships

}  // namespace vk
