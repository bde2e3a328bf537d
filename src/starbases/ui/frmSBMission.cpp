/*
 * Shows one button per starbase mission, stores the mission clicked in the working base record and
 * hands its number back to the caller of AskBaseMission through the Answer pointer.
 */
#include "starbases/ui/frmSBMission.h"

#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "platform/escape_close.h"
#include "shell/shell_state.h"
#include "starbases/base_orders.h"
#include "starbases/ui/frmSbase.h"
#include "store/record_access.h"

namespace vk {

frmSBMission::frmSBMission() : FormClass(QStringLiteral("frmSBMission")) {
    SetCaption("Starbase Mission");
    platform::CloseOnEscape(*this);  // as the close box: no mission chosen
    auto* column = new QVBoxLayout(this);
    const auto names = BaseMissionList();
    for (int k = 0; k < kBaseMissionCount; ++k) {
        auto* button = new platform::CommandButton(this, QStringLiteral("cmdMission%1").arg(k),
                                                   platform::FromAnsi(names[static_cast<std::size_t>(k)]));
        cmdMission_[static_cast<std::size_t>(k)] = button;
        column->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, k] { cmdMission_Click(k); });
    }
}

// Placed on the starbase screen's corner.
void frmSBMission::Form_Load() {
    if (frmSbase::IsLoaded()) Move(frmSbase::Default().Left(), frmSbase::Default().Top());
}

void frmSBMission::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmSBMission::cmdMission_Click(int k) {
    // Answer is written only when SetBaseMission returns true; otherwise the caller gets no
    // choice, though the dialog closes all the same.
    if (SetBaseMission(CurrentRecords().WorkBase, k) && Answer) *Answer = k;
    Unload();
}

std::optional<int> AskBaseMission() {
    std::optional<int> chosen;
    frmSBMission& dialog = frmSBMission::Default();
    dialog.Answer = &chosen;
    dialog.Show(platform::ShowMode::Modal);
    // A click has already unloaded the dialog. If it is still loaded, its pointer to the local
    // variable must be cleared before this function returns, or it would point to a variable that
    // is gone.
    if (frmSBMission::IsLoaded()) {
        frmSBMission::Default().Answer = nullptr;
        frmSBMission::UnloadDefault();
    }
    return chosen;
}

}  // namespace vk
