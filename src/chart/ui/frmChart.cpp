// The star chart window.
#include "chart/ui/frmChart.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cctype>
#include <exception>

#include "chart/chart_overlay.h"
#include "chart/chart_scene.h"
#include "chart/chart_select.h"
#include "chart/ui/chart_pointer.h"
#include "chart/ui/frmChartPan.h"
#include "chart/ui/frmPickOBJ.h"
#include "chart/ui/qt_chart_canvas.h"
#include "platform/button_pictures.h"
#include "platform/console_colors.h"
#include "platform/main_loop_queue.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"

namespace vk {

namespace {

constexpr int kBarThickness = 17;
// Stands in Dialog.PickedId while Form_Load places the window, and tells Form_Resize to stop after
// the margins.
constexpr std::int16_t kPlacingMarker = 777;

void PumpPending() { platform::RunPendingEvents(); }

// A step with its own error trap: a failure is reported and the caller goes on.
template <class Step>
void TrappedStep(const char* label, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        ShowWarning(std::string("Run-time error (") + label + "): " + e.what());
    }
}

void FocusWindow(platform::Form* form) {
    if (!form) return;
    form->activateWindow();
    form->raise();
}

// The limits themselves are outside the range: 700 fails and 701 passes.
bool CursorInLockRange() {
    const auto& view = CurrentChart().view;
    return view.CursorX > 700 && view.CursorX < 3300 && view.CursorY > 700 && view.CursorY < 3300;
}

// The layers are filled by position, so this order must stay that of the members of ChartLayers.
ChartLayers LayersFromSwitches(std::int16_t bits) {
    return {(bits & kChkGrid) != 0, (bits & kChkMine) != 0, (bits & kChkION) != 0,
            (bits & kChkBoom) != 0, (bits & kChkWayPoint) != 0, (bits & kChkHYP) != 0};
}

// The selected own ship's record for the overlay's hyperjump line: a copy of
// the working ship when it is the current one, else read from its file.
std::optional<ShipRecord> ReadOverlayShip(std::int32_t shipId) {
    if (!IsShipId(shipId)) return std::nullopt;
    const auto index = CurrentRaceTables().ships[static_cast<std::size_t>(shipId)].RecordIndex;
    if (index <= 0) return std::nullopt;
    auto& records = CurrentRecords();
    // The current ship is taken from WorkShip, so changes not yet written to its file show in the
    // overlay. WorkShip2 loses its former content here, so nothing that must last may be kept in
    // it across an overlay draw.
    if (shipId == records.CurrentShipId) records.WorkShip2 = records.WorkShip;
    else ReadShip2(index);
    return records.WorkShip2;
}

}  // namespace

frmChart::frmChart() : FormClass(QStringLiteral("frmChart")) {
    CloseWaitsForHandlers = true;  // its panel goes with it
    SetScreenOf(*this, Screen::Chart);
    SetCaption(QStringLiteral("Starcharts"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(800, 600);

    scrX = new platform::HScrollBar(this, QStringLiteral("scrX"));
    scrX->SetRange(900, 3100);
    scrX->SetSmallChange(100);
    scrX->SetLargeChange(100);
    scrX->SetValue(900);
    scrY = new platform::VScrollBar(this, QStringLiteral("scrY"));
    // The range runs backwards, from 3100 to 900, because y grows upwards on the chart; the Up key
    // likewise adds to the centre's y.
    scrY->SetRange(3100, 900);
    scrY->SetSmallChange(100);
    scrY->SetLargeChange(100);
    scrY->SetValue(900);
    cmdPopPan = new platform::CommandButton(this, QStringLiteral("cmdPopPan"));
    cmdPopPan->resize(kBarThickness, kBarThickness);
    platform::ShowPicture(*cmdPopPan, platform::ButtonPicture::Panel, QStringLiteral("Bring the control panel forward"));
    cmdPopPan->setIconSize(QSize(kBarThickness - 6, kBarThickness - 6));  // within the button's frame
    scrX->resize(100, kBarThickness);
    scrY->resize(kBarThickness, 100);
    frButtons = new platform::Panel(this, QStringLiteral("frButtons"));
    frButtons->resize(6, 40);
    platform::SetBackColor(*frButtons, platform::ConsoleColor(8));
    Timer1 = new platform::Timer(this, QStringLiteral("Timer1"), 100);

    connect(scrX, &platform::ScrollBar::Change, this, &frmChart::scrX_Change);
    connect(scrX, &platform::ScrollBar::Scroll, this, &frmChart::scrX_Change);
    connect(scrY, &platform::ScrollBar::Change, this, &frmChart::scrY_Change);
    connect(scrY, &platform::ScrollBar::Scroll, this, &frmChart::scrY_Change);
    connect(cmdPopPan, &QPushButton::clicked, this, &frmChart::cmdPopPan_Click);
    connect(Timer1, &platform::Timer::Tick, this, &frmChart::Timer1_Timer);
    for (platform::Control* control : {static_cast<platform::Control*>(scrX), static_cast<platform::Control*>(scrY),
                                       static_cast<platform::Control*>(cmdPopPan)}) {
        // A key that still reaches a bar or the button gets the chart's Home, Escape and letter
        // handling. Arrow keys are not passed on from here.
        control->KeyDown = [this](int& keyCode, int) { HomeAndEscape(keyCode); };
        control->KeyPress = [this](int& keyAscii) { ChartShortcutKey(keyAscii); };
    }
    // The keyboard stays with the chart itself: its arrow keys move the centre.
    scrX->setFocusPolicy(Qt::NoFocus);
    scrY->setFocusPolicy(Qt::NoFocus);
    cmdPopPan->setFocusPolicy(Qt::NoFocus);
}

// --- loading, placement, closing ---------------------------------------------

void frmChart::Form_Load() {
    // Stays set while pending events run below: Form_Resize then stops after the margins, and
    // Form_Unload refuses to close a half-loaded window.
    loading_ = true;
    TrappedStep("Chart Load 1", [&] { StartChartView(CurrentChart().view, ChartCentreX(), ChartCentreY()); });
    TrappedStep("Chart Load 1", [&] {
        frButtons->hide();
        const WindowSlot& stored = CurrentPreferences().WindowPlacement[kSlotChart];
        SetState(static_cast<platform::WindowState>(std::clamp<int>(stored.State, 0, 2)));
        // A minimized or maximized window takes no stored position. The return leaves this step
        // alone; the next one still shows the window.
        if (State() != platform::WindowState::Normal) return;
        // A stored size of 100 or less on either side counts as none: the window is then placed
        // but keeps the size from the constructor.
        const bool sized = stored.Width > 100 && stored.Height > 100;
        const WindowSlot slot = SlotOnScreen(*this, stored, sized);
        // Must be set before Move and the size calls, since these can bring on Form_Resize, which
        // would otherwise lay out and show the panel for a window half placed.
        Shell().Dialog.PickedId = kPlacingMarker;
        Move(slot.Left, slot.Top);
        if (sized) {
            SetHeight(slot.Height);
            SetWidth(slot.Width);
        }
        Shell().Dialog.PickedId = 0;
    });
    TrappedStep("Chart Load 1", [&] {
        Shell().WindowActivatedFlag = 0;
        MarkOpen(Screen::Chart);
        Show();
        // Runs the waiting resize events first, so that FitScroll measures the size the window
        // really has.
        PumpPending();
        FitScroll();
        frButtons->show();
        PumpPending();
    });
    loading_ = false;
    CalcMargins();
    // Form_Resize asked for no redraw while loading, so it is asked for here. The drawing itself
    // waits for RedrawIfPending on a timer tick.
    Shell().ChartRedrawPending = 1;
}

void frmChart::Form_Activate() { Timer1->SetEnabled(true); }

// The timer is left running, so a pending redraw is still drawn while another window is active.
void frmChart::Form_Deactivate() { StorePlacement(); }

void frmChart::StorePlacement() { StoreWindowPlacement(*this, CurrentPreferences().WindowPlacement[kSlotChart]); }

void frmChart::Form_QueryUnload(int&, platform::UnloadMode) {
    if (closing_) return;
    // Set before the panel is unloaded, so that a resize in the meantime returns at once and does
    // not bring the panel back through ShowPanelIfSized.
    closing_ = true;
    frmChartPan::UnloadDefault();
}

void frmChart::Form_Unload(int& cancel) {
    if (loading_) {
        cancel = 1;
        // Form_QueryUnload has already set this flag. With the unload cancelled it must be
        // cleared, or Form_Resize would ignore the window from now on.
        closing_ = false;
        return;
    }
    // Keeps the cleanup below to a single run, even if unloading the panel leads back here.
    if (unloadDone_) return;
    unloadDone_ = true;
    closing_ = true;
    Timer1->SetEnabled(false);
    MarkUnloaded(Screen::Chart);
    StorePlacement();
    if (frmPickOBJ::IsLoaded() && frmPickOBJ::Default().isVisible()) frmPickOBJ::UnloadDefault();
    frmChartPan::UnloadDefault();
}

// --- layout ------------------------------------------------------------------

void frmChart::Form_Resize() {
    if (closing_) return;
    frButtons->hide();
    CalcMargins();
    if (Shell().Dialog.PickedId == kPlacingMarker || loading_) return;
    FitScroll();
    PumpPending();
    // The events just run may have closed the window, so the flag is tested again before the panel
    // is touched.
    if (closing_) return;
    if (Height() > 1400 && Width() > 1400) Shell().ChartRedrawPending = 1;
    ShowPanelIfSized();
    frButtons->show();
}

// One side of at least 1400 is enough to keep the panel; it is hidden when the window is minimized
// or both sides are shorter. IsLoaded is asked before hiding, so that no panel is brought up just
// to be hidden.
void frmChart::ShowPanelIfSized() {
    const bool minimized = State() == platform::WindowState::Minimized;
    if (!minimized && (Height() >= 1400 || Width() >= 1400)) {
        auto& panel = frmChartPan::Default();
        if (!panel.isVisible()) panel.Show();
    } else if (frmChartPan::IsLoaded()) {
        frmChartPan::Default().Hide();
    }
}

void frmChart::FitScroll() {
    if (State() == platform::WindowState::Minimized) return;
    TrappedStep("FitScroll 1", [&] {
        const ScreenTwips screen = ScreenSizeTwips();
        const auto enlarge = [&] {
            SetWidth(static_cast<int>(screen.width * 0.9));
            SetHeight(static_cast<int>(screen.height * 0.9));
        };
        if (ScaleWidth() < 100) enlarge();
        // Measured after the first check may have enlarged both sides, so a window too small in
        // both directions is normally enlarged once.
        if (ScaleHeight() < 100) enlarge();
    });
    TrappedStep("FitScroll 1", [&] {
        // The button's corner also gives the lengths of the bars. With an inner area of 800 by 600
        // and a button of 17, px is 783 and py 583: the horizontal bar is 783 wide from y 584, and
        // the vertical one is 583 high at x 783.
        const int px = ScaleWidth() - cmdPopPan->width();
        const int py = ScaleHeight() - cmdPopPan->height();
        cmdPopPan->move(px, py);
        scrX->setGeometry(0, py + 1, std::max(px, 0), kBarThickness - 1);
        scrY->setGeometry(px, 0, kBarThickness, std::max(py, 0));
        // With auto-scroll on, the bars and the button are hidden, but they are still placed, as
        // frButtons takes its position from scrY.
        const bool bars = CurrentChart().view.ChartAutoScroll == 0;
        scrY->setVisible(bars);
        scrX->setVisible(bars);
        cmdPopPan->setVisible(bars);
        frButtons->move(scrY->x() - frButtons->width(), frButtons->y());
    });
}

QPoint frmChart::DrawingOrigin() const { return mapToGlobal(QPoint(0, 0)); }

// The margins are in screen pixels, like the pointer position they are compared with. They go
// stale when the window moves without a resize, so the origin is kept for Form_MouseMove to notice
// that.
void frmChart::CalcMargins() {
    marginsOrigin_ = DrawingOrigin();
    margins_ = CalcChartMargins(marginsOrigin_.x(), marginsOrigin_.y(), ScaleWidth(), ScaleHeight());
}

// --- drawing -----------------------------------------------------------------

ChartTransform frmChart::Transform() const { return ChartTransform(CurrentViewport(Width(), Height())); }

void frmChart::BlueMap() {
    // The picture is kept in device pixels: a window of 800 by 600 at a ratio of 1.5 needs 1200 by
    // 900. It is made anew only when that size changes.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (picture_.size() != pixels) {
        picture_ = QImage(pixels, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
    }
    auto scene = ProgramChartScene(CurrentLayers());
    auto& chart = CurrentChart();
    ChartRedrawResult result;
    {
        // The block ends the canvas before the picture is handed on to painting.
        QtChartCanvas canvas(picture_);
        result = DrawChart(canvas, scene, Transform(), chart.rings, chart.marks);
    }
    if (result.distanceText && frmChartPan::IsLoaded())
        frmChartPan::Default().lblDist->SetCaption(QString::fromStdString(*result.distanceText));
    // Setting a bar can raise its Change signal. The flag makes ScrollBarMoved return, which would
    // otherwise write the bar's value back into the centre and draw the whole chart again.
    chart.ScrollSyncBusy = 1;
    scrX->SetValue(result.scrollX);
    scrY->SetValue(result.scrollY);
    chart.ScrollSyncBusy = 0;
    update();
}

// Without a loaded panel the stored switches decide, so the chart can be drawn before the panel
// exists.
ChartLayers frmChart::CurrentLayers() const {
    return frmChartPan::IsLoaded() ? frmChartPan::Default().Layers()
                                   : LayersFromSwitches(CurrentPreferences().ChartPanelSwitches);
}

// Draws the cursor overlay into the picture BlueMap left, so it needs no full redraw. The click
// handlers pass mode 0 before they change the cursor or the selection and mode 1 afterwards. The
// view is clamped even when there is no picture yet.
void frmChart::BlueX(int mode) {
    auto& view = CurrentChart().view;
    ClampChartView(view, ChartCentreX(), ChartCentreY());
    if (picture_.isNull()) return;
    const auto scene = ProgramChartScene(CurrentLayers());
    {
        QtChartCanvas canvas(picture_);
        canvas.SetFontSize(ChartFontSize(Transform().Zoom()));
        DrawCursorOverlay(canvas, scene, Transform(), view, mode, ReadOverlayShip);
    }
    update();
}

// The radii are chart units, scaled by the zoom: one ring at 350 and two in another colour 10
// units inside and outside it.
void frmChart::DrawHyperRings(std::int32_t x, std::int32_t y) {
    if (picture_.isNull()) return;
    const auto t = Transform();
    const auto p = t.ToWindow(x, y);
    {
        QtChartCanvas canvas(picture_);
        canvas.SetDrawColor(ChartColor::Console(14));
        canvas.Circle(p.x, p.y, t.Length(350));
        canvas.SetDrawColor(ChartColor::Console(6));
        canvas.Circle(p.x, p.y, t.Length(340));
        canvas.Circle(p.x, p.y, t.Length(360));
    }
    update();
}

void frmChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // After a resize the picture no longer fits. The old one is still shown over black until the
    // timer makes the new one; drawing the chart here would repeat that work for each paint during
    // a drag.
    if (picture_.isNull() || picture_.size() != size() * devicePixelRatioF()) {
        painter.fillRect(rect(), Qt::black);
        Shell().ChartRedrawPending = 1;
    }
    if (!picture_.isNull()) painter.drawImage(QPointF(0, 0), picture_);
}

// --- timer -------------------------------------------------------------------

void frmChart::Timer1_Timer() {
    CurrentChart().ChartTimerTick = 1;
    ++tickCounter_;
    // The counter reaches 4 before the test passes, so a redraw waits for the fourth tick, and
    // requests made in between become one drawing. Auto-scroll below is served on all ticks.
    if (tickCounter_ > 3) {
        RedrawIfPending();
        tickCounter_ = 0;
    }
    AutoScrollTick();
}

void frmChart::RedrawIfPending() {
    // Stops a second redraw from starting inside one that is still running.
    if (redrawBusy_) return;
    redrawBusy_ = true;
    if (Shell().ChartRedrawPending == 1) {
        BlueMap();
        BlueX(1);
        // Cleared after the drawing, so a request raised while it runs counts as served by it.
        Shell().ChartRedrawPending = 0;
        ++timedRedraws_;
    }
    redrawBusy_ = false;
}

// --- scroll bars and keys ----------------------------------------------------

void frmChart::scrX_Change() { ScrollBarMoved(); }
void frmChart::scrY_Change() { ScrollBarMoved(); }

void frmChart::ScrollBarMoved() {
    auto& chart = CurrentChart();
    // Ignores changes that come from BlueMap setting the bars rather than from the user.
    if (chart.ScrollSyncBusy == 1) return;
    chart.ScrollSyncBusy = 1;
    ChartCentreX() = scrX->Value();
    ChartCentreY() = scrY->Value();
    BlueMap();
    BlueX(1);
    chart.ScrollSyncBusy = 0;
}

void frmChart::MoveCentre(std::int32_t dx, std::int32_t dy) {
    ChartCentreX() += dx;
    ChartCentreY() += dy;
    BlueMap();
    BlueX(1);
}

// Returns true when the key was taken. Form_KeyDown passes that answer on, while the hooks of the
// bars and the button ignore it.
bool frmChart::HomeAndEscape(int& keyCode) {
    if (keyCode == platform::vbKeyHome) {
        shell::BringRaceWindowsForward();
    } else if (keyCode == platform::vbKeyEscape) {
        // Escape presses the panel's own close button, as the g key does, so both close the chart
        // the same way.
        frmChartPan::Default().cmdClose->Press();
    } else {
        return false;
    }
    return true;
}

bool frmChart::Form_KeyDown(int& keyCode, int) {
    const std::int32_t step = ArrowKeyStep(CurrentChart().view.Zoom);
    switch (keyCode) {
    case platform::vbKeyLeft: MoveCentre(-step, 0); break;
    case platform::vbKeyRight: MoveCentre(step, 0); break;
    case platform::vbKeyUp: MoveCentre(0, step); break;
    case platform::vbKeyDown: MoveCentre(0, -step); break;
    default: return HomeAndEscape(keyCode);
    }
    // A zero code marks the arrow key as used up. Home and Escape return earlier and leave the
    // code as it was.
    keyCode = 0;
    return true;
}

// Every character is the chart's, known or not.
bool frmChart::Form_KeyPress(int& keyAscii) {
    ChartShortcutKey(keyAscii);
    return true;
}

void frmChart::ChartShortcutKey(int& keyAscii) {
    auto& chart = CurrentChart();
    // Return is tested on the raw key, before the code is lowered and cleared.
    if (keyAscii == platform::vbKeyReturn) FocusWindow(&frmChartPan::Default());
    const int key = LowerCaseKey(keyAscii);
    // Cleared before any branch, so the character is used up even when it means nothing to the
    // chart.
    keyAscii = 0;
    // The measuring keys come before the letters below: one that gives a sound number other than 0
    // is finished here and does not reach the switch.
    if (const int sound = ApplyMeasureKey(chart, key, false)) {
        PlaySoundEffect(sound);
        BlueMap();
        return;
    }
    switch (key) {
    case 'd': Shell().ChartRedrawPending = 1; break;
    case 'c': {
        auto& panel = frmChartPan::Default();
        panel.Show();
        FocusWindow(&panel);
        break;
    }
    case 'p':
        if (IsOpen(Screen::Planet)) FocusWindow(LoadedScreenWindow(Screen::Planet));
        break;
    case 'b':
        if (IsOpen(Screen::Starbase)) FocusWindow(LoadedScreenWindow(Screen::Starbase));
        break;
    case 's':
        if (IsOpen(Screen::Ship))
            if (auto* ship = LoadedScreenWindow(Screen::Ship)) ship->Show(), ship->raise();
        break;
    case 'w':
        if (IsOpen(Screen::Ship)) ships::LockWaypointOnChartCursor();
        break;
    case 'g': frmChartPan::Default().cmdClose->Press(); break;
    case 'v': frmChartPan::Default().cmdScan->Press(); break;
    default: break;
    }
}

void frmChart::cmdPopPan_Click() { FocusWindow(&frmChartPan::Default()); }

// --- mouse -------------------------------------------------------------------

void frmChart::mousePressEvent(QMouseEvent* event) {
    // The codes are 1, 2 and 4 for left, right and middle. Another button stays 0 and selects
    // nothing.
    int button = 0;
    if (event->button() == Qt::LeftButton) button = 1;
    else if (event->button() == Qt::RightButton) button = 2;
    else if (event->button() == Qt::MiddleButton) button = 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= platform::vbShiftMask;
    if (event->modifiers() & Qt::ControlModifier) shift |= platform::vbCtrlMask;
    if (event->modifiers() & Qt::AltModifier) shift |= platform::vbAltMask;
    Form_MouseDown(button, shift, event->position().x(), event->position().y());
}

void frmChart::Form_MouseDown(int button, int shift, double x, double y) {
    const int px = RoundEven(x), py = RoundEven(y);
    if (button == 1) SelectAtPoint(px, py, shift);
    else if (button == 2) RightClickSelect(px, py);
    // Comes after the selection, since that moves the cursor whose position decides the offer.
    if (IsOpen(Screen::Ship)) ships::OfferChartCursorLock(CursorInLockRange());
}

void frmChart::SelectAtPoint(int x, int y, int shift) {
    auto& view = CurrentChart().view;
    // Must run before the cursor changes, because the overlay is drawn from the cursor and
    // selection in view.
    BlueX(0);
    const auto point = Transform().ToUniverse(x, y);
    view.CursorX = point.x;
    view.CursorY = point.y;
    const auto scene = ProgramChartScene(CurrentLayers());
    const auto hits = LeftClickHits(scene, point, Transform().Zoom(), shift);
    view.ClearSelection();
    // With no hit the selection stays cleared; a single hit is taken at once.
    if (hits.Total() <= 1) {
        SelectSingleHits(view, hits);
    } else {
        // Modal, so the steps below wait until the list is closed and work with the selection it
        // leaves.
        frmPickOBJ::Default().Show(platform::ShowMode::Modal);
        const bool onTop = frmChartPan::IsLoaded() && frmChartPan::Default().chkOntop->Value();
        if (!onTop) Shell().ChartRedrawPending = 1;
    }
    // Must come before cmdStats and the overlay, so that both see the cursor on the chosen object
    // and not on the clicked point.
    SnapCursorToSelection(view, scene);
    frmChartPan::Default().cmdStats->Press();
    BlueX(1);
    // The panel or the list may have taken the focus; the arrow keys work on the chart again after
    // this.
    activateWindow();
    setFocus();
}

void frmChart::RightClickSelect(int x, int y) {
    auto& view = CurrentChart().view;
    const auto point = Transform().ToUniverse(x, y);
    // With this option set, a right click just centres the chart on the point; cursor and
    // selection stay as they were.
    if (CurrentPreferences().RightClickCentreOption != 0) {
        ChartCentreX() = point.x;
        ChartCentreY() = point.y;
        BlueMap();
        BlueX(1);
        return;
    }
    BlueX(0);
    view.CursorX = point.x;
    view.CursorY = point.y;
    const auto scene = ProgramChartScene(CurrentLayers());
    const auto hits = RightClickHits(scene, point, Transform().Zoom());
    // Ship and planet alone are cleared, as a right click leaves the other selected kinds in
    // place.
    view.SelectedPlanetId = 0;
    view.SelectedShipId = 0;
    if (hits.Total() > 1) frmPickOBJ::Default().Show(platform::ShowMode::Modal);
    else SelectSingleHits(view, hits);
    // The cursor is snapped on a copy, in which a ship outranks a planet and either outranks the
    // other kinds. With a ship and a minefield selected, the cursor goes to the ship, yet the
    // minefield stays selected in view, because only the cursor is copied back.
    ChartViewState snap = view;
    if (view.SelectedShipId > 0) snap.SelectedPlanetId = 0;
    if (view.SelectedShipId > 0 || view.SelectedPlanetId > 0) {
        snap.SelectedMinefieldId = snap.SelectedStormId = snap.SelectedExplosionId = 0;
        snap.SelectedMarkerId = snap.SelectedTargetIndex = 0;
        SnapCursorToSelection(snap, scene);
        view.CursorX = snap.CursorX;
        view.CursorY = snap.CursorY;
    }
    auto& panel = frmChartPan::Default();
    panel.cmdStats->Press();
    BlueX(1);
    // Pressed after the cursor and statistics are settled. If both a ship and a planet are
    // selected, both buttons are pressed, the planet's last.
    if (view.SelectedShipId > 0) panel.cmdShip->Press();
    if (view.SelectedPlanetId > 0) panel.cmdPlanet->Press();
}

void frmChart::mouseMoveEvent(QMouseEvent*) { Form_MouseMove(); }

void frmChart::Form_MouseMove() {
    // A moved window gets no Form_Resize, so its margins are brought up to date here.
    if (DrawingOrigin() != marginsOrigin_) CalcMargins();
    if (autoScrollBusy_) return;
    const QPoint pos = CurrentChartPointer().CursorPos();
    inEdge_ = InEdgeZone(margins_, {pos.x(), pos.y()});
    if (!inEdge_ || CurrentChart().view.ChartAutoScroll != 1) {
        inEdge_ = false;
        return;
    }
    // This just starts the scrolling; AutoScrollTick does the moving. Until StopAutoScroll runs,
    // further mouse moves return above, and the step keeps the size that fitted the zoom at the
    // start.
    autoScrollBusy_ = true;
    autoScrollStep_ = AutoScrollStep(CurrentChart().view.Zoom);
}

// One step of the edge auto-scroll per timer tick while the pointer rests
// in an edge zone of this window.
void frmChart::AutoScrollTick() {
    if (!autoScrollBusy_) return;
    auto& chart = CurrentChart();
    if (chart.view.ChartAutoScroll != 1) return StopAutoScroll();
    chart.ChartTimerTick = 0;
    const auto& pointer = CurrentChartPointer();
    const QPoint pos = pointer.CursorPos();
    // The pointer may rest in the zone while another window, such as the panel, covers it there;
    // that ends the scrolling too.
    if (pointer.WindowAt(pos) != this) return StopAutoScroll();
    const auto step = EdgeScrollStep(margins_, {pos.x(), pos.y()}, ChartCentreX(), ChartCentreY(), autoScrollStep_);
    // A step that moves nothing ends the scrolling, and a later mouse move in the edge zone can
    // start it again.
    if (!step.moved) return StopAutoScroll();
    ChartCentreX() = step.centreX;
    ChartCentreY() = step.centreY;
    BlueMap();
    BlueX(1);
}

void frmChart::StopAutoScroll() {
    inEdge_ = false;
    autoScrollBusy_ = false;
}

}  // namespace vk
