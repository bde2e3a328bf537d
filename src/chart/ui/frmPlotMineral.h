// The resource plot window: the ring plot choice with its legend and source,
// and the one-time data plot of circles around the own planets.
#pragma once

#include "platform/control.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmPlotMineral : public platform::FormClass<frmPlotMineral> {
    Q_OBJECT
public:
    frmPlotMineral();

    platform::ControlArray<platform::OptionButton> optE;  // 1..9
    platform::ControlArray<platform::CheckBox> chkT;      // 1..7
    platform::OptionButton* optSurface;
    platform::OptionButton* optGround;
    platform::OptionButton* optBoth;
    platform::ComboBox* cbCharts;
    platform::ComboBox* cbSurfaceGround;
    platform::TextBox* fieldIncrement;
    platform::ComboBox* cbNative;
    platform::ComboBox* cbGovernment;
    platform::CommandButton* cmdOK;
    platform::CommandButton* cmdHelp;
    platform::Panel* Panel3D1;
    platform::Panel* Panel3D2;

    // Draws the data plot; false (and a message) when the step is unusable.
    bool displayChartData();
    static std::int16_t calculateRadius(std::int32_t value, std::int32_t step);

    void cmdOK_Click();
    void cmdHelp_Click();
    void cbCharts_Change();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void DrawPlotLegend(std::int16_t mode);
    void ComputePlotValues();
    void optE_Click(int index);
    void SourceChosen(std::int16_t source);
    // The source button shown chosen: 1 surface, 2 ground, 3 both.
    std::int16_t SourceShown() const;

    bool legendBusy_ = false;
};

}  // namespace vk
