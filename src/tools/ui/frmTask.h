// The "Auto Task Programming" window: the race's ten cargo tasks, the one
// picked edited row by row (how much of each cargo to beam up from or down
// to the planet of arrival); Enter puts the task on the automatic waypoint
// the waypoint window shows, No Task takes it off, and Cancel (Escape, the
// close box) leaves the waypoint and the library as they were saved.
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
    platform::CommandButton* cmdNoTask;
    platform::CommandButton* cmdCancel;

    // Follows the waypoint window (tools::FollowWaypointTask).
    void FollowWaypoint();

protected:
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;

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
    void cmdNoTask_Click();
    void cmdCancel_Click();

    void MarkTaskLabel(int n, bool selected);
    void ShowDirection(std::int32_t amount);
    void ShowAmountInBox(std::int32_t amount);
    int SelectedRow() const;  // 0: none
    void SaveSelectedTask() const;

    // The automatic waypoint whose task the window took at its last refresh.
    struct Served {
        std::int16_t ship = 0;
        std::int16_t aux = 0;
        std::int16_t task = 0;  // as the record held it
        bool operator==(const Served&) const = default;
    };
    static Served WaypointInHand();
    Served served_;
};

}  // namespace vk
