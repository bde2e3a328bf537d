// The star chart's control panel.
#include "chart/ui/frmChartPan.h"

#include <QGridLayout>

#include "chart/ui/frmChart.h"
#include "shell/shell_state.h"
#include "store/preferences.h"

namespace vk {

namespace {

struct SwitchBox {
    platform::CheckBox* frmChartPan::*box;
    const char* name;
    const char* caption;
    std::int16_t bit;
};

const SwitchBox kSwitches[] = {
    {&frmChartPan::chkWayPoint, "chkWayPoint", "Waypoints", kChkWayPoint},
    {&frmChartPan::chkMine, "chkMine", "Minefields", kChkMine},
    {&frmChartPan::chkION, "chkION", "Ion storms", kChkION},
    {&frmChartPan::chkBoom, "chkBoom", "Explosions", kChkBoom},
    {&frmChartPan::chkGrid, "chkGrid", "Grid", kChkGrid},
    {&frmChartPan::chkHYP, "chkHYP", "Hyperjump", kChkHYP},
    {&frmChartPan::chkAutoScroll, "chkAutoScroll", "Auto scroll", kChkAutoScroll},
};

}  // namespace

frmChartPan::frmChartPan() : FormClass(QStringLiteral("frmChartPan")) {
    SetCaption(QStringLiteral("Chart"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const auto& s : kSwitches) {
        this->*s.box = new platform::CheckBox(this, s.name, s.caption);
        grid->addWidget(this->*s.box, row++, 0);
    }
    chkRMC = new platform::CheckBox(this, QStringLiteral("chkRMC"), QStringLiteral("Right click centres"));
    grid->addWidget(chkRMC, row++, 0);
    lblDist = new platform::Label(this, QStringLiteral("lblDist"));
    grid->addWidget(lblDist, row++, 0);
    cmdScan = new platform::CommandButton(this, QStringLiteral("cmdScan"), QStringLiteral("Scan"));
    grid->addWidget(cmdScan, row++, 0);
    cmdClose = new platform::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    grid->addWidget(cmdClose, row++, 0);
    connect(cmdClose, &QPushButton::clicked, this, &frmChartPan::cmdClose_Click);
    connect(cmdScan, &QPushButton::clicked, this, &frmChartPan::cmdScan_Click);
}

void frmChartPan::Form_Load() {
    const auto bits = CurrentPreferences().ChartPanelSwitches;
    for (const auto& s : kSwitches) (this->*s.box)->SetValue((bits & s.bit) ? 1 : 0);
    chkRMC->SetValue(CurrentPreferences().RightClickCentreOption != 0 ? 1 : 0);
    CurrentChart().view.ChartAutoScroll = chkAutoScroll->Value() ? 1 : 0;
    for (const auto& s : kSwitches) connect(this->*s.box, &platform::CheckBox::Click, this, &frmChartPan::SwitchChanged);
    connect(chkRMC, &platform::CheckBox::Click, this, [this] {
        CurrentPreferences().RightClickCentreOption = static_cast<std::int16_t>(chkRMC->Value() ? -1 : 0);
    });
}

ChartLayers frmChartPan::Layers() const {
    return {chkGrid->Value() != 0, chkMine->Value() != 0,     chkION->Value() != 0,
            chkBoom->Value() != 0, chkWayPoint->Value() != 0, chkHYP->Value() != 0};
}

void frmChartPan::SwitchChanged() {
    std::int16_t bits = static_cast<std::int16_t>(CurrentPreferences().ChartPanelSwitches & kChkOntop);
    for (const auto& s : kSwitches)
        if ((this->*s.box)->Value()) bits = static_cast<std::int16_t>(bits | s.bit);
    CurrentPreferences().ChartPanelSwitches = bits;
    CurrentChart().view.ChartAutoScroll = chkAutoScroll->Value() ? 1 : 0;
    Shell().ChartRedrawPending = 1;
}

void frmChartPan::cmdClose_Click() {
    Hide();
    if (frmChart::IsLoaded()) {
        auto& chart = frmChart::Default();
        chart.Timer1->SetEnabled(false);
        chart.Hide();
    }
}

void frmChartPan::cmdScan_Click() {}

void frmChartPan::Form_Unload(int&) {
    if (closing_) return;
    closing_ = true;
    frmChart::UnloadDefault();
}

}  // namespace vk
