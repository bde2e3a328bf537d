// The "Auto Task Programming" window: the race's ten cargo tasks, the one
// picked edited row by row (how much of each cargo to beam up from or down
// to the planet of arrival); Enter puts the task on the automatic waypoint
// the waypoint window shows, Cancel (Escape) takes it off, and the close box
// leaves the waypoint and the library as they were saved.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmTask : public FlaggedWindow<frmTask> {
public:
    frmTask();

    platform::ControlArray<platform::Label> taskl;  // 1..10
    platform::TextBox* txtTask;
    platform::Panel* panNum;
    platform::Panel* panEle;
    platform::Panel* panUpDown;
    platform::ControlArray<platform::OptionButton> optE;  // 1..8
    platform::ControlArray<platform::Label> lblE;         // 1..8
    platform::OptionButton* optBeamUP;
    platform::OptionButton* optBeamDown;
    platform::TextBox* numBeam;
    platform::CommandButton* cmdRefresh;
    platform::CommandButton* cmdEnter;
    platform::CommandButton* cmdCancel;

    // Follows the waypoint window (tools::FollowWaypointTask).
    void FollowWaypoint();

protected:
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;
    void Form_Unload(int& cancel) override;

private:
    void BuildControls();
    void Connect();

    void cmdRefresh_Click();
    void ShowTask();
    void taskl_Click(int n);
    void txtTask_Change();
    void optE_Click(int row);
    void Direction_Click(bool beamUp);
    void numBeam_Change();
    void cmdEnter_Click();
    void cmdCancel_Click();

    void MarkTaskLabel(int n, bool selected);
    void ShowRowAmounts();
    void ShowDirection(std::int32_t amount);
    void ShowAmountInBox(std::int32_t amount);
    int SelectedRow() const;  // 0: none
    void SaveSelectedTask() const;

    bool leftByCloseBox_ = false;
};

}  // namespace vk
