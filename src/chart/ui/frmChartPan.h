// The star chart's control panel: the layer switches, the measuring
// distance, and the buttons that close the chart and scan the selection.
#pragma once

#include "chart/chart_scene.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmChartPan : public platform::FormClass<frmChartPan> {
    Q_OBJECT
public:
    frmChartPan();

    platform::CheckBox* chkWayPoint;
    platform::CheckBox* chkMine;
    platform::CheckBox* chkION;
    platform::CheckBox* chkBoom;
    platform::CheckBox* chkGrid;
    platform::CheckBox* chkHYP;
    platform::CheckBox* chkAutoScroll;
    platform::CheckBox* chkRMC;
    platform::Label* lblDist;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdScan;

    // The layer switches as the redraw reads them.
    ChartLayers Layers() const;

    void cmdClose_Click();
    void cmdScan_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void SwitchChanged();

    bool closing_ = false;
};

}  // namespace vk
