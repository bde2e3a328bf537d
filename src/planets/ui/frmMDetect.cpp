#include "planets/ui/frmMDetect.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "planets/planet_selection.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "starbases/build_workspace.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

constexpr int kDefaultWidth = 4200;   // twips
constexpr int kDefaultHeight = 6030;  // twips
constexpr int kTextScaleEntry = 6;    // its WindowScalePercents entry
constexpr int kStepDown = -1;
constexpr int kStepUp = +1;
constexpr double kColumnGap = 2;  // pixels between the figure columns at text scale 1

const PlanetEntry* RecordEntry(std::int16_t id) {
    if (!IsPlanetId(id)) return nullptr;
    return &CurrentRaceTables().planets[static_cast<std::size_t>(id)];
}

platform::Label* MakeLabel(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* label = new platform::Label(parent, name, caption);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

platform::CommandButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new platform::CommandButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
    button->setFocusPolicy(Qt::NoFocus);  // the window's keys stay with the window
    return button;
}

}  // namespace

frmMDetect::frmMDetect() : platform::FormClass<frmMDetect>(QStringLiteral("frmMDetect")) {
    SetCaption(QString::fromLatin1(kMineralReportCaption));
    KeyPreview = true;
    SetScreenOf(*this, Screen::MineralDetect);

    lblPlanet = MakeLabel(this, QStringLiteral("lblPlanet"));
    lblPID = MakeLabel(this, QStringLiteral("lblPID"));
    spnPlanet = new platform::SpinButton(this, QStringLiteral("spnPlanet"));
    spnPlanet->setFixedWidth(16);
    VSElastic1 = new QWidget(this);
    VSElastic1->setObjectName(QStringLiteral("VSElastic1"));
    BuildRows();
    cmdPlanet = MakeButton(this, "cmdPlanet", "Planet");
    cmdPlanet->setToolTip(QStringLiteral("Make this planet the current planet"));
    cmdNorm = MakeButton(this, "cmdNorm", "Normal");
    cmdNorm->setToolTip(QStringLiteral("Default size"));
    cmdClose = MakeButton(this, "cmdClose", "Close");
    cmdRefresh = MakeButton(this, "cmdRefresh", "refresh");
    cmdRefresh->setVisible(false);
    cmdResize = MakeButton(this, "cmdResize", "Resize");
    cmdResize->setVisible(false);

    auto* title = new QHBoxLayout;
    title->addWidget(lblPlanet, 1);
    title->addWidget(lblPID);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(spnPlanet);
    for (auto* button : {cmdPlanet, cmdNorm, cmdClose}) buttons->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    // The window grows itself where the text needs room (GrowToFit); the
    // layout sets no minimum that would keep the default size from being taken.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->addLayout(title);
    column->addWidget(VSElastic1, 1);
    column->addLayout(buttons);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdResize, &QPushButton::clicked, this, [this] { cmdResize_Click(); });
    connect(cmdNorm, &QPushButton::clicked, this, [this] { cmdNorm_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdPlanet, &QPushButton::clicked, this, [this] { cmdPlanet_Click(); });
    connect(spnPlanet, &platform::SpinButton::SpinDown, this, [this] { Step(kStepDown); });
    connect(spnPlanet, &platform::SpinButton::SpinUp, this, [this] { Step(kStepUp); });

    SizingInProgress = 1;
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
    SizingInProgress = 0;
    SetFonts(1);
}

// One grid: the column heads over the mineral figures, then a row per
// caption with its figures; a row of one figure lets it take all three columns.
void frmMDetect::BuildRows() {
    auto* grid = new QGridLayout(VSElastic1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    for (std::size_t v = 0; v < kDetailValueCount; ++v)
        values_[v] = MakeLabel(VSElastic1, QString::fromLatin1(kDetailValueNames[v]));
    Label1 = MakeLabel(VSElastic1, QStringLiteral("Label1"), QString::fromLatin1(kDetailPercentCaption));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    int gridRow = 1;
    for (const DetailRow& row : kDetailRows) {
        platform::Label* caption = MakeLabel(VSElastic1, QStringLiteral("Label"), QString::fromLatin1(row.caption));
        Label.Add(row.captionIndex, caption);
        if (!row.values[0]) {  // a column head
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(caption, 0, 1 + row.captionIndex);
            continue;
        }
        grid->addWidget(caption, gridRow, 0);
        if (!row.values[1]) {
            grid->addWidget(values_[*row.values[0]], gridRow, 1, 1, 3);
        } else {
            for (int c = 0; c < 3; ++c) {
                platform::Label* value = values_[*row.values[static_cast<std::size_t>(c)]];
                value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(value, gridRow, 1 + c);
            }
        }
        ++gridRow;
    }
    grid->addWidget(Label1, 0, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(gridRow, 1);
}

// --- showing the planet -----------------------------------------------------------------

void frmMDetect::cmdRefresh_Click() { ShowDetectedPlanet(); }

void frmMDetect::ShowDetectedPlanet() {
    const PlanetEntry* entry = RecordEntry(DetectPlanetId);
    lblPlanet->SetCaption(entry ? platform::PlainCaption(GetPlanetName(DetectPlanetId)) : QString());
    lblPlanet->repaint();
    lblPID->SetCaption(QString::fromStdString(DetectedPlanetIdText(DetectPlanetId)));
    // A planet without a record shows its name and id; the figures stay.
    if (!entry || entry->PlanetRecordIndex <= 0) return;
    RecordState& records = CurrentRecords();
    // The planet in hand may hold orders not yet written: those show, not
    // the file's older figures.
    if (DetectPlanetId == records.CurrentPlanetId && records.WorkPlanet.Id == DetectPlanetId) {
        ShowFigures(PlanetAsShown(records.WorkPlanet));
        return;
    }
    ReadPlanetB(records, entry->PlanetRecordIndex);
    ShowFigures(records.WorkPlanet2);
}

void frmMDetect::ShowWorkingPlanet() {
    const RecordState& records = CurrentRecords();
    if (DetectPlanetId == records.CurrentPlanetId && records.WorkPlanet.Id == DetectPlanetId)
        ShowFigures(PlanetAsShown(records.WorkPlanet));
}

void frmMDetect::ShowFigures(const PlanetRecord& planet) {
    const DetailTexts texts = DescribeDetectedPlanet(planet);
    for (std::size_t v = 0; v < kDetailValueCount; ++v) values_[v]->SetCaption(QString::fromStdString(texts[v]));
}

// Only the planet shown takes the figures: they are the current planet's.
void frmMDetect::ShowCargo(int row, std::int32_t planetAmount) {
    if (DetectPlanetId != CurrentRecords().CurrentPlanetId) return;
    if (const auto written = DescribeDetailCargo(row, planetAmount))
        Value(written->label).SetCaption(QString::fromStdString(written->text));
}

// Its own planet only: the current planet and the other windows stay as they
// are. When the race has no planet with a record the window stays as it is.
void frmMDetect::Step(int direction) {
    const auto next = StepDetectedPlanet(CurrentRaceTables().planets, DetectPlanetId, direction);
    if (!next) return;
    DetectPlanetId = *next;
    ShowDetectedPlanet();
}

// Through the planet screen's one switch routine, which commits the planet
// being left (and closes the ship build order window) before reading this
// one. A planet the planet screen may not show (a record of a planet lost
// this turn) is not made current.
void frmMDetect::cmdPlanet_Click() {
    const std::int16_t id = DetectPlanetId;
    const auto player = static_cast<std::int16_t>(CurrentSession().race);
    if (!IsShownPlanet(CurrentRaceTables(), player, id) || !planets::MakePlanetCurrent(id)) return;
    platform::Form& screen = planets::LoadPlanetScreen();
    if (!IsOpen(Screen::Planet)) {  // one open has followed the switch
        screen.Show();
        MarkOpen(Screen::Planet);
        planets::RefreshPlanetScreen();
        planets::DrawPlanetScanMap();
        planets::DescribePlanetPoint();
        planets::SetPlanetScreenPlanet(id);
    }
    screen.raise();
    screen.activateWindow();
}

// --- size and text scale ------------------------------------------------------------------

void frmMDetect::cmdNorm_Click() {
    SizingInProgress = 1;
    SetState(platform::WindowState::Normal);
    grown_ = QSize(0, 0);
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
    SizingInProgress = 0;
    cmdResize_Click();
}

void frmMDetect::cmdResize_Click() {
    if (LayoutArmed == 0) {
        LayoutArmed = 1;
        return;
    }
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotMDetect];
    const bool shrank = Height() < slot.Height || Width() < slot.Width;
    VSElastic1->setUpdatesEnabled(false);  // one repaint for all the new fonts
    // What the window added to fit its text is not fed back into the scale,
    // while the window keeps the size it grew to (sized since by the player
    // or on showing, it has only the room it was given).
    if (size() != grownTo_) grown_ = QSize(0, 0);
    const int width = std::max(1, ScaleWidth() - grown_.width());
    const int height = std::max(1, ScaleHeight() - grown_.height());
    const int percent = CurrentPreferences().WindowScalePercents[kTextScaleEntry];
    SetFonts(DetailTextScale(width, height, percent, Shell().WindowsVersionFlag == 1));
    layoutPercent_ = percent;
    VSElastic1->setUpdatesEnabled(true);
    GrowToFit();
    if (IsOpen(Screen::Chart) && shrank) Shell().ChartRedrawPending = 1;
}

void frmMDetect::SetFonts(double scale) {
    scale_ = scale;
    for (const auto& [index, caption] : Label) platform::SetFontSize(*caption, kDetailCaptionPoints * scale);
    for (platform::Label* value : values_) platform::SetFontSize(*value, kDetailValuePoints * scale);
    // The gaps grow with the text, above the normal size faster than the
    // text: the right-aligned column heads ("Surface", "In Ground") stay
    // apart, and the last column keeps off the window's edge.
    const double growth = scale > 1 ? scale * scale : scale;
    const int gap = static_cast<int>(std::lround(kColumnGap * growth));
    auto* grid = static_cast<QGridLayout*>(VSElastic1->layout());
    grid->setHorizontalSpacing(gap);
    grid->setContentsMargins(0, 0, gap, 0);
}

// Grows the window where its text needs more room than it has.
void frmMDetect::GrowToFit() {
    // The rows' new fonts change what the holder of the rows needs.
    VSElastic1->layout()->invalidate();
    VSElastic1->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    const QSize needed = layout()->totalMinimumSize();
    const QSize before = size();
    if (needed.width() <= before.width() && needed.height() <= before.height()) return;
    const std::int16_t sizing = std::exchange(SizingInProgress, std::int16_t{1});
    resize(before.expandedTo(needed));
    grown_ += size() - before;
    grownTo_ = size();
    SizingInProgress = sizing;
    MoveFrameOntoScreen();
}

// --- window events ------------------------------------------------------------------------

void frmMDetect::Form_Load() {
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotMDetect];
    SetState(static_cast<platform::WindowState>(std::clamp<int>(slot.State, 0, 2)));
    if (State() == platform::WindowState::Normal && slot != WindowSlot{}) RestoreWindowPosition(*this, slot);
    cmdResize->Press();
}

// Loaded at another text size than the one set since, the report comes up
// laid out at the new one.
void frmMDetect::showEvent(QShowEvent* event) {
    FormClass::showEvent(event);
    if (layoutPercent_ != CurrentPreferences().WindowScalePercents[kTextScaleEntry]) cmdResize->Press();
}

void frmMDetect::Form_Unload(int&) {
    WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotMDetect];
    if (State() == platform::WindowState::Normal) StoreWindowPosition(*this, slot);
    slot.State = static_cast<std::int16_t>(State());
    MarkUnloaded(Screen::MineralDetect);
}

void frmMDetect::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmMDetect::Form_Resize() {
    if (SizingInProgress != 1) cmdResize->Press();
}

void frmMDetect::cmdClose_Click() {
    MarkUnloaded(Screen::MineralDetect);
    RequestChartRedraw();
    Unload();
}

bool frmMDetect::Form_KeyDown(int& keyCode, int) {
    switch (keyCode) {
        case platform::vbKeyPageDown: Step(kStepDown); break;
        case platform::vbKeyPageUp: Step(kStepUp); break;
        case platform::vbKeyHome: shell::BringRaceWindowsForward(); break;
        case platform::vbKeyEscape: cmdClose->Press(); break;
        default: return false;
    }
    return true;
}

bool frmMDetect::Form_KeyPress(int& keyAscii) {
    switch (std::tolower(keyAscii)) {
        case 'p':
            if (cmdPlanet->isVisible()) cmdPlanet->Press();
            break;
        case 'a': cmdNorm->Press(); break;
        case 'g': cmdClose->Press(); break;
        default: return false;
    }
    return true;
}

// --- the operations other windows call ----------------------------------------------------

namespace planets {

void ShowMineralDetection(std::int16_t planetId) {
    VK_OVERRIDABLE(ShowMineralDetection, planetId);
    const bool open = IsOpen(Screen::MineralDetect) && frmMDetect::IsLoaded();
    frmMDetect& window = frmMDetect::Default();
    // The figures go in before a new window shows: the layout on showing
    // then gives them the room they need at a large text size.
    window.DetectPlanetId = planetId;
    window.cmdRefresh->Press();
    if (open) {
        window.raise();
        window.activateWindow();
    } else {
        MarkOpen(Screen::MineralDetect);
        window.Show();
    }
}

void RelayoutMineralDetection() {
    VK_OVERRIDABLE(RelayoutMineralDetection);
    if (IsOpen(Screen::MineralDetect) && frmMDetect::IsLoaded()) frmMDetect::Default().cmdResize->Press();
}

void CloseMineralDetection() {
    VK_OVERRIDABLE(CloseMineralDetection);
    if (IsOpen(Screen::MineralDetect) && frmMDetect::IsLoaded()) frmMDetect::Default().cmdClose->Press();
}

const operations::Registration kMineralReportOperations{
    VK_OPERATION(ShowMineralDetection),
    VK_OPERATION(RelayoutMineralDetection),
    VK_OPERATION(CloseMineralDetection),
};

}  // namespace planets
}  // namespace vk
