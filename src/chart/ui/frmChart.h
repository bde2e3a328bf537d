// The star chart window: the drawing in its backing image, the scroll bars,
// the keys, the mouse, the edge auto-scroll, the timed redraw, placement and
// closing. The drawing itself is the chart core's; this window feeds it.
#pragma once

#include <QImage>

#include "chart/chart_draw.h"
#include "chart/chart_view.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmChart : public platform::FormClass<frmChart> {
    Q_OBJECT
public:
    frmChart();

    platform::HScrollBar* scrX;
    platform::VScrollBar* scrY;
    platform::CommandButton* cmdPopPan;
    platform::Panel* frButtons;
    platform::Timer* Timer1;

    // The full redraw (also called by the control panel and other screens).
    void BlueMap();
    // The cursor overlay after a redraw (mode 1) or on its own.
    void BlueX(int mode);
    // The three hyperjump circles around a universe point, drawn at once.
    void DrawHyperRings(std::int32_t x, std::int32_t y);
    // The layer switches of the panel (or the stored ones while it is not loaded).
    ChartLayers CurrentLayers() const;
    // The transform of the window as it is now.
    ChartTransform Transform() const;

    // The drawing as shown (tests and screenshots read it).
    const QImage& Picture() const { return picture_; }
    // Redraws served by the timer so far.
    int TimedRedraws() const { return timedRedraws_; }
    bool AutoScrolling() const { return autoScrollBusy_; }

    // Event handlers, also run by tests as the player's input would.
    void Timer1_Timer();
    void scrX_Change();
    void scrY_Change();
    void cmdPopPan_Click();
    void Form_MouseDown(int button, int shift, double x, double y);
    void Form_MouseMove();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void RedrawIfPending();
    void FitScroll();
    void CalcMargins();
    void ChartShortcutKey(int& keyAscii);
    bool HomeAndEscape(int& keyCode);
    void ScrollBarMoved();
    void MoveCentre(std::int32_t dx, std::int32_t dy);
    void SelectAtPoint(int x, int y, int shift);
    void RightClickSelect(int x, int y);
    void StorePlacement();
    void ShowPanelIfSized();
    void AutoScrollTick();
    void StopAutoScroll();
    QPoint DrawingOrigin() const;

    QImage picture_;
    ChartMargins margins_;
    QPoint marginsOrigin_{-100000, -100000};
    bool loading_ = false;
    bool closing_ = false;
    bool unloadDone_ = false;
    std::int16_t tickCounter_ = 0;
    bool redrawBusy_ = false;
    bool autoScrollBusy_ = false;
    bool inEdge_ = false;
    std::int32_t autoScrollStep_ = 0;
    int timedRedraws_ = 0;
};

}  // namespace vk
