// The mission dialog ("Ship Mission"): the sixteen standard missions of the
// ship in hand as buttons, and the extended part with the missions of
// MISSION.INI and three number fields. Callers ask through AskMission
// (ship_screen_ops.h), which returns the choice; the dialog writes no record.
#pragma once

#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "ships/ship_orders.h"

namespace vk {

class frmMIssion : public platform::FormClass<frmMIssion> {
    Q_OBJECT
public:
    frmMIssion();

    platform::ControlArray<platform::CommandButton> cmdMission;  // 0..15
    platform::CommandButton* cmdExt;
    platform::ListBox* lstMissions;
    platform::Frame* Frame1;
    platform::Label* Label1;
    platform::TextBox* numMission1;
    platform::Label* lblI;
    platform::TextBox* numMission2;
    platform::Label* lblT;
    platform::TextBox* numMission3;
    platform::Label* Label4;
    platform::CommandButton* cmdOK;
    platform::Label* ledIntercept;
    platform::Label* ledTow;

    std::optional<MissionAnswer> Answer;  // nothing while no button was pressed; mission 0: "No Change to Mission"

    void cmdMission_Click(int index);
    void cmdOK_Click();
    void cmdExt_Click();
    void lstMissions_Click();
    bool IsExtendedOpen() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showEvent(QShowEvent* event) override;

private:
    void SetMissionButtons();
    void LoadExtendedMissions();
    void ShowExtended(bool open);
    void KeepNumeric(platform::TextBox* field);
    void Highlight(platform::Label* label, bool on);
    std::string lastProblem_;
};

}  // namespace vk
