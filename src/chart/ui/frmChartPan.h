// The star chart's control panel: zoom, layer switches and options, rings
// and marks, centring, the next ship at the cursor, the finder, planet
// colour marks, the resource plot, the description of the selected object
// and the jumps from it to the planet, starbase, ship and other screens.
#pragma once

#include <QSize>
#include <QTimer>
#include <vector>

#include "chart/chart_describe.h"
#include "chart/chart_scene.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmChartPan : public platform::FormClass<frmChartPan> {
    Q_OBJECT
public:
    frmChartPan();

    platform::Panel* VSElastic1;
    platform::Panel* VSE1;
    platform::Panel* VSE2;
    platform::ComboBox* cbZoom;
    platform::Label* lblZoomFactor;
    platform::CheckBox* chkWayPoint;
    platform::CheckBox* chkMine;
    platform::CheckBox* chkION;
    platform::CheckBox* chkBoom;
    platform::CheckBox* chkGrid;
    platform::CheckBox* chkHYP;
    platform::CheckBox* chkRMC;
    platform::CheckBox* chkAutoScroll;
    platform::CheckBox* chkOntop;
    platform::CommandButton* cmdCenter;
    platform::CommandButton* cmdScan;
    platform::CommandButton* cmdHYPCLEAR;
    platform::CommandButton* cmdHYP;
    platform::CommandButton* cmdUp;
    platform::CommandButton* cmdColor;
    platform::CommandButton* cmdSetColor;
    platform::CommandButton* cmdExtra;
    platform::CommandButton* cmdFind;
    platform::CommandButton* cmdFindRefresh;
    platform::CommandButton* cmdPlotMinerals;
    platform::CommandButton* cmdNorm;
    platform::CommandButton* cmdResize;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdStats;
    platform::CommandButton* cmdPlanet;
    platform::CommandButton* cmdSBase;
    platform::CommandButton* cmdShip;
    platform::CommandButton* cmdSurvey;
    platform::CommandButton* cmdFact;
    platform::CommandButton* cmdNotes;
    platform::Label* lblOBJ;
    platform::Label* lblClass;
    platform::Label* lblID;
    platform::Label* lblXY;
    platform::Label* lblSpeed;
    platform::Label* lblInfo1;
    platform::Label* lblInfo2;
    platform::Label* lblInfo3;
    platform::Label* Label2;
    platform::Label* lblDist;
    platform::Label* lblPlot;
    platform::Shape* ledNOTE;

    // The layer switches as the drawing reads them.
    ChartLayers Layers() const;
    // The description last shown (tests read it).
    const ObjectDescription& Description() const { return description_; }
    // After an order given anywhere: the selected object's lines as a fresh
    // look at it shows them (its warp, fuel, course, note), once the panel
    // has described one.
    void ShowAgain() override;

    void cbZoom_Change();
    void chkLayer_Click();
    void chkMine_Click();
    void chkAutoScroll_Click();
    void chkOntop_Click();
    void chkRMC_Click();
    void cmdCenter_Click();
    void cmdUp_Click();
    void cmdHYP_Click();
    void cmdHYPCLEAR_Click();
    void cmdColor_Click();
    void cmdSetColor_Click();
    void cmdFind_Click();
    void cmdFindRefresh_Click();
    void cmdPlotMinerals_Click();
    void cmdExtra_Click();
    void cmdNorm_Click();
    void cmdResize_Click();
    void cmdClose_Click();
    void cmdStats_Click();
    void cmdPlanet_Click();
    void cmdSBase_Click();
    void cmdFact_Click();
    void cmdSurvey_Click();
    void cmdShip_Click();
    void cmdScan_Click();
    void OpenChartObjectNotes();
    // Whether the panel will look again for room it asked for and lacks.
    bool GrowCheckPending() const { return growCheck_.isActive(); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildLayout();
    void Connect();
    void ApplyStoredSwitches();
    void SetOnTop(bool above);
    void GrowToFit();
    void FitButtonsToCaptions();
    void StorePlacement(bool withSize);
    void Redraw();
    void PressIfVisible(platform::CommandButton* button);
    static void Toggle(platform::CheckBox* box);
    bool ChartOpen() const;
    void ShowDescription(const ObjectDescription& d);
    bool PreparePlanetJump(bool anyOwner);

    bool PanelLoading = false;
    bool SkipResizeRedraw = false;
    bool PanelSizing = false;
    bool resizeLatch_ = false;
    bool closing_ = false;
    // Asks again for the room the controls need when the window manager
    // answered an earlier, smaller size request after the grow.
    QTimer growCheck_;
    int growRetries_ = 0;
    // The sizes the panel gave itself since its last normal size: a window
    // manager answering one of them late (after a later one) has not resized
    // the panel, and the text keeps its size.
    std::vector<QSize> askedSizes_;
    bool IsLateAnswer() const;
    ObjectDescription description_;
    bool described_ = false;
};

}  // namespace vk
