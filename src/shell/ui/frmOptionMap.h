// The map options ("Map Options"): how minefields and ion storms are drawn,
// the star chart's size adjustment, and each race's colour on the maps
// (picked in the colour palette, which delivers through cmdSetColor).
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmOptionMap : public platform::FormClass<frmOptionMap> {
    Q_OBJECT
public:
    frmOptionMap();

    platform::CheckBox* chkFillMines;
    platform::CheckBox* chkShowMines;
    platform::TextBox* txtX;
    platform::TextBox* txtY;
    platform::ControlArray<platform::Label> lblRace;  // 1..11
    platform::CommandButton* cmdSetColor;              // pressed by the palette
    platform::CommandButton* cmdClose;

    void lblRace_Click(int race);
    void cmdSetColor_Click();
    void cmdClose_Click();

    int SelectedRace() const { return selectedRace_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

private:
    void txtSize_Change(platform::TextBox& box, std::int32_t& value, std::int32_t opened);

    int selectedRace_ = 0;
    std::int32_t openedX_ = 0;  // the size adjustments as the window opened
    std::int32_t openedY_ = 0;
};

}  // namespace vk
