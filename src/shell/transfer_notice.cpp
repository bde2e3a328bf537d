/*
 * Runs the cancelling overload in either case; PickedId decides only whether a non-empty notice is
 * then shown, and the caller gets the notice regardless.
 */
#include "shell/transfer_notice.h"

#include "shell/shell_state.h"
#include "store/notify.h"
#include "store/rule_tables.h"

namespace vk {

std::string TransferCanceledText() {
    auto& dialog = Shell().Dialog;
    const bool quiet = dialog.PickedId == kPickedIdQuietTransfer;
    const std::string notice = TransferCanceledText(true);
    if (!quiet && !notice.empty()) {
        dialog.DialogText = notice;  // the warning window shows DialogText
        ShowWarning(dialog.DialogText);
    }
    return notice;
}

}  // namespace vk
