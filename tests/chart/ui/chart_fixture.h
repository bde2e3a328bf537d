// The chart and its panel over a loaded fixture race, with every timer held
// back for the whole test so that tests give the ticks, and a pointer the
// tests place.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

#include "chart/chart_view.h"
#include "chart/ui/chart_pointer.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "chart/ui/frmPickOBJ.h"
#include "chart/ui/frmPlotMineral.h"
#include "planets/ui/frmPlanet.h"
#include "platform/auto_press.h"
#include "platform/controls.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "shell/shell_state.h"
#include "store/preferences.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::test {

// The pointer as a test places it.
class FakePointer : public ChartPointer {
public:
    QPoint CursorPos() const override { return pos; }
    QWidget* WindowAt(QPoint) const override { return window; }
    QPoint pos;
    QWidget* window = nullptr;
};

class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        universe_ = std::make_unique<test::LoadedUniverse>(fixture_);
        CurrentPreferences().WindowPlacement[kSlotChart] = {600, 600, 12000, 9000, kWindowNormal};
        CurrentPreferences().ChartPanelSwitches = 0;
        pointer_ = std::make_shared<FakePointer>();
        SetChartPointer(pointer_);
    }

    void TearDown() override {
        platform::CancelAutoPress();
        frmPickOBJ::UnloadDefault();
        frmPlotMineral::UnloadDefault();
        frmShip::UnloadDefault();
        frmPlanet::UnloadDefault();
        frmSbase::UnloadDefault();
        frmChart::UnloadDefault();
        frmChartPan::UnloadDefault();
        test::ProcessEvents();
        SetChartPointer(nullptr);
        universe_.reset();
    }

    // Opens the chart; its timer never ticks by itself (see hand_).
    frmChart& Open() {
        auto& chart = frmChart::Default();
        test::ProcessEvents();
        return chart;
    }

    void Ticks(frmChart& chart, int n) {
        for (int i = 0; i < n; ++i) chart.Timer1_Timer();
    }

    // The pixel of a universe point on the open chart.
    static ChartPoint PixelOf(std::int32_t x, std::int32_t y) { return frmChart::Default().Transform().ToWindow(x, y); }
    // Centres the chart on a point and clicks there with a button (1 left, 2 right).
    void ClickAt(std::int32_t x, std::int32_t y, int button = 1, int shift = 0) {
        auto& chart = frmChart::Default();
        ChartCentreX() = x;
        ChartCentreY() = y;
        chart.BlueMap();
        const auto p = PixelOf(x, y);
        chart.Form_MouseDown(button, shift, p.x, p.y);
    }

    // Held from before SetUp to after TearDown: the window's activation
    // enables its timer again, and only the ticks the test gives may run.
    platform::HandClock hand_;
    test::Universe fixture_ = test::Universe::Small();
    std::unique_ptr<test::LoadedUniverse> universe_;
    std::shared_ptr<FakePointer> pointer_;
};

}  // namespace vk::test
