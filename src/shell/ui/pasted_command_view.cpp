/*
 * Takes the text out of the race window's link box, empties the box and passes the line to
 * RunPastedCommand. With it goes a view through which the command reaches message boxes, the back
 * button and the ship windows. The view keeps no state and lives only for that one call.
 */
#include "shell/ui/pasted_command_view.h"

#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "platform/operations.h"
#include "shell/ui/shell_ops.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/pasted_commands.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

class WindowPastedView : public PastedCommandView {
public:
    void showText(const std::string& text) override { platform::MsgBox(platform::FromAnsi(text)); }

    void pressBack() override { frmRace::Default().cmdBack->Press(); }

    void closeShipOrderWindows() override {
        // Each window is touched only while it is open, so the call does nothing when neither is.
        if (IsOpen(Screen::Waypoint)) {
            UnloadScreenWindow(Screen::Waypoint);
            MarkUnloaded(Screen::Waypoint);
        }
        if (IsOpen(Screen::Task)) tools::UnloadTaskWindow();
    }

    void refreshShipWindows() override { ships::ShowPastedShipOrders(); }
};

}  // namespace

namespace shell {

void ProcessPastedCommand() {
    VK_OVERRIDABLE(ProcessPastedCommand);
    if (!frmRace::IsLoaded()) return;
    platform::TextBox& box = *frmRace::Default().txtLINK;
    const QString text = box.Text();
    if (text.isEmpty()) return;
    box.SetText(QString());  // raises the change again, which finds the box empty
    const std::string line = platform::ToAnsi(text);
    // The box has been emptied by now, so a refused line is gone from it as well.
    if (platform::FromAnsi(line) != text) return;  // not single-byte text: refused whole
    WindowPastedView view;
    RunPastedCommand(line, view);
}

const operations::Registration kPastedCommandViewOperations{VK_OPERATION(ProcessPastedCommand)};

}  // namespace shell

}  // namespace vk
