// The star chart's control panel.
#include "chart/ui/frmChartPan.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QWindow>
#include <cctype>
#include <algorithm>
#include <utility>

#include "chart/chart_jumps.h"
#include "chart/chart_select.h"
#include "chart/ui/chart_ops.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmPlotMineral.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/main_loop_queue.h"
#include "platform/text_entry.h"
#include "platform/operations.h"
#include "shell/shell_state.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "tools/ui/tool_ops.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

namespace {

// Put into Dialog.PickedId while the stored switches are applied. chkOntop_Click returns at once
// when it finds this value, so restoring the box does not change the window flags by itself.
constexpr std::int16_t kOntopLoading = -222;
// Stands in Dialog.PickedId while the chart is being shown. cmdResize_Click asks for no redraw as
// long as it finds it there.
constexpr std::int16_t kChartShowing = 777;
// Stored the other way round from the switches in kSwitches: the bit is set when "On Top" is not
// ticked.
constexpr std::int16_t kNotOnTopBit = 128;

// Ties a check box, named through a pointer to member, to its bit in the stored ChartPanelSwitches
// word.
struct SwitchBox {
    platform::CheckBox* frmChartPan::*box;
    std::int16_t bit;
};

// Read by both ApplyStoredSwitches and Form_Unload, so a switch added here is saved and restored
// with the same bit. chkOntop stays out because its bit is inverted, and chkRMC because it has a
// preference of its own.
const SwitchBox kSwitches[] = {
    {&frmChartPan::chkWayPoint, kChkWayPoint}, {&frmChartPan::chkMine, kChkMine}, {&frmChartPan::chkION, kChkION},
    {&frmChartPan::chkBoom, kChkBoom},         {&frmChartPan::chkGrid, kChkGrid}, {&frmChartPan::chkHYP, kChkHYP},
    {&frmChartPan::chkAutoScroll, kChkAutoScroll},
};

QString Q(const std::string& text) { return platform::FromAnsi(text); }

void PanelPumpPending() { platform::RunPendingEvents(); }

// How often the panel asks again for room a window manager left it short of.
constexpr int kGrowRetries = 4;

void FocusWindow(QWidget& window) {
    window.activateWindow();
    window.raise();
}

// The first text of each pair is an object name that Form_Load looks up with findChild, so it must
// match the name given in BuildLayout. A name that finds no control is passed over without any
// message.
const std::pair<const char*, const char*> kHelpTexts[] = {
    {"cmdSurvey", "Planetary mineral survey"},
    {"cmdSBase", "Go to starbase at this location"},
    {"cmdFact", "Build factories, mines and defense"},
    {"cmdHYP", "Draw 350 LY hyper circle around current object"},
    {"cmdShip", "Go to starship at this location that you own"},
    {"cmdHYPCLEAR", "Clear all hyper circles"},
    {"cmdScan", "Visual ship scan"},
    {"cmdColor", "Mark planet with a color"},
    {"cmdUp", "Next ship at this point"},
    {"cmdCenter", "Center map on current object"},
    {"chkWayPoint", "Show waypoints of all ships"},
    {"chkMine", "Show mine fields"},
    {"chkION", "Show ion storms"},
    {"chkBoom", "Show ship explosions"},
    {"chkGrid", "Show grid lines"},
    {"chkHYP", "Show hyper jump lines for ships with a friendly code of HYP"},
    {"cmdFind", "Find object"},
    {"cmdNorm", "Adjust panel size to default size"},
    {"chkOntop", "Control panel is always on top of starchart"},
    {"chkRMC", "Right mouse click centers map"},
    {"chkAutoScroll", "Toggle between auto scroll and scroll bars"},
};

// Gives DescribeSelection its way to the program's records, so the description code needs no
// access of its own. The ship id is used directly as an index, so callers must pass one that lies
// within the ship table.
DescribeSources ProgramDescribeSources() {
    DescribeSources s;
    s.ownShip = [](std::int32_t id) -> std::optional<ShipRecord> {
        // An index of 0 or less means there is no record for this ship, and the answer is empty.
        // Otherwise the record passes through the shared WorkShip2, and the caller gets a copy
        // that later reads cannot change.
        const auto index = CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex;
        if (index <= 0) return std::nullopt;
        ReadShip2(index);
        return CurrentRecords().WorkShip2;
    };
    s.hullName = [](std::int32_t hull) { return HullSpecOf(CurrentSpecTables(), hull).Name; };
    s.hasNote = [](int kind, std::int32_t id) {
        std::int16_t flag = 0;
        HasNote(static_cast<std::int16_t>(kind), id, flag);
        return flag != 0;
    };
    return s;
}

}  // namespace

frmChartPan::frmChartPan() : FormClass(QStringLiteral("frmChartPan")) {
    KeyPreview = true;
    CloseWaitsForHandlers = true;  // its chart goes with it
    SetCaption(QStringLiteral("Star Chart Control Panel"));
    // The layout comes before Connect, which needs the control pointers. The starting ticks and
    // the zoom text are also set in this step, while no handler is attached yet that could react
    // to them.
    BuildLayout();
    Connect();
    // One look 250 ms after GrowToFit has asked for more room. The timer can still fire after the
    // panel was hidden or has begun to close, so both are tested before anything is resized.
    growCheck_.setSingleShot(true);
    growCheck_.setInterval(250);
    connect(&growCheck_, &QTimer::timeout, this, [this] {
        if (!closing_ && isVisible()) GrowToFit();
    });
}

// Builds two stacked parts: VSElastic1 with the switches, buttons and object lines, and VSE2 with
// the zoom box and the distance. They are separate panels so that VSE2 can be hidden as a whole
// for the reduced panel.
void frmChartPan::BuildLayout() {
    using namespace platform;
    auto* outer = new QGridLayout(this);
    // The panel keeps the size it is given; its text scales to it instead.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(1);
    VSElastic1 = new Panel(this, QStringLiteral("VSElastic1"));
    VSE2 = new Panel(this, QStringLiteral("VSE2"));
    outer->addWidget(VSElastic1, 0, 0);
    outer->addWidget(VSE2, 1, 0);
    auto* grid = new QGridLayout(VSElastic1);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    VSE1 = new Panel(VSElastic1, QStringLiteral("VSE1"));
    auto* inner = new QGridLayout(VSE1);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setVerticalSpacing(1);
    grid->addWidget(VSE1, 0, 0, 1, 5);

    // Fills the member passed by reference, so every call both creates the control and sets the
    // pointer that the rest of the class uses.
    const auto check = [&](CheckBox*& box, const char* name, const char* caption, int row, int col) {
        box = new CheckBox(VSE1, name, caption);
        inner->addWidget(box, row, col);
    };
    check(chkWayPoint, "chkWayPoint", "&Waypoints", 0, 0);
    check(chkMine, "chkMine", "MineFi&elds", 0, 1);
    check(chkION, "chkION", "&Ion Storms", 0, 2);
    check(chkBoom, "chkBoom", "E&xplosions", 1, 0);
    check(chkGrid, "chkGrid", "G&rid", 1, 1);
    check(chkHYP, "chkHYP", "HYP &Lines", 1, 2);
    check(chkRMC, "chkRMC", "RMC", 2, 0);
    check(chkAutoScroll, "chkAutoScroll", "A&uto S", 2, 1);
    check(chkOntop, "chkOntop", "&On Top", 2, 2);
    chkMine->SetValue(1);
    chkOntop->SetValue(1);

    // Five buttons to a row; the jump buttons' rows close up while no object shows them.
    const auto button = [&](CommandButton*& b, const char* name, const char* caption, int row, int col) {
        b = new CommandButton(VSElastic1, name, caption);
        grid->addWidget(b, row, col);
    };
    button(cmdCenter, "cmdCenter", "&Center", 1, 0);
    button(cmdScan, "cmdScan", "&Visual", 1, 1);
    button(cmdHYP, "cmdHYP", "HYP", 1, 2);
    button(cmdHYPCLEAR, "cmdHYPCLEAR", "Clear", 1, 3);
    button(cmdFind, "cmdFind", "Find", 1, 4);
    button(cmdPlotMinerals, "cmdPlotMinerals", "Plo&t Data", 2, 0);
    button(cmdExtra, "cmdExtra", "Options", 2, 1);
    button(cmdNorm, "cmdNorm", "Norm", 2, 2);
    button(cmdClose, "cmdClose", "Close", 2, 3);
    button(cmdUp, "cmdUp", "Next", 2, 4);
    button(cmdPlanet, "cmdPlanet", "Planet", 3, 0);
    button(cmdSBase, "cmdSBase", "Base", 3, 1);
    button(cmdShip, "cmdShip", "Ship", 3, 2);
    button(cmdSurvey, "cmdSurvey", "Survey", 3, 3);
    button(cmdFact, "cmdFact", "Build", 3, 4);
    button(cmdNotes, "cmdNotes", "Notes", 4, 0);
    button(cmdColor, "cmdColor", "Color", 4, 1);
    // Set here, this tip wins over the one in kHelpTexts, because Form_Load fills in only empty
    // tips. The table's text still goes into the control's Tag.
    cmdHYPCLEAR->setToolTip(QStringLiteral("Remove hyper drive circle."));
    // Buttons pressed only by code.
    cmdSetColor = new CommandButton(this, QStringLiteral("cmdSetColor"), QStringLiteral("Set"));
    cmdFindRefresh = new CommandButton(this, QStringLiteral("cmdFindRefresh"));
    cmdResize = new CommandButton(this, QStringLiteral("cmdResize"));
    cmdStats = new CommandButton(this, QStringLiteral("cmdStats"));
    // They are in no layout, yet Connect wires them like the visible buttons. Other methods and
    // the chart operations start their work with Press.
    for (auto* hidden : {cmdSetColor, cmdFindRefresh, cmdResize, cmdStats}) hidden->hide();

    // The object lines in two columns: name, class, hull and mass on the
    // left; id, position, speed and race on the right.
    const auto label = [&](Label*& l, const char* name, int row, int col, int span) {
        l = new Label(VSElastic1, name);
        grid->addWidget(l, row, col, 1, span);
    };
    label(lblOBJ, "lblOBJ", 5, 0, 3);
    label(lblID, "lblID", 5, 3, 2);
    label(lblClass, "lblClass", 6, 0, 3);
    label(lblXY, "lblXY", 6, 3, 2);
    label(lblInfo1, "lblInfo1", 7, 0, 3);
    label(lblSpeed, "lblSpeed", 7, 3, 2);
    label(lblInfo2, "lblInfo2", 8, 0, 3);
    label(lblInfo3, "lblInfo3", 8, 3, 2);
    label(lblPlot, "lblPlot", 9, 0, 5);
    grid->setRowStretch(10, 1);  // spare height below the lines, not between the controls
    ledNOTE = new Shape(VSElastic1, QStringLiteral("ledNOTE"), Shape::Kind::Circle);
    ledNOTE->SetFillStyle(FillStyle::Solid);
    ledNOTE->SetFillColor(platform::ConsoleColor(14));
    ledNOTE->setFixedSize(12, 12);
    ledNOTE->hide();
    grid->addWidget(ledNOTE, 4, 2, Qt::AlignCenter);

    auto* lower = new QGridLayout(VSE2);
    lower->setContentsMargins(2, 2, 2, 2);
    lblZoomFactor = new Label(VSE2, QStringLiteral("lblZoomFactor"), QStringLiteral("Zoom"));
    cbZoom = new ComboBox(VSE2, QStringLiteral("cbZoom"), ComboEntry::Typed);
    for (auto zoom : kChartZooms) cbZoom->AddItem(QString::fromStdString(ZoomText(zoom)));
    cbZoom->SetText(QStringLiteral("1.00"));
    MarkNumberBox(*cbZoom);
    Label2 = new Label(VSE2, QStringLiteral("Label2"), QStringLiteral("N - M"));
    lblDist = new Label(VSE2, QStringLiteral("lblDist"));
    lower->addWidget(lblZoomFactor, 0, 0);
    lower->addWidget(cbZoom, 0, 1);
    lower->addWidget(Label2, 0, 2);
    lower->addWidget(lblDist, 0, 3);
    // Nothing is described yet, so the buttons that depend on an object start hidden.
    // ShowDescription decides about them from then on.
    for (auto* jump : {cmdPlanet, cmdSBase, cmdShip, cmdSurvey, cmdFact, cmdNotes, cmdUp, cmdColor}) jump->hide();
}

void frmChartPan::Connect() {
    using platform::CheckBox;
    using platform::CommandButton;
    // Typed text and a pick from the list both lead to the same handler, which reads the text of
    // the box and not a list index.
    connect(cbZoom, &platform::ComboBox::Change, this, &frmChartPan::cbZoom_Change);
    connect(cbZoom, &platform::ComboBox::Click, this, &frmChartPan::cbZoom_Change);
    // chkMine is missing from this group because its handler must assign the minefield codes
    // before it asks for a redraw.
    for (auto* box : {chkWayPoint, chkION, chkBoom, chkGrid, chkHYP})
        connect(box, &CheckBox::Click, this, &frmChartPan::chkLayer_Click);
    connect(chkMine, &CheckBox::Click, this, &frmChartPan::chkMine_Click);
    connect(chkAutoScroll, &CheckBox::Click, this, &frmChartPan::chkAutoScroll_Click);
    connect(chkOntop, &CheckBox::Click, this, &frmChartPan::chkOntop_Click);
    connect(chkRMC, &CheckBox::Click, this, &frmChartPan::chkRMC_Click);
    // All the handlers share one signature without arguments, so one table can connect them.
    // cmdNotes goes straight to OpenChartObjectNotes, which the apostrophe key calls as well.
    const std::pair<CommandButton*, void (frmChartPan::*)()> buttons[] = {
        {cmdCenter, &frmChartPan::cmdCenter_Click},     {cmdUp, &frmChartPan::cmdUp_Click},
        {cmdHYP, &frmChartPan::cmdHYP_Click},           {cmdHYPCLEAR, &frmChartPan::cmdHYPCLEAR_Click},
        {cmdColor, &frmChartPan::cmdColor_Click},       {cmdSetColor, &frmChartPan::cmdSetColor_Click},
        {cmdFind, &frmChartPan::cmdFind_Click},         {cmdFindRefresh, &frmChartPan::cmdFindRefresh_Click},
        {cmdPlotMinerals, &frmChartPan::cmdPlotMinerals_Click}, {cmdExtra, &frmChartPan::cmdExtra_Click},
        {cmdNorm, &frmChartPan::cmdNorm_Click},         {cmdResize, &frmChartPan::cmdResize_Click},
        {cmdClose, &frmChartPan::cmdClose_Click},       {cmdStats, &frmChartPan::cmdStats_Click},
        {cmdPlanet, &frmChartPan::cmdPlanet_Click},     {cmdSBase, &frmChartPan::cmdSBase_Click},
        {cmdFact, &frmChartPan::cmdFact_Click},         {cmdSurvey, &frmChartPan::cmdSurvey_Click},
        {cmdShip, &frmChartPan::cmdShip_Click},         {cmdScan, &frmChartPan::cmdScan_Click},
        {cmdNotes, &frmChartPan::OpenChartObjectNotes},
    };
    for (const auto& [b, handler] : buttons) connect(b, &QPushButton::clicked, this, handler);
}

// --- loading, activation, closing ----------------------------------------------

void frmChartPan::Form_Load() {
    // While PanelLoading is set, the zoom box and the layer switches change their values without
    // drawing. SkipResizeRedraw lasts longer: it is used up by the first cmdResize_Click that gets
    // past the latch.
    PanelLoading = true;
    SkipResizeRedraw = true;
    auto& prefs = CurrentPreferences();
    const WindowSlot& stored = prefs.WindowPlacement[kSlotChartPan];
    // A copy, not a reference: StorePlacement can rewrite the stored slot while events run further
    // down, and the height test there must still see the size that was loaded.
    const WindowSlot slot = SlotOnScreen(*this, stored, stored.Width > 50);
    if (State() == platform::WindowState::Normal) {
        Move(std::max(slot.Left, 0), std::max(slot.Top, 0));
        // A width of 50 or less counts as no stored size. The panel is then only moved and keeps
        // the size it has.
        if (slot.Width > 50) {
            // Compared before the size is set, since afterwards both sides would be equal. The
            // relayout is then asked for once, after both dimensions are in place.
            const bool differs = Height() != slot.Height || Width() != slot.Width;
            PanelSizing = true;
            SetHeight(slot.Height);
            SetWidth(slot.Width);
            PanelSizing = false;
            if (differs) cmdResize_Click();
        }
    }
    ApplyStoredSwitches();
    // Removes the kOntopLoading mark that ApplyStoredSwitches can leave behind. Without this,
    // chkOntop_Click would go on ignoring the player's clicks.
    Shell().Dialog.PickedId = 0;
    // Copied outright, because with no stored word the box is not set by ApplyStoredSwitches and
    // the view would not learn its state from there.
    CurrentChart().view.ChartAutoScroll = chkAutoScroll->Value() ? 1 : 0;
    chkRMC->SetValue(prefs.RightClickCentreOption != 0 ? 1 : 0);
    // A zoom of 0 means none has been chosen yet, so the box shows the default instead.
    const auto zoom = CurrentChart().view.Zoom;
    cbZoom->SetText(QString::fromStdString(ZoomText(zoom == 0 ? kDefaultChartZoom : zoom)));
    PanelLoading = false;
    Shell().Dialog.PickedId = kChartShowing;
    frmChart::Default().Show();
    // Repeated now that the chart has been shown. Without a loaded chart SetOnTop can only set the
    // stay-on-top hint; with one it can also make the chart the panel's owner.
    SetOnTop(chkOntop->Value() != 0);
    PanelPumpPending();
    Shell().Dialog.PickedId = 0;
    if (IsUnloaded()) return;  // closed while the events ran
    // Any value but 1 asks for the reduced panel without its lower part. cmdNorm_Click sets the
    // value to 1 when it restores the normal size.
    if (prefs.ChartPanelNormalSize != 1) {
        VSE2->hide();
        if (slot.Height < 20) SetHeight(Height() / 2);
        Show();
        PanelPumpPending();
        if (IsUnloaded()) return;
        // Hidden a second time because showing the panel can run Form_Activate, whose
        // cmdNorm_Click makes VSE2 visible again.
        VSE2->hide();
    } else {
        VSE2->show();
    }
    for (const auto& [name, text] : kHelpTexts) {
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(name))) {
            // A control with a hover tip of its own keeps it.
            if (control->toolTip().isEmpty()) control->setToolTip(QString::fromLatin1(text));
            if (auto* c = dynamic_cast<platform::Control*>(control)) c->Tag = QString::fromLatin1(text);
        }
    }
    SetCaption(QStringLiteral("Star Chart Control Panel"));
}

// The stored switches, when a word is stored; the panel stays above the
// program's other windows whenever "On Top" is ticked, also while nothing is
// stored yet (a race's first session, where the box starts ticked).
void frmChartPan::ApplyStoredSwitches() {
    const std::int16_t bits = CurrentPreferences().ChartPanelSwitches;
    // With 0 stored, the boxes keep the ticks BuildLayout gave them.
    if (bits > 0) {
        // A stored word holds every switch, so a clear bit unchecks its box.
        for (const auto& s : kSwitches) (this->*s.box)->SetValue((bits & s.bit) ? 1 : 0);
        // Set before the box is touched, so that its click handler does nothing and the flags
        // change just once, at the end of this method. A word of 128, for example, has the bit set
        // and so unticks "On Top". Form_Load clears the mark afterwards.
        Shell().Dialog.PickedId = kOntopLoading;
        chkOntop->SetValue((bits & kNotOnTopBit) == 0 ? 1 : 0);
    }
    SetOnTop(chkOntop->Value() != 0);
}

// The flag carries over from one activation to the next. With "On Top" ticked it is raised again
// here, so the next activation that still finds it at 1 asks for a redraw. With the box unticked
// this method clears it and does not raise it.
void frmChartPan::Form_Activate() {
    if (chkMine->Value()) AssignMinefieldCodes();
    auto& shell = Shell();
    if (shell.WindowActivatedFlag == 1) {
        shell.ChartRedrawPending = 1;
        shell.WindowActivatedFlag = 0;
    }
    if (chkOntop->Value()) shell.WindowActivatedFlag = 1;
    // Each activation brings the panel back to its normal size with the lower part visible,
    // whatever size it had before.
    cmdNorm_Click();
}

// The size is stored as well, and cmdResize_Click later compares the panel with it to tell whether
// it has shrunk.
void frmChartPan::Form_Deactivate() { StorePlacement(true); }

// Without withSize only the position is written, and the width and height stored earlier stay as
// they are.
void frmChartPan::StorePlacement(bool withSize) {
    auto& slot = CurrentPreferences().WindowPlacement[kSlotChartPan];
    slot.Left = Left();
    slot.Top = Top();
    if (!withSize) return;
    slot.Width = Width();
    slot.Height = Height();
}

// A size the panel asked for since its last normal size and since the last
// resize of another kind (the player's drag clears them at its first step).
bool frmChartPan::IsLateAnswer() const {
    return std::find(askedSizes_.begin(), askedSizes_.end(), size()) != askedSizes_.end();
}

// Sorts each resize into one of three kinds. One made under PanelSizing is the panel's own and is
// remembered in askedSizes_. One that matches a remembered size is a late answer and is undone.
// Anything else comes from outside, so it empties the list and has the text laid out again.
void frmChartPan::Form_Resize() {
    if (closing_) return;
    // The flag has to be set around each size change the panel makes itself; otherwise the change
    // would be taken for the player's and would clear the list of asked sizes.
    if (PanelSizing) {
        askedSizes_.push_back(size());
    } else if (IsLateAnswer()) {
        // Back to the size asked last, with the text laid out for it.
        const bool sizing = std::exchange(PanelSizing, true);
        if (size() != askedSizes_.back()) resize(askedSizes_.back());
        PanelSizing = sizing;
        // Leaves before the relayout and the least-size test, as the text already fits the size
        // just restored.
        return;
    } else {
        askedSizes_.clear();
    }
    if (!PanelSizing) cmdResize->Press();
    // If either dimension is too small, both are set. The 3780 by 4785 of cmdNorm_Click lies under
    // both limits and so ends as 4800 by 5250, and a panel 4000 high and 6000 wide gets the same
    // size.
    if (Height() < 4800 || Width() < 5250) {
        SetHeight(4800);
        SetWidth(5250);
    }
}

void frmChartPan::cmdNorm_Click() {
    // Sizes asked for earlier no longer count after a return to normal. If they stayed in the
    // list, a later resize to one of them would be undone as a late answer.
    askedSizes_.clear();
    SetState(platform::WindowState::Normal);
    // Keeps the two steps from each pressing cmdResize. The direct call below then lays out the
    // text once for the final size.
    PanelSizing = true;
    SetHeight(3780);
    SetWidth(4785);
    VSE2->show();
    PanelSizing = false;
    cmdResize_Click();
    PanelPumpPending();
    // The events just run may have closed the panel, and nothing of it may be touched after that.
    if (IsUnloaded()) return;
    SetCaption(QStringLiteral("Star Chart Control Panel"));
    CurrentPreferences().ChartPanelNormalSize = 1;
}

void frmChartPan::cmdResize_Click() {
    // The first call only sets the latch and returns, so the fonts stay untouched until the second
    // call.
    if (!resizeLatch_) {
        resizeLatch_ = true;
        return;
    }
    const auto& slot = CurrentPreferences().WindowPlacement[kSlotChartPan];
    // Measured against the size last stored, not the size before this resize. A panel grown beyond
    // the stored size therefore asks for no redraw of the chart.
    const bool shrank = Height() < slot.Height || Width() < slot.Width;
    // The factor comes from the inner size of the panel and the chosen percentage for this window.
    // A factor of 1.2 gives 9.9 points for the general text and 11.7 for the distance.
    const double factor = PanelScaleFactor(ScaleWidth(), ScaleHeight(), CurrentPreferences().WindowScalePercents[5]);
    for (auto* panel : {VSElastic1, VSE2})
        for (auto* w : panel->findChildren<QWidget*>()) platform::SetFontSize(*w, 8.25 * factor);
    // Must follow the loop, because lblDist is a child of VSE2 and has just been given the general
    // size.
    platform::SetFontSize(*lblDist, 9.75 * factor);
    // The order matters: the captions are measured in the new font, and GrowToFit in turn needs
    // the least widths that come out of that.
    FitButtonsToCaptions();
    GrowToFit();
    if (SkipResizeRedraw) {
        SkipResizeRedraw = false;
        return;
    }
    // Only raises the request and draws nothing here. It is left out while the chart is closed or
    // being shown and while the panel loads.
    if (ChartOpen() && Shell().Dialog.PickedId != kChartShowing && !PanelLoading && shrank) Shell().ChartRedrawPending = 1;
}

// Hides both windows without unloading them, so switches, zoom and selection live on for the next
// opening. Stopping the timer ends the timed work of the hidden chart.
void frmChartPan::cmdClose_Click() {
    MarkHidden(Screen::Chart);
    if (frmChart::IsLoaded()) {
        auto& chart = frmChart::Default();
        chart.Timer1->SetEnabled(false);
        chart.Hide();
    }
    Hide();
    // Only the position is stored, which leaves the remembered size as it was.
    StorePlacement(false);
}

void frmChartPan::Form_Unload(int&) {
    // A second entry returns here, so the switches are saved and the chart unloaded only once. The
    // same flag stops Form_Resize and the delayed room check during the closing.
    if (closing_) return;
    closing_ = true;
    MarkUnloaded(Screen::Chart);
    // Builds the word that ApplyStoredSwitches takes apart: one bit for each ticked box of
    // kSwitches, plus 128 if "On Top" is not ticked.
    std::int16_t bits = 0;
    for (const auto& s : kSwitches)
        if ((this->*s.box)->Value()) bits = static_cast<std::int16_t>(bits | s.bit);
    if (!chkOntop->Value()) bits = static_cast<std::int16_t>(bits | kNotOnTopBit);
    CurrentPreferences().ChartPanelSwitches = bits;
    StorePlacement(true);
    // Last, after the switches and the placement have been stored.
    frmChart::UnloadDefault();
}

// Reached when the mouse is released on the panel itself and no control has taken the event.
void frmChartPan::mouseReleaseEvent(QMouseEvent*) { Beep(); }

// --- keys ----------------------------------------------------------------------

bool frmChartPan::Form_KeyDown(int& keyCode, int) {
    // Home and Escape are used up here, which the result true reports. For any other key the
    // method changes nothing and answers false.
    if (keyCode == platform::vbKeyHome) {
        shell::BringRaceWindowsForward();
    } else if (keyCode == platform::vbKeyEscape) {
        cmdClose->Press();
    } else {
        return false;
    }
    return true;
}

void frmChartPan::PressIfVisible(platform::CommandButton* button) {
    // isVisibleTo asks whether the button itself is hidden within the panel, not whether the panel
    // is on the screen. A shortcut thus works exactly when ShowDescription offers its button.
    if (button->isVisibleTo(this)) button->Press();
}

void frmChartPan::Toggle(platform::CheckBox* box) { box->SetValue(box->Value() ? 0 : 1); }

bool frmChartPan::Form_KeyPress(int& keyAscii) {
    const int key = LowerCaseKey(keyAscii);
    // The measuring keys come first, so a key that ApplyMeasureKey accepts never reaches the
    // shortcuts below. Its result serves both as the sign that the key was used and as the number
    // of the sound.
    if (const int sound = ApplyMeasureKey(CurrentChart(), key, true)) {
        PlaySoundEffect(sound);
        if (frmChart::IsLoaded()) frmChart::Default().BlueMap();
        keyAscii = 0;
        return true;
    }
    switch (key) {
    case 'd': Shell().ChartRedrawPending = 1; break;
    case 'g': cmdClose->Press(); break;
    case 'y': PressIfVisible(cmdSurvey); break;
    case '\'': OpenChartObjectNotes(); break;
    case 's': PressIfVisible(cmdShip); break;
    case 'b': PressIfVisible(cmdSBase); break;
    case 'p': PressIfVisible(cmdPlanet); break;
    case 'h': cmdHYP->Press(); break;
    case 'j': PressIfVisible(cmdFact); break;
    case 'v': PressIfVisible(cmdScan); break;
    case 'c': cmdCenter->Press(); break;
    case 'w': Toggle(chkWayPoint); break;
    case 'e': Toggle(chkMine); break;
    case 'i': Toggle(chkION); break;
    case 'x': Toggle(chkBoom); break;
    case 'r': Toggle(chkGrid); break;
    case 'l': Toggle(chkHYP); break;
    case 't': cmdPlotMinerals->Press(); break;
    case 'o': Toggle(chkOntop); break;
    case 'u': Toggle(chkAutoScroll); break;
    case 'f':
    case '*': cmdFind->Press(); break;
    // Digits and the decimal point are not among the shortcuts, so they leave here unchanged and
    // can still be typed into the zoom box.
    default: return false;
    }
    // The code is cleared as well as reported as used, so a shortcut letter does not also end up
    // as typed text.
    keyAscii = 0;
    return true;
}

// --- switches and options --------------------------------------------------------

ChartLayers frmChartPan::Layers() const {
    // The values are matched to the fields of ChartLayers by position alone: grid, mines, ion
    // storms, explosions, waypoints, HYP lines. Reordering either side would silently swap layers.
    return {chkGrid->Value() != 0, chkMine->Value() != 0,     chkION->Value() != 0,
            chkBoom->Value() != 0, chkWayPoint->Value() != 0, chkHYP->Value() != 0};
}

bool frmChartPan::ChartOpen() const { return IsOpen(Screen::Chart); }

// Draws at once instead of waiting for the timer. The cursor overlay has to come after BlueMap,
// which redraws the whole picture. With no chart loaded there is nothing to do.
void frmChartPan::Redraw() {
    if (!frmChart::IsLoaded()) return;
    auto& chart = frmChart::Default();
    chart.BlueMap();
    chart.BlueX(1);
}

void frmChartPan::cbZoom_Change() {
    // The zoom is kept in quarters, so "0.25" is 1, "1.00" is 4 and "3.00" is 12. Only these exact
    // texts count: after "2" or a half-typed number the zoom stays what it was.
    static const std::pair<const char*, std::int32_t> zooms[] = {{"0.25", 1}, {"0.50", 2}, {"1.00", 4},
                                                                 {"2.00", 8}, {"3.00", 12}, {"4.00", 16}};
    const QString text = cbZoom->Text();
    for (const auto& [label, zoom] : zooms)
        if (text == QLatin1String(label)) CurrentChart().view.Zoom = zoom;
    if (frmChart::IsLoaded()) {
        // The arrow step of the scroll bars depends on the zoom and must change with it. A zoom
        // that is not yet set is replaced by the default for this calculation.
        const auto step = ArrowKeyStep(CurrentChart().view.Zoom > 0 ? CurrentChart().view.Zoom : kDefaultChartZoom);
        frmChart::Default().scrX->SetSmallChange(step);
        frmChart::Default().scrY->SetSmallChange(step);
    }
    if (!PanelLoading) Redraw();
}

void frmChartPan::chkLayer_Click() {
    // Asks for a redraw instead of making one, so several switches changed in quick succession can
    // share a single drawing.
    if (!PanelLoading) Shell().ChartRedrawPending = 1;
}

void frmChartPan::chkMine_Click() {
    AssignMinefieldCodes();
    Shell().ChartRedrawPending = 1;
}

void frmChartPan::chkAutoScroll_Click() {
    const bool on = chkAutoScroll->Value() != 0;
    // The view gets the new value even when no chart is loaded; the scroll bars and cmdPopPan can
    // only follow on a loaded one. They are hidden while auto scroll is on, as the edges of the
    // chart then do the scrolling.
    CurrentChart().view.ChartAutoScroll = on ? 1 : 0;
    if (!frmChart::IsLoaded()) return;
    auto& chart = frmChart::Default();
    chart.scrX->setVisible(!on);
    chart.scrY->setVisible(!on);
    chart.cmdPopPan->setVisible(!on);
}

void frmChartPan::chkOntop_Click() {
    if (Shell().Dialog.PickedId == kOntopLoading) return;
    SetOnTop(chkOntop->Value() != 0);
}

// "On Top": the panel stays above the program's other windows, and the chart
// owns it: the window manager keeps an owned window above its owner, so a
// click on the chart leaves the panel in front. The stored switches decide
// the box; a new race, with no switches stored yet, starts with the box
// checked and so owned as well. Both in one change of the flags, so the
// panel is hidden and shown once: a window manager still answering its
// first showing can lose a window shown again at once.
void frmChartPan::SetOnTop(bool above) {
    // The hint is removed first and put back only if wanted, so the method can be called
    // repeatedly with either value.
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (above) flags |= Qt::WindowStaysOnTopHint;
    // Without a chart there is no owner to tie the panel to, so only the hint changes. Form_Load
    // calls again once the chart is there.
    if (!frmChart::IsLoaded()) return ChangeWindowFlags(flags);
    // The window type is cleared under its mask before the new one goes in, since Qt's types are
    // not separate bits. Tool already contains the Window bit, so adding Window to it would leave
    // a tool window.
    auto& chart = frmChart::Default();
    // Only a tool window is tied to its owner on X; a plain one is free.
    flags = (flags & ~Qt::WindowType_Mask) | (above ? Qt::Tool : Qt::Window);
    ChangeWindowFlags(flags, [&] {
        winId();  // both windows need their native handles to be tied
        chart.winId();
        windowHandle()->setTransientParent(above ? chart.windowHandle() : nullptr);
    });
}

// A button is as narrow as its caption allows (the style's wider least
// button would not let five sit in a row of the panel).
void frmChartPan::FitButtonsToCaptions() {
    // Works with the font each button has at this moment, so it must run after every change of
    // text size.
    for (auto* button : VSElastic1->findChildren<platform::CommandButton*>()) {
        const QFontMetrics metrics(button->font());
        // The access mark is not drawn and so is not measured: "&Center" counts as "Center". If
        // that is 40 pixels wide, the least width becomes 56.
        button->setMinimumWidth(metrics.horizontalAdvance(platform::StripAccessMarks(button->text())) + 16);
    }
}

// Grows the panel where its controls need more room than it has at the
// chosen text size; the added size is not fed back into the text scale.
void frmChartPan::GrowToFit() {
    // The inner layouts first: a font just changed reaches their size hints
    // only once they are laid out again.
    for (auto* part : {VSE1, VSElastic1, VSE2}) {
        part->layout()->invalidate();
        part->layout()->activate();
    }
    layout()->invalidate();
    layout()->activate();
    // The larger of the two minimums in each direction, so the panel satisfies both.
    const QSize needed = layout()->totalMinimumSize().expandedTo(layout()->minimumSize());
    if (needed.width() <= width() && needed.height() <= height()) {
        // Once everything fits, the count starts over, and a later shortage again gets up to four
        // delayed looks.
        growRetries_ = 0;
        return;
    }
    // Marks the growth as the panel's own for Form_Resize. The earlier value is put back instead
    // of plain false, because the caller may be in the middle of sizing itself.
    const bool sizing = std::exchange(PanelSizing, true);
    // Only ever grows, each direction by itself: a panel of 300 by 320 that needs 340 by 310
    // becomes 340 by 320.
    resize(std::max(width(), needed.width()), std::max(height(), needed.height()));
    PanelSizing = sizing;
    // A window manager can answer the size requests of a quick relayout out
    // of step and leave the panel at an earlier size: look again once it has
    // answered, a few times at most (a screen too small never gives the room).
    if (growRetries_++ < kGrowRetries) growCheck_.start();
}

void frmChartPan::chkRMC_Click() {
    // Ticked is stored as -1, and Form_Load accepts any value other than 0 as ticked.
    CurrentPreferences().RightClickCentreOption = static_cast<std::int16_t>(chkRMC->Value() ? -1 : 0);
}

// --- selection moves -------------------------------------------------------------

void frmChartPan::cmdCenter_Click() {
    const auto scene = ProgramChartScene(Layers());
    // The new centre is worked out completely before either coordinate is written, so the
    // calculation does not see a half-moved chart.
    const auto centre = CentreForSelection(scene, CurrentChart().view);
    ChartCentreX() = centre.x;
    ChartCentreY() = centre.y;
    Redraw();
}

void frmChartPan::cmdUp_Click() {
    auto& view = CurrentChart().view;
    const auto next = NextShipAtCursor(ProgramChartScene(Layers()), view);
    // Nothing happens, not even the sound, when there is no further ship at the point or no cursor
    // has been set.
    if (next <= 0 || view.CursorX <= 0) return;
    PlaySoundEffect(14);
    // The old selection goes first; cleared after the next line, it would take the new ship with
    // it.
    view.ClearSelection();
    view.SelectedShipId = next;
    cmdStats->Press();
    // Only the overlay is drawn again, because the map under it is unchanged.
    if (frmChart::IsLoaded()) frmChart::Default().BlueX(1);
}

void frmChartPan::cmdHYP_Click() {
    auto& chart = CurrentChart();
    // The circles appear at once without a full redraw, and adding the point to the list keeps it
    // beyond this drawing. The list holds 16-bit coordinates, so the cursor must lie within that
    // range.
    if (frmChart::IsLoaded()) frmChart::Default().DrawHyperRings(chart.view.CursorX, chart.view.CursorY);
    chart.rings.Add(static_cast<std::int16_t>(chart.view.CursorX), static_cast<std::int16_t>(chart.view.CursorY));
}

void frmChartPan::cmdHYPCLEAR_Click() {
    CurrentChart().rings.Clear();
    // Emptying the list does not take away circles already painted, so the whole map is drawn
    // anew.
    if (frmChart::IsLoaded()) frmChart::Default().BlueMap();
}

void frmChartPan::cmdColor_Click() {
    shell::ShowColourPalette(shell::PaletteFor::ChartPanel);
}

void frmChartPan::cmdSetColor_Click() {
    // (The palette puts its colour into PickedId first.)
    const std::int32_t colour = Shell().Dialog.PickedId;
    const std::int32_t planet = CurrentChart().view.SelectedPlanetId;
    // Only the 16 console colours from 0 to 15 and a valid planet id get through. This also
    // protects the array index and the narrowing cast below from leftovers in PickedId.
    if (colour < 0 || colour > 15 || !IsPlanetId(planet)) return;
    CurrentRaceColors().PlanetColors[static_cast<std::size_t>(planet)] = static_cast<std::int16_t>(colour);
    if (!frmChart::IsLoaded()) return;
    frmChart::Default().BlueX(0);
    frmChart::Default().BlueX(1);
}

void frmChartPan::cmdFind_Click() {
    tools::ShowFinder();
}

void frmChartPan::cmdFindRefresh_Click() {
    const auto& dialog = Shell().Dialog;
    // DialogNumber holds the kind of object and PickedId its id, and both must be set before the
    // button is pressed. A redraw is requested only if the object was taken over, while the
    // description is refreshed in either case.
    if (TakeOverFoundObject(CurrentChart().view, ProgramChartScene(Layers()), dialog.DialogNumber, dialog.PickedId,
                            ChartCentreX(), ChartCentreY()))
        Shell().ChartRedrawPending = 1;
    cmdStats->Press();
}

void frmChartPan::cmdPlotMinerals_Click() {
    // The tick is taken off while the modal window is up, so the panel does not stay in front of
    // it. Afterwards the box gets its former value back, whether it was ticked or not.
    const int onTop = chkOntop->Value();
    chkOntop->SetValue(0);
    frmPlotMineral::Default().Show(platform::ShowMode::Modal);
    Redraw();
    frmPlotMineral::UnloadDefault();
    chkOntop->SetValue(onTop);
}

void frmChartPan::cmdExtra_Click() { shell::ShowMapOptions(); }

// --- description -----------------------------------------------------------------

void frmChartPan::cmdStats_Click() {
    ShowDescription(DescribeSelection(ProgramChartScene(Layers()), CurrentChart().view, ProgramDescribeSources()));
}

void frmChartPan::ShowAgain() {
    // Until something has been described there is nothing to bring up to date, and the lines stay
    // empty.
    if (described_) cmdStats_Click();
}

void frmChartPan::ShowDescription(const ObjectDescription& d) {
    description_ = d;
    described_ = true;
    const std::pair<platform::Label*, const std::string*> lines[] = {
        {lblXY, &d.lblXY},       {lblOBJ, &d.lblOBJ},     {lblClass, &d.lblClass}, {lblID, &d.lblID},
        {lblSpeed, &d.lblSpeed}, {lblInfo1, &d.lblInfo1}, {lblInfo2, &d.lblInfo2}, {lblInfo3, &d.lblInfo3},
    };
    for (const auto& [label, text] : lines) label->SetCaption(Q(*text));
    const std::pair<QWidget*, bool> shown[] = {
        {cmdPlanet, d.cmdPlanet}, {cmdShip, d.cmdShip}, {cmdSBase, d.cmdSBase},   {cmdFact, d.cmdFact},
        {cmdScan, d.cmdScan},     {cmdSurvey, d.cmdSurvey}, {cmdUp, d.cmdUp},     {cmdNotes, d.cmdNotes},
        {ledNOTE, d.ledNOTE},
    };
    for (const auto& [widget, visible] : shown) widget->setVisible(visible);
    // Three parts are optional: the colour button, and the caption and the tag of the scan button.
    // If one is absent, the control keeps what the previous object left there.
    if (d.cmdColor) cmdColor->setVisible(*d.cmdColor);
    if (d.scanCaption) cmdScan->SetCaption(Q(*d.scanCaption));
    if (d.scanTag) cmdScan->Tag = Q(*d.scanTag);
    // Buttons that have just appeared can open up a whole row, and longer texts need more width,
    // so the room is checked after each description.
    GrowToFit();
}

// --- jumps -----------------------------------------------------------------------

bool frmChartPan::PreparePlanetJump(bool anyOwner) {
    auto& view = CurrentChart().view;
    const auto scene = ProgramChartScene(Layers());
    // A planet under the cursor takes precedence over the selected one and becomes the selection.
    // If none is found, the existing selection is used.
    if (const auto found = PlanetAtCursor(scene, view, anyOwner); found > 0) view.SelectedPlanetId = found;
    const auto id = view.SelectedPlanetId;
    if (!IsPlanetId(id)) return false;
    const auto& planet = CurrentRaceTables().planets[static_cast<std::size_t>(id)];
    // With anyOwner a planet record is enough; without it the planet must also belong to the
    // current player. A planet of another race with record 12 therefore passes for the survey but
    // not for the planet, base or build buttons.
    const bool allowed = anyOwner ? planet.PlanetRecordIndex > 0
                                  : planet.Owner > 0 && planet.Owner == scene.currentPlayer && planet.PlanetRecordIndex > 0;
    if (!allowed) return false;
    return planets::MakePlanetCurrent(static_cast<std::int16_t>(id));
}

namespace {
void RefreshPlanetScreen() {
    planets::RefreshPlanetScreen();
    planets::DrawPlanetScanMap();
    planets::DescribePlanetPoint();
}

void RefreshBaseScreen() {
    starbases::RefreshBaseScreen();
    starbases::DrawBaseScanMap();
    starbases::DescribeBasePoint();
}

bool CurrentPlanetHasBase() {
    const auto id = CurrentRecords().CurrentPlanetId;
    // The id is tested first, so it is never used as an index unless it is valid. Callers must
    // have run PreparePlanetJump before, as this looks at the current planet and not at the
    // selected one.
    return IsPlanetId(id) && CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex > 0;
}
}  // namespace

void frmChartPan::cmdPlanet_Click() {
    if (!PreparePlanetJump(false)) return;
    platform::Form& planet = planets::LoadPlanetScreen();
    if (!IsOpen(Screen::Planet)) {  // one open has followed the switch
        MarkOpen(Screen::Planet);
        planet.Show();
        RefreshPlanetScreen();
        planets::SetPlanetScreenPlanet(CurrentRecords().CurrentPlanetId);
    }
    // The switch has brought an open starbase screen onto the planet (or
    // closed it with the build order window); one still open closes the
    // build order window too.
    if (IsOpen(Screen::Starbase)) starbases::CloseBuildOrderWindow();
    FocusWindow(planet);
}

void frmChartPan::cmdSBase_Click() {
    // Closed before the planet changes, and so also when the jump is then refused.
    starbases::CloseBuildOrderWindow();
    if (!PreparePlanetJump(false)) return;
    if (CurrentPlanetHasBase()) {
        // Has to be read before the screen is shown and marked open. Only a window that was
        // already open needs to be brought to the front.
        const bool wasOpen = IsOpen(Screen::Starbase);
        platform::Form& base = starbases::LoadBaseScreen();
        base.Show();
        if (wasOpen) FocusWindow(base);
        RefreshBaseScreen();
        MarkOpen(Screen::Starbase);
    }
}

void frmChartPan::cmdFact_Click() {
    if (!PreparePlanetJump(false)) return;  // the open planet and starbase screens follow
    // The structures belong to the planet that the other two screens may be showing, so whichever
    // of them is open is refreshed afterwards.
    planets::ShowStructures();
    if (IsOpen(Screen::Planet)) RefreshPlanetScreen();
    if (IsOpen(Screen::Starbase)) RefreshBaseScreen();
}

void frmChartPan::cmdSurvey_Click() {
    // The one jump that accepts planets of other owners, as long as there is a record for them.
    if (!PreparePlanetJump(true)) return;
    if (IsOpen(Screen::Planet)) {
        HideScreenWindow(Screen::Planet);
        MarkHidden(Screen::Planet);
    }
    planets::ShowSurvey();
}

void frmChartPan::cmdShip_Click() {
    auto& view = CurrentChart().view;
    const auto scene = ProgramChartScene(Layers());
    const auto& ships = CurrentRaceTables().ships;
    // The id is checked before it is used as an index. The owner must be above 0, so an empty
    // entry never counts as the player's.
    const auto ownShip = [&](std::int32_t id) {
        return IsShipId(id) && ships[static_cast<std::size_t>(id)].Owner > 0 &&
               ships[static_cast<std::size_t>(id)].Owner == scene.currentPlayer;
    };
    const auto found = OwnShipAtCursor(scene, view);
    // The reverse of the planet jump: an own ship already selected is kept, and the one under the
    // cursor is used only when the selection is not the player's. This way a ship chosen with Next
    // from a group stays chosen.
    if (!ownShip(view.SelectedShipId) && found > 0) view.SelectedShipId = found;
    if (!ownShip(view.SelectedShipId)) return;
    platform::Form& ship = ships::LoadShipScreen();
    if (!IsOpen(Screen::Ship)) {
        MarkOpen(Screen::Ship);
        ship.Show();
    }
    const auto id = static_cast<std::int16_t>(view.SelectedShipId);
    if (!ships::MakeShipCurrent(id)) return;
    if (IsOpen(Screen::Waypoint)) {
        // Clears whatever an earlier dialog left in the shared field before the waypoint is
        // selected.
        Shell().Dialog.PickedId = 0;
        ships::SelectMainWaypoint();
    }
    ship.Show();
}

// A scan window not yet open is placed beside the panel: below the middle
// of the screen when the panel stands in its upper half, else at the top.
void frmChartPan::cmdScan_Click() {
    const auto& view = CurrentChart().view;
    if (view.SelectedShipId > 0) {
        // Remembered beforehand, because after the call the window would count as open. A window
        // the player already had open is left where it is.
        const bool wasOpen = IsOpen(Screen::VisualScan);
        ships::ShowVisualScan(static_cast<std::int16_t>(view.SelectedShipId));
        platform::Form* scan = LoadedScreenWindow(Screen::VisualScan);
        if (!wasOpen && scan) {
            // On a screen 16200 units high the middle is 8100: a panel with its top at 3000 sends
            // the scan window to 8100, one at 9000 sends it to 0. The left edges line up.
            const int half = ScreenSizeTwips().height / 2;
            scan->Move(Left(), Top() < half ? half : 0);
        }
    }
    // Checked independently of the ship, so one press can open both the visual scan and the
    // mineral detection. The latter appears only for a planet of the player's own race.
    const auto planet = view.SelectedPlanetId;
    if (IsPlanetId(planet)) {
        const auto owner = CurrentRaceTables().planets[static_cast<std::size_t>(planet)].Owner;
        if (owner > 0 && owner == CurrentSession().race) planets::ShowMineralDetection(static_cast<std::int16_t>(planet));
    }
    PanelPumpPending();
    PlaySoundEffect(14);
}

// The notes of the selected planet and of the selected ship: both open when
// both are selected.
void frmChartPan::OpenChartObjectNotes() {
    const auto& view = CurrentChart().view;
    // Both ids are copied before the first window opens, so a selection changed by its events does
    // not affect which ship's notes follow.
    const auto planet = view.SelectedPlanetId;
    const auto ship = view.SelectedShipId;
    if (IsPlanetId(planet)) messages::ShowNoteWindow(static_cast<std::int16_t>(planet));
    if (IsUnloaded()) return;  // the note window's events may have closed the panel
    if (IsShipId(ship)) messages::ShowShipNoteWindow(static_cast<std::int16_t>(ship));
}

// --- operations of the chart -----------------------------------------------------

namespace chart {

void ShowStarChart() {
    VK_OVERRIDABLE(ShowStarChart);
    PlaySoundEffect(4);
    DoEvents();
    if (IsOpen(Screen::Chart)) {
        frmChart::Default().Show();
        frmChartPan& panel = frmChartPan::Default();
        panel.Show();
        panel.activateWindow();
    } else {
        // Marked open first, since cmdResize_Click asks for redraws only while the chart counts as
        // open.
        MarkOpen(Screen::Chart);
        // The chart first: the panel it owns maps over a shown owner, so the
        // window manager keeps it above also when the chart opens again.
        frmChartPan& panel = frmChartPan::Default();
        frmChart::Default().Show();
        panel.Show();
        panel.ShowAgain();  // orders given while it was hidden
    }
    Shell().ChartRedrawPending = 1;
}

void FindOnChart(std::int16_t kind, std::int32_t id) {
    VK_OVERRIDABLE(FindOnChart, kind, id);
    auto& dialog = Shell().Dialog;
    if (!IsOpen(Screen::Chart)) {
        MarkOpen(Screen::Chart);
        // Keeps resizes during the opening from asking for a redraw.
        dialog.PickedId = kChartShowing;
        frmChart::Default().Show();
        frmChartPan& panel = frmChartPan::Default();
        panel.Show();
        PanelPumpPending();
        if (panel.IsUnloaded()) return;  // closed while the events ran
    }
    // Written only after the opening, because showing the panel uses PickedId for its own marks
    // and resets it to 0. An id stored earlier would be lost.
    dialog.PickedId = static_cast<std::int16_t>(id);
    dialog.DialogNumber = kind;
    frmChartPan::Default().cmdFindRefresh->Press();
}

bool ChartShowsWaypoints() {
    VK_OVERRIDABLE(ChartShowsWaypoints);
    // Answers false while the panel is not loaded, whatever the stored switches say.
    return frmChartPan::IsLoaded() && frmChartPan::Default().chkWayPoint->Value() == 1;
}

void BlueMap() {
    VK_OVERRIDABLE(BlueMap);
    if (IsOpen(Screen::Chart) && frmChart::IsLoaded()) frmChart::Default().BlueMap();
}

// The colour goes in PickedId to the panel's cmdSetColor.
void SetPlanetColour(std::int16_t colour) {
    VK_OVERRIDABLE(SetPlanetColour, colour);
    // The colour itself is not checked here; cmdSetColor_Click ignores one outside 0 to 15.
    if (!frmChartPan::IsLoaded()) return;
    Shell().Dialog.PickedId = colour;
    frmChartPan::Default().cmdSetColor->Press();
}

void RelayoutChartPanel() {
    VK_OVERRIDABLE(RelayoutChartPanel);
    // Goes through the same handler as a resize by the player, so a changed text percentage
    // reaches the fonts, the button widths and the panel size in the right order.
    if (IsOpen(Screen::Chart) && frmChartPan::IsLoaded()) frmChartPan::Default().cmdResize->Press();
}

void BringChartForward() {
    VK_OVERRIDABLE(BringChartForward);
    if (!IsOpen(Screen::Chart) || !frmChart::IsLoaded()) return;
    platform::Form* panel = frmChartPan::IsLoaded() ? &frmChartPan::Default() : nullptr;
    // The chart comes first and the panel second, so the panel ends up in front and active. A
    // missing or hidden window is skipped and not shown.
    for (platform::Form* window : {static_cast<platform::Form*>(&frmChart::Default()), panel}) {
        if (!window || !window->isVisible()) continue;
        window->raise();
        window->activateWindow();
    }
}

// A constant at namespace level, so the operations are registered during program start, before a
// panel exists. An operation added above with VK_OVERRIDABLE belongs in this list too.
const operations::Registration kFrmChartPanOperations{
    VK_OPERATION(ShowStarChart),      VK_OPERATION(FindOnChart),     VK_OPERATION(ChartShowsWaypoints),
    VK_OPERATION(BlueMap),            VK_OPERATION(SetPlanetColour), VK_OPERATION(RelayoutChartPanel),
    VK_OPERATION(BringChartForward),
};

}  // namespace chart

}  // namespace vk
