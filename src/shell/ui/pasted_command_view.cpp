#include "shell/ui/pasted_command_view.h"

#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/screen_procedures.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "store/pasted_commands.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "tools/ui/search_windows.h"

namespace vk {
namespace {

std::int16_t& Flag(int index) { return Shell().ScreenOpenFlags[static_cast<std::size_t>(index)]; }

// A button of a window that may not be loaded, found by name.
platform::CommandButton* ButtonOf(const char* window, const char* button) {
    platform::Form* form = FindLoadedForm(window);
    return form ? form->findChild<platform::CommandButton*>(QString::fromLatin1(button)) : nullptr;
}

class WindowPastedView : public PastedCommandView {
public:
    void showText(const std::string& text) override { platform::MsgBox(platform::FromAnsi(text)); }

    void pressBack() override { frmRace::Default().cmdBack->Press(); }

    void closeShipOrderWindows() override {
        if (Flag(10) == kScreenOpen) {
            if (platform::Form* waypoints = FindLoadedForm("frmWayPoint")) waypoints->Unload();
            Flag(10) = kScreenNotLoaded;
        }
        if (Flag(11) == kScreenOpen) {
            frmTask::UnloadDefault();
            Flag(11) = kScreenNotLoaded;
        }
    }

    void refreshShipWindows() override {
        const ShipRecord& ship = CurrentRecords().WorkShip;
        if (Flag(5) == kScreenOpen) {
            Procedures().DrawShipScanMap();
            Procedures().ShowShipNavigation();
            frmShip& screen = frmShip::Default();
            screen.cbEnemy->SetListIndex(ship.PrimaryEnemy);
            screen.lblMIssion->SetCaption(platform::FromAnsi(ShipMissionName(ship.Mission) + " "));
            screen.lblName->SetCaption(platform::FromAnsi(ship.Name + " "));
            screen.lblFcode->SetCaption(platform::FromAnsi(ship.FriendlyCode + " "));
        }
        if (Flag(7) == kScreenOpen) {
            const platform::Form* panel = FindLoadedForm("frmChartPan");
            const auto* waypoints = panel ? panel->findChild<platform::CheckBox*>("chkWayPoint") : nullptr;
            if (waypoints && waypoints->Value() == 1) Shell().ChartRedrawPending = 1;
        }
        if (Flag(8) == kScreenOpen) {
            if (auto* check = ButtonOf("frmVScan", "cmdCheck")) check->Press();
            if (frmShip::IsLoaded()) frmShip::Default().Show();
        }
        if (Flag(24) == kScreenOpen) {
            if (auto* fill = ButtonOf("frmFleet", "cmdFill")) fill->Press();
        }
    }
};

}  // namespace

void ProcessPastedCommand() {
    if (!frmRace::IsLoaded()) return;
    platform::TextBox& box = *frmRace::Default().txtLINK;
    const QString text = box.Text();
    if (text.isEmpty()) return;
    box.SetText(QString());  // raises the change again, which finds the box empty
    const std::string line = platform::ToAnsi(text);
    if (platform::FromAnsi(line) != text) return;  // not single-byte text: refused whole
    WindowPastedView view;
    RunPastedCommand(line, view);
}

}  // namespace vk
