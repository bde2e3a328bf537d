/*
 * Builds and runs the window a player works from once a race is loaded: its buttons open the other
 * screens, and its board lists the races' scores. The constructor creates the controls at fixed
 * design positions and opens the link; Form_Load then places the window and fills the board. A
 * size change travels from Form_Resize through the hidden cmdResize button to LayOut, while
 * showEvent calls LayOut directly. Both paths share resizeGuard_, laidOutPercent_ and
 * laidOutSize_, which prevent repeated layouts. Form_Unload ends the race by closing the link, the
 * timer, the race's windows and its files. Two shell functions at the end let other code bring the
 * window forward and start its picture timer.
 */
#include "shell/ui/frmRace.h"

#include <QPointer>
#include <array>

#include "chart/ui/chart_ops.h"
#include "combat/ui/combat_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/picture_loaders.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/button_pictures.h"
#include "platform/operations.h"
#include "platform/fit.h"
#include "platform/main_loop_queue.h"
#include "platform/units.h"
#include "shell/startup.h"
#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "store/notify.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/hub_keys.h"
#include "shell/ui/pasted_command_view.h"
#include "shell/ui/race_actions.h"
#include "shell/ui/race_link.h"
#include "shell/ui/scale_controls.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "tools/ui/tool_ops.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

using platform::Button3D;
using platform::CommandButton;
using platform::Label;

namespace {

// The client area the layout is drawn for, in pixels, and cmdNorm's outer size in twips.
constexpr int kDesignWidth = 718;
constexpr int kDesignHeight = 561;
// At 15 twips a pixel this is 726 by 588 pixels, which leaves 8 and 27 pixels beyond the 718 by
// 561 client area for the frame and caption.
constexpr int kNormalWidthTwips = 10890;
constexpr int kNormalHeightTwips = 8820;
constexpr double kBoardFontPoints = 8.25;

QString Number(std::int64_t value) { return QString::number(value); }

Label* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QString& caption = {},
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new Label(parent, QString::fromLatin1(name), caption);
    label->setGeometry(place);
    label->setAlignment(align);
    return label;
}

CommandButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* button = new CommandButton(parent, QString::fromLatin1(name), caption);
    button->setGeometry(place);
    return button;
}

Button3D* MakePictureButton(QWidget* parent, const char* name, platform::ButtonPicture picture, const QString& tip,
                            const QRect& place) {
    auto* button = new Button3D(parent, QString::fromLatin1(name));
    platform::ShowPicture(*button, picture, tip);
    button->setGeometry(place);
    return button;
}

// Button grid: three columns of 226 pixels.
QRect GridCell(int row, int column) { return {12 + column * 234, 142 + row * 34, 226, 30}; }

// Score board columns: name, score, planets, bases, war ships, freighters.
constexpr std::array<int, 6> kColumnLeft{12, 170, 280, 390, 500, 610};
// Each column must end before the next one begins: 12 + 150 = 162 is left of 170, and the last
// ends at 610 + 96 = 706, keeping the same 12 pixel margin on the right as on the left.
constexpr std::array<int, 6> kColumnWidth{150, 100, 100, 100, 100, 96};
QRect BoardCell(int column, int top) { return {kColumnLeft[column], top, kColumnWidth[column], 14}; }
// Row 1 is at 356 and row 11 at 496. BuildControls also asks for the row after the last race, to
// place the totals line.
int BoardRowTop(int row) { return 356 + 14 * (row - 1); }  // rows 1..11

}  // namespace

QString RaceWindowCaption() {
    return QString::fromStdString(VersionText());
}

frmRace::frmRace() : FormClass("frmRace") {
    // The form sees keys before the focused control does, which Form_KeyDown and Form_KeyPress
    // depend on.
    KeyPreview = true;
    CloseWaitsForHandlers = true;  // it takes the race's windows and files with it
    // The controls must exist before the link does, because a received line is written into
    // txtLINK.
    BuildControls();
    link_ = std::make_unique<RaceLink>([this](const QByteArray& line) {
        // Runs from the main loop (the link goes with this window); a line
        // that comes after the window was unloaded is dropped.
        if (!IsUnloaded()) txtLINK->SetText(platform::FromAnsi(line.toStdString()));
    });
    link_->Listen(RaceLink::DefaultPath());
}

// Defined here, where race_link.h is included, so that link_ destroys a complete RaceLink.
frmRace::~frmRace() = default;

// Returns an empty string once Form_Unload has released the link.
QString frmRace::LinkServerPath() const { return link_ ? link_->Path() : QString(); }

// Positions are design pixels; ScaleControls later stretches what lies in VSElastic1 to the real
// window. The signals are connected last, so nothing set up here can run a handler.
void frmRace::BuildControls() {
    resize(kDesignWidth, kDesignHeight);
    VSElastic1 = new platform::Panel(this, "VSElastic1");
    VSElastic1->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    VSElastic2 = new platform::Panel(VSElastic1, "VSElastic2");
    VSElastic2->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    QWidget* p = VSElastic2;

    // Element 0 is the bold 12 point title across the top. Elements 1 to kMaxRace, added further
    // down, are the name column of the score board.
    lblName.Add(0, MakeLabel(p, "lblName", {12, 6, 694, 26}));
    QFont nameFont = lblName(0).font();
    nameFont.setPointSizeF(12);
    nameFont.setBold(true);
    lblName(0).setFont(nameFont);
    imgLeader = new platform::Image(p, "imgLeader");
    imgLeader->setGeometry(12, 36, 100, 100);
    imgLeader->SetStretch(true);
    imgSim = new platform::Image(p, "imgSim");
    imgSim->setGeometry(124, 36, 100, 100);
    imgSim->SetStretch(true);
    lblMess = MakeLabel(p, "lblMess", {246, 40, 460, 28});
    lblVCR = MakeLabel(p, "lblVCR", {246, 74, 460, 28});
    lblMess->setVisible(false);
    lblVCR->setVisible(false);

    cmdShip = MakeButton(p, "cmdShip", "&Starships", GridCell(0, 0));
    cmdPlanet = MakeButton(p, "cmdPlanet", "&Planets", GridCell(0, 1));
    cmdBase = MakeButton(p, "cmdBase", "Star&bases", GridCell(0, 2));
    cmdChart = MakeButton(p, "cmdChart", "Star &Charts", GridCell(1, 0));
    cmdFind = MakeButton(p, "cmdFind", "&Find Object", GridCell(1, 1));
    cmdAuto = MakeButton(p, "cmdAuto", "Au&to", GridCell(1, 2));
    cmdRead = MakeButton(p, "cmdRead", "&Read Messages", GridCell(2, 0));
    cmdWrite = MakeButton(p, "cmdWrite", "&Write Message", GridCell(2, 1));
    cmdVCR = MakeButton(p, "cmdVCR", "&VCR", GridCell(2, 2));
    cmdOptions = MakeButton(p, "cmdOptions", "Opt&ions", GridCell(3, 0));
    cmdPassword = MakeButton(p, "cmdPassword", "PASSWOR&D", GridCell(3, 1));
    cmdHelp = MakeButton(p, "cmdHelp", "&Help", GridCell(3, 2));
    cmdRivlet = MakeButton(p, "cmdRivlet", "Rivlet", {12, 278, 110, 30});
    cmdTALLYX = MakeButton(p, "cmdTALLYX", "Tallyx", {128, 278, 110, 30});
    cmdRAW = MakeButton(p, "cmdRAW", "ZEV!", {244, 278, 110, 30});
    // Hidden until Form_Load finds the matching program in the program folder.
    for (Button3D* tool : {cmdRivlet, cmdTALLYX, cmdRAW}) tool->setVisible(false);
    cmdBack = MakePictureButton(p, "cmdBack", platform::ButtonPicture::Back, "Back to the race list", {480, 278, 70, 30});
    cmdNorm = MakePictureButton(p, "cmdNorm", platform::ButtonPicture::NormalSize, "Normal size", {558, 278, 70, 30});
    cmdFlip = MakePictureButton(p, "cmdFlip", platform::ButtonPicture::Down, "Tool bar", {636, 278, 70, 30});
    // Serves only as a relay: Form_Resize presses it, and its click handler decides whether to lay
    // the window out.
    cmdResize = new CommandButton(this, "cmdResize", "Resize");
    cmdResize->setVisible(false);

    // This heading also marks where the board starts: BoardLabels takes every label that lies
    // lower than it, so a label placed below it becomes part of the board.
    lblScores.Add(14, MakeLabel(p, "lblScores", {12, 310, 300, 30}, "Scores"));
    Label58 = MakeLabel(p, "Label58", BoardCell(1, 341), "Score");
    Label59 = MakeLabel(p, "Label59", BoardCell(2, 341), "Planets");
    Label60 = MakeLabel(p, "Label60", BoardCell(3, 341), "Bases");
    Label61 = MakeLabel(p, "Label61", BoardCell(4, 341), "War Ships");
    Label62 = MakeLabel(p, "Label62", BoardCell(5, 341), "Freighters");
    for (int row = 1; row <= kMaxRace; ++row) {
        const int top = BoardRowTop(row);
        lblName.Add(row, MakeLabel(p, "lblName", BoardCell(0, top)));
        lblScore.Add(row, MakeLabel(p, "lblScore", BoardCell(1, top)));
        lblPlan.Add(row, MakeLabel(p, "lblPlan", BoardCell(2, top)));
        lblBase.Add(row, MakeLabel(p, "lblBase", BoardCell(3, top)));
        lblWar.Add(row, MakeLabel(p, "lblWar", BoardCell(4, top)));
        lblFre.Add(row, MakeLabel(p, "lblFre", BoardCell(5, top)));
    }
    // With 11 races the totals line is at 356 + 14 * 11 + 2 = 512 and the ships line at 532. That
    // one ends at 546, inside the design height of 561.
    const int totalsTop = BoardRowTop(kMaxRace + 1) + 2;
    Label7 = MakeLabel(p, "Label7", BoardCell(0, totalsTop), "Totals:");
    lblTScore = MakeLabel(p, "lblTScore", BoardCell(1, totalsTop));
    lblTPlanets = MakeLabel(p, "lblTPlanets", BoardCell(2, totalsTop));
    lblTBases = MakeLabel(p, "lblTBases", BoardCell(3, totalsTop));
    lblTWAR = MakeLabel(p, "lblTWAR", BoardCell(4, totalsTop));
    lblTFreighters = MakeLabel(p, "lblTFreighters", BoardCell(5, totalsTop));
    const int shipsTop = totalsTop + 20;
    Label9 = MakeLabel(p, "Label9", BoardCell(0, shipsTop), "Total Ships In Game:");
    lblTShips = MakeLabel(p, "lblTShips", BoardCell(1, shipsTop));
    Label2 = MakeLabel(p, "Label2", BoardCell(3, shipsTop), "Turn Number:");
    lblTurnNumber = MakeLabel(p, "lblTurnNumber", BoardCell(4, shipsTop));
    // Gives the board its starting font; the title, the two message lines and the heading keep
    // theirs. LayOut later replaces this size with one fitted to the window.
    for (QWidget* board : VSElastic2->findChildren<Label*>()) {
        if (board != &lblName(0) && board != lblMess && board != lblVCR && board != &lblScores(14)) {
            platform::SetFontSize(*board, kBoardFontPoints);
        }
    }

    server = new platform::Timer(this, "server");
    server->SetEnabled(false);  // runs only while a picture waits (shell::StartPictureTimer)
    // Never shown. The link writes each received line here, and the resulting Change signal runs
    // txtLINK_Change, which processes it as a pasted command.
    txtLINK = new platform::TextBox(this, "txtLINK", "Text1");
    txtLINK->setVisible(false);

    const std::pair<CommandButton*, void (frmRace::*)()> clicks[] = {
        {cmdShip, &frmRace::cmdShip_Click},         {cmdPlanet, &frmRace::cmdPlanet_Click},
        {cmdBase, &frmRace::cmdBase_Click},         {cmdChart, &frmRace::cmdChart_Click},
        {cmdFind, &frmRace::cmdFind_Click},         {cmdAuto, &frmRace::cmdAuto_Click},
        {cmdRead, &frmRace::cmdRead_Click},         {cmdWrite, &frmRace::cmdWrite_Click},
        {cmdVCR, &frmRace::cmdVCR_Click},           {cmdOptions, &frmRace::cmdOptions_Click},
        {cmdPassword, &frmRace::cmdPassword_Click}, {cmdHelp, &frmRace::cmdHelp_Click},
        {cmdRivlet, &frmRace::cmdRivlet_Click},     {cmdTALLYX, &frmRace::cmdTALLYX_Click},
        {cmdRAW, &frmRace::cmdRAW_Click},           {cmdBack, &frmRace::cmdBack_Click},
        {cmdNorm, &frmRace::cmdNorm_Click},         {cmdFlip, &frmRace::cmdFlip_Click},
        {cmdResize, &frmRace::cmdResize_Click},
    };
    for (const auto& [button, handler] : clicks) connect(button, &QPushButton::clicked, this, handler);
    connect(server, &platform::Timer::Tick, this, &frmRace::server_Timer);
    connect(txtLINK, &platform::TextBox::Change, this, &frmRace::txtLINK_Change);
}

// --- load and unload ------------------------------------------------------------------------

void frmRace::Form_Load() {
    SetCaption(RaceWindowCaption());
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotRace];
    // Any state other than normal comes back maximized, so a window that was minimized when its
    // placement was stored does not start out minimized.
    if (slot.State != kWindowNormal) {
        SetState(platform::WindowState::Maximized);
    } else {
        RestoreWindowPosition(*this, slot);
    }
    const auto& folder = CurrentSession().programFolder;
    cmdTALLYX->setVisible(FindCompanionTool(folder, kToolTallyx).has_value());
    // The tool bar window has a Rivlet button of its own, which has to appear together with this
    // one.
    if (FindCompanionTool(folder, kToolRivlet)) {
        cmdRivlet->setVisible(true);
        frmbutbar::Default().cmdRivlet->setVisible(true);
    }
    cmdRAW->setVisible(FindCompanionTool(folder, kToolVelkraw).has_value());
    ShowScores();
}

void frmRace::StorePlacement() {
    WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotRace];
    const platform::WindowState state = State();
    // Only a normal window updates the rectangle. A maximized or minimized one stores just its
    // state, so the slot keeps the last normal position and size.
    if (state == platform::WindowState::Normal) {
        slot.Left = Left();
        slot.Top = Top();
        slot.Width = Width();
        slot.Height = Height();
    }
    slot.State = static_cast<std::int16_t>(state);
}

void frmRace::Form_Unload(int&) {
    link_.reset();  // the next race window takes the socket over
    // Stopped before the race's screens are unloaded, because each tick updates the pictures of
    // the screens that are open.
    server->SetEnabled(false);
    UnloadRaceWindows();
    // Writes the preference and colour files once per race; a later call
    // (the exit sequence's) only closes files.
    if (CurrentSession().race > 0) SavePrefsAndCloseFiles();
    StorePlacement();
    // While the program is exiting the race list stays closed.
    if (!ExitSequenceStarted()) frmRacePick::Default().Show();
}

// --- score board ----------------------------------------------------------------------------

void frmRace::ShowScores() {
    const Session& session = CurrentSession();
    const ScoreBoard board = RankScores(ReadRaceScores(session.gameFolder, session.race));
    lblTurnNumber->SetCaption(Number(session.currentTurnNumber));
    // Rows follow the order of the ranking, not the race numbers. The ranking may not hold more
    // than kMaxRace entries, since no labels exist beyond that row.
    int row = 1;
    for (const ScoreRow& entry : board.rows) {
        lblName(row).SetCaption(platform::PlainCaption(RaceName(static_cast<std::int16_t>(entry.race), 3)));
        lblScore(row).SetCaption(Number(entry.score));
        lblPlan(row).SetCaption(Number(entry.counts.Planets));
        lblBase(row).SetCaption(Number(entry.counts.Starbases));
        lblWar(row).SetCaption(Number(entry.counts.WarShips));
        lblFre(row).SetCaption(Number(entry.counts.Freighters));
        ++row;
    }
    const auto total = [](std::int64_t value) { return QString::fromStdString(StrNumber(value)); };
    lblTShips->SetCaption(total(board.totalShips()));
    lblTScore->SetCaption(total(board.totalScore));
    lblTPlanets->SetCaption(total(board.totalPlanets));
    lblTBases->SetCaption(total(board.totalBases));
    lblTWAR->SetCaption(total(board.totalWarShips));
    lblTFreighters->SetCaption(total(board.totalFreighters));
}

// --- buttons --------------------------------------------------------------------------------

void frmRace::cmdShip_Click() { ships::ShowShipScreen(); }
void frmRace::cmdPlanet_Click() { planets::ShowPlanetScreen(); }
void frmRace::cmdBase_Click() { starbases::ShowBaseScreen(); }
void frmRace::cmdChart_Click() { chart::ShowStarChart(); }
void frmRace::cmdFind_Click() { tools::ShowFinder(); }
void frmRace::cmdAuto_Click() { tools::ShowAutoCommands(); }
void frmRace::cmdRead_Click() { messages::ShowMessageReader(); }
void frmRace::cmdVCR_Click() { combat::ShowCombatPlayer(); }
void frmRace::cmdOptions_Click() { frmOptions::Default().Show(); }
void frmRace::cmdHelp_Click() { ShowHelpContents(HelpTopic::Race); }

void frmRace::cmdWrite_Click() {
    PlaySoundEffect(7);
    messages::ShowMessageEditor();
}
void frmRace::cmdRivlet_Click() { StartCompanionTool(kToolRivlet); }
void frmRace::cmdTALLYX_Click() { StartCompanionTool(kToolTallyx); }
void frmRace::cmdRAW_Click() { StartCompanionTool(kToolVelkraw); }

// Closes the race's other windows, asks for the new password, then reports the outcome in a modal
// warning placed at this window's top left corner.
void frmRace::cmdPassword_Click() {
    UnloadRaceWindows();
    const shell::PasswordChange change = shell::AskNewPassword();
    // The dialog hides itself and keeps its step: unloaded, the next use
    // starts at the first prompt again.
    frmNewPass::UnloadDefault();
    const auto notice = PasswordResultText(static_cast<std::int16_t>(change));
    // A result without a text ends here silently.
    if (!notice) return;
    Shell().Dialog.DialogText = *notice;
    frmWarning& warning = frmWarning::Default();
    warning.Move(Left(), Top());
    warning.Show(platform::ShowMode::Modal);
    frmWarning::UnloadDefault();
}

void frmRace::cmdBack_Click() {
    // Pressed while a handler lets events run (a screen's load): the race's
    // windows and files go once that handler is done.
    if (platform::HeldForMainLoop(*this, [this] { cmdBack_Click(); })) return;
    // This unloads the window, so nothing after it may use the window's members.
    LeaveRace();
    frmRacePick::Default().Show();
}

// The placement is stored first, so the preferences already hold it when Unload leads to
// Form_Unload, which writes them.
void frmRace::LeaveRace() {
    StorePlacement();
    ships::ClearShipScreen();
    Unload();
}

// The state is set to normal first, so that the height and width apply to the normal window and
// not to a maximized one.
void frmRace::cmdNorm_Click() {
    SetState(platform::WindowState::Normal);
    // Setting height and width causes two size changes. The guard keeps Form_Resize from answering
    // either, and the single cmdResize_Click at the end does the layout once.
    resizeGuard_ = 1;
    SetHeight(kNormalHeightTwips);
    SetWidth(kNormalWidthTwips);
    resizeGuard_ = 0;
    // Zero differs from the text size in use, so LayOut treats it as changed and calls
    // GrowForTextSize again.
    laidOutPercent_ = 0;  // the normal size at a large text size is the grown one
    cmdResize_Click();
}

// The bar is shown before this window hides, so one of the two stays on screen. DoEvents then lets
// pending events run before the bar arranges its buttons.
void frmRace::cmdFlip_Click() {
    frmbutbar& bar = frmbutbar::Default();
    bar.Show();
    Hide();
    DoEvents();
    bar.LayoutButtonBar();
}

void frmRace::cmdResize_Click() {
    // Minimizing this window closes the race's other windows.
    if (State() == platform::WindowState::Minimized) UnloadRaceWindows();
    // The flag lives in the shell state, not in the window, so one request per program run is
    // swallowed, not one per race. showEvent sets it as well, just before its own layout.
    std::int16_t& firstDone = Shell().RaceFirstRelayoutDone;
    if (firstDone == 0) {
        firstDone = 1;
        return;
    }
    LayOut();
}

// Fits the whole window to its current size and text size. The order matters: the window grows
// first, then the controls are scaled to the result, then board rows are trimmed, and only then
// are fonts fitted to the final control sizes.
void frmRace::LayOut() {
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotRace];
    // Compared with the last stored placement and taken before any growth below. One smaller
    // dimension is enough to request a chart redraw at the end.
    const bool smaller = Height() < slot.Height || Width() < slot.Width;
    const int percent = CurrentPreferences().WindowScalePercents[1];
    // Growth happens once for each change of text size, not on each layout; otherwise a user could
    // never drag the window smaller again.
    if (percent != laidOutPercent_) {
        laidOutPercent_ = percent;
        GrowForTextSize(percent);
    }
    // Hidden while its controls move and change fonts, so the steps in between are not seen. It
    // must be made visible again below.
    VSElastic1->setVisible(false);
    ScaleControls(platform::PixelsToTwips(ScaleWidth()), platform::PixelsToTwips(ScaleHeight()), *VSElastic1, *this);
    // The text follows the window and the text size; a caption that would
    // not fit its control at that size is set a little smaller.
    const double points = RaceWindowFontPoints(ScaleWidth(), ScaleHeight(), percent, Shell().WindowsVersionFlag == 1);
    // The list is explicit: a new button gets this text size only if it is added here.
    for (QWidget* control : std::initializer_list<QWidget*>{
             &lblScores(14), lblMess, lblVCR, cmdShip, cmdPlanet, cmdBase, cmdChart, cmdRead, cmdWrite, cmdFind,
             cmdPassword, cmdAuto, cmdVCR, cmdHelp, cmdBack, cmdRivlet, cmdTALLYX, cmdOptions}) {
        platform::SetFittingFontSize(*control, points);
    }
    // Both factors are relative to the design: a panel of 1077 by 561 pixels gives 1.5 and 1.0.
    // The casts avoid integer division, which would drop the fraction.
    const double board = RaceBoardFontPoints(VSElastic1->width() / static_cast<double>(kDesignWidth),
                                             VSElastic1->height() / static_cast<double>(kDesignHeight));
    const std::vector<platform::Label*> labels = BoardLabels();
    TrimBoardRows(labels);
    for (platform::Label* label : labels) platform::SetFittingFontSize(*label, board);
    VSElastic1->setVisible(true);
    // Lets showEvent recognise that the window already has a layout for this size.
    laidOutSize_ = size();
    if (smaller) RequestChartRedraw();
}

// The score board: every label below the "Scores" heading.
std::vector<platform::Label*> frmRace::BoardLabels() const {
    std::vector<platform::Label*> labels;
    // Current positions are compared, so this works at any scale. In the design the heading is at
    // 310 and the column titles at 341, while the title at 6 and the message lines at 40 and 74
    // stay out.
    for (auto* label : VSElastic2->findChildren<platform::Label*>())
        if (label->y() > lblScores(14).y()) labels.push_back(label);
    return labels;
}

// The scaling's half-pixel rounding can let a board row reach one pixel into
// the row below it: each row ends where the next one in its column begins.
void frmRace::TrimBoardRows(const std::vector<platform::Label*>& labels) {
    for (platform::Label* upper : labels) {
        for (const platform::Label* lower : labels) {
            // Labels with the same left edge count as one column; only those lower down can limit
            // a label's height.
            if (lower == upper || lower->x() != upper->x() || lower->y() <= upper->y()) continue;
            // At a scale of 1.25 with halves rounded up, row 2 has its top at 463 and a height of
            // 18, so it ends at 481. Row 3 starts at 480, so row 2 is cut to 17.
            if (upper->y() + upper->height() > lower->y()) upper->resize(upper->width(), lower->y() - upper->y());
        }
    }
}

// Above the text size the design holds, a change of the text size gives the
// window the room its larger text needs, as far as the screen allows.
void frmRace::GrowForTextSize(int percent) {
    const double growth = RaceWindowGrowth(percent);
    // A maximized or minimized window is left alone, as is any text size that needs no extra room.
    if (growth <= 1 || State() != platform::WindowState::Normal) return;
    // When the screen's room is not known, a square of 1048576 pixels stands in for it and in
    // effect sets no limit.
    const QRect area = platform::ScreenRoom(*this).value_or(QRect(0, 0, 1 << 20, 1 << 20));
    // With a growth of 1.5 the width wanted is 10890 * 1.5 = 16335 twips. A screen 1024 pixels
    // wide offers 15360 at 15 twips a pixel, so that smaller value is used.
    const int width = std::min(static_cast<int>(kNormalWidthTwips * growth), platform::PixelsToTwips(area.width()));
    const int height = std::min(static_cast<int>(kNormalHeightTwips * growth), platform::PixelsToTwips(area.height()));
    if (width <= Width() && height <= Height()) return;
    resizeGuard_ = 1;
    // The larger of the wanted and current sizes is used, so growing in one direction never
    // shrinks the other.
    SetHeight(std::max(height, Height()));
    SetWidth(std::max(width, Width()));
    resizeGuard_ = 0;
    // Read after the resize, because the move below needs the new frame size.
    const QRect frame = frameGeometry();
    // Pulls the window back inside the screen: with an area 1920 wide, a frame 800 wide at 1500
    // moves to 1120. The outer max wins when the frame is larger than the area, keeping the top
    // left corner in view. The + 1 is needed because QRect's right and bottom are the last pixels
    // inside.
    move(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
         std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
}

// --- events ---------------------------------------------------------------------------------

void frmRace::Form_Resize() {
    // While the guard is set, the code is sizing the window itself and a layout is already under
    // way or follows.
    if (resizeGuard_ == 0) cmdResize->Press();
}

// The window comes up laid out at its size and text size. Sized while it
// was hidden, it hears of its new size only once, as it shows; the first
// re-layout request of a run does nothing, so the first race loaded after a
// start at a size of its own would otherwise show the design's layout.
void frmRace::showEvent(QShowEvent* event) {
    FormClass::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored; only a show made by the program needs the check below.
    if (event->spontaneous() || State() == platform::WindowState::Minimized) return;
    // Nothing to do if the last layout was for this same size and text size.
    if (laidOutSize_ == size() && laidOutPercent_ == CurrentPreferences().WindowScalePercents[1]) return;
    Shell().RaceFirstRelayoutDone = 1;  // laid out now: a later request is a real one
    LayOut();
}

void frmRace::Form_Activate() {
    imgSim->setVisible(true);
    imgLeader->setVisible(true);
    // The race window gives way to the main window or the race list when either is visible.
    // IsLoaded is asked first, so Default() is reached only for a form that is already loaded.
    if (frmMain::IsLoaded() && frmMain::Default().isVisible()) Hide();
    if (frmRacePick::IsLoaded() && frmRacePick::Default().isVisible()) Hide();
    Shell().WindowActivatedFlag = 1;
}

// The two pictures are visible only while this window is active; Form_Activate brings them back.
void frmRace::Form_Deactivate() {
    imgSim->setVisible(false);
    imgLeader->setVisible(false);
}

// Escape acts as a press of the Back button; other keys are reported as not handled.
bool frmRace::Form_KeyDown(int& keyCode, int) {
    if (keyCode != platform::vbKeyEscape) return false;
    cmdBack->Press();
    return true;
}

bool frmRace::Form_KeyPress(int& keyAscii) {
    // Entries name buttons, not handlers, so a key takes the same route as a click. Several keys
    // may share a button, as 'c' and 'z' do for the chart and '-', 'f' and '*' for the finder.
    static constexpr HubKey<frmRace> kKeys[] = {
        {'s', &frmRace::cmdShip, true},    {'p', &frmRace::cmdPlanet, true}, {'b', &frmRace::cmdBase, true},
        {'c', &frmRace::cmdChart, true},   {'z', &frmRace::cmdChart, true},  {'r', &frmRace::cmdRead, true},
        {'w', &frmRace::cmdWrite, false},  {'-', &frmRace::cmdFind, false},  {'f', &frmRace::cmdFind, false},
        {'*', &frmRace::cmdFind, false},   {'d', &frmRace::cmdPassword, false}, {'t', &frmRace::cmdAuto, false},
        {'v', &frmRace::cmdVCR, false},    {'h', &frmRace::cmdHelp, false},  {'g', &frmRace::cmdBack, false},
        {'a', &frmRace::cmdNorm, false},   {'l', &frmRace::cmdFlip, false},  {'i', &frmRace::cmdOptions, false},
    };
    return PressHubKey<frmRace>(*this, kKeys, keyAscii);
}

// --- timer and link ---------------------------------------------------------------------------

void frmRace::server_Timer() {
    // One timer serves all four picture screens. Each screen that is open gets its update on the
    // same tick, and closed ones are skipped.
    if (IsOpen(Screen::Ship)) ships::UpdateShipPicture(kTickPath, kPictureTick);
    if (IsOpen(Screen::Planet)) planets::UpdatePlanetPicture(kTickPath, kPictureTick);
    if (IsOpen(Screen::Survey)) planets::UpdateSurveyPicture(kTickPath, kTickPath, kPictureTick);
    if (IsOpen(Screen::Structures)) planets::UpdateBuildPicture(kTickPath, kPictureTick);
    // Nothing left to count: the timer sleeps until the next picture is announced.
    if (!PictureWaiting(CurrentPictureLoaders(), Openers().structures)) server->SetEnabled(false);
}

void frmRace::txtLINK_Change() { shell::ProcessPastedCommand(); }

namespace shell {

// The Home key of every window.
void BringRaceWindowsForward() {
    VK_OVERRIDABLE(BringRaceWindowsForward);
    // If both windows are visible, the tool bar is activated last and so is the one that ends up
    // in front.
    if (frmRace::IsLoaded() && frmRace::Default().isVisible()) frmRace::Default().activateWindow();
    if (frmbutbar::IsLoaded() && frmbutbar::Default().isVisible()) frmbutbar::Default().activateWindow();
}

// Counterpart of server_Timer, which switches the timer off when no picture is waiting; code that
// announces a new picture has to call this to wake it.
void StartPictureTimer() {
    VK_OVERRIDABLE(StartPictureTimer);
    // The timer belongs to the race window, so without that window the request is dropped.
    if (!frmRace::IsLoaded()) return;
    platform::Timer& server = *frmRace::Default().server;
    // A timer that is already running is left as it is.
    if (!server.Enabled()) server.SetEnabled(true);
}

// Constructed with the program's static objects, so both functions are registered before any
// window exists.
const operations::Registration kFrmRaceOperations{VK_OPERATION(BringRaceWindowsForward),
                                                  VK_OPERATION(StartPictureTimer)};

}  // namespace shell

}  // namespace vk
