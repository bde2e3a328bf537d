/*
 * Sets out the price of a starbase against the working planet record and starts the building. The
 * table is worked out once on loading, while the state of the Begin button is worked out on each
 * activation, after the build order window has been closed. Begin changes that same working record
 * and then unloads the form. Callers come in through ShowStarbaseFounding, which runs the form
 * modally and is registered as an operation.
 */
#include "starbases/ui/frmBuildSB.h"

#include <QGridLayout>

#include <cctype>

#include "chart/ui/qt_chart_canvas.h"
#include "planets/planet_resources.h"
#include "platform/escape_close.h"
#include "platform/operations.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "store/notify.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/session.h"

namespace vk {
namespace {

using starbases_ui::SetText;

// The index r picks the caption, the object name and the figures of a row together, so both arrays
// must keep the order of the rows that DescribeFounding returns.
const char* const kRowCaptions[kFoundingRows] = {"Cost (MC) :", "Duranium (kt) :", "Tritanium (kt) :",
                                                 "Molybdenum (kt) :"};
const char* const kRowNames[kFoundingRows] = {"MC", "Dur", "Tri", "Mol"};

void Colour(platform::Label* label, ChartColor back, ChartColor fore) {
    // A child widget in Qt does not paint its own background by default; without this the back
    // colour would not show.
    label->setAutoFillBackground(true);
    platform::SetBackColor(*label, QtChartCanvas::ToQColor(back));
    platform::SetForeColor(*label, QtChartCanvas::ToQColor(fore));
}

}  // namespace

frmBuildSB::frmBuildSB() : FormClass(QStringLiteral("frmBuildSB")) {
    SetCaption("Build StarBase");
    platform::CloseOnEscape(*this);  // as Cancel
    KeyPreview = true;               // "b" and "c" act whichever button has the focus
    auto* grid = new QGridLayout(this);
    const char* columns[] = {"Type", "Needed", "In store", "Turns needed"};
    for (int c = 0; c < 4; ++c) grid->addWidget(new platform::Label(this, QStringLiteral("lblColumn%1").arg(c), columns[c]), 0, c);
    // Grid row 0 holds the headings, so figure row r goes to grid row r + 1: molybdenum, r = 3,
    // lands on row 4 and the buttons on row 5.
    for (std::size_t r = 0; r < kFoundingRows; ++r) {
        const int row = static_cast<int>(r) + 1;
        const QString name = QString::fromLatin1(kRowNames[r]);
        grid->addWidget(new platform::Label(this, "lblRow" + name, kRowCaptions[r]), row, 0);
        lblNeeded[r] = new platform::Label(this, "lblNeeded" + name);
        lblInStore[r] = new platform::Label(this, "lblInStore" + name);
        lblTurns[r] = new platform::Label(this, "lblTurns" + name);
        grid->addWidget(lblNeeded[r], row, 1);
        grid->addWidget(lblInStore[r], row, 2);
        grid->addWidget(lblTurns[r], row, 3);
    }
    cmdBegin = new platform::CommandButton(this, "cmdBegin", "&Begin Construction");
    cmdClose = new platform::CommandButton(this, "cmdClose", "&Cancel");
    grid->addWidget(cmdBegin, kFoundingRows + 1, 0, 1, 2);
    grid->addWidget(cmdClose, kFoundingRows + 1, 2, 1, 2);
    connect(cmdBegin, &QPushButton::clicked, this, [this] { cmdBegin_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmBuildSB::Form_Load() {
    const PlanetRecord& planet = CurrentRecords().WorkPlanet;
    const FoundingView view =
        DescribeFounding(planet, PlanetFoundingIncome(planet, CurrentPlayer(), MiningRate(CurrentPlayer())));
    for (std::size_t r = 0; r < kFoundingRows; ++r) {
        const FoundingRowView& row = view.rows[r];
        SetText(lblNeeded[r], row.needed);
        SetText(lblInStore[r], row.inStore);
        Colour(lblInStore[r], row.inStoreBack, row.inStoreFore);
        SetText(lblTurns[r], row.turns);
        platform::SetForeColor(*lblTurns[r], QtChartCanvas::ToQColor(row.turnsFore));
    }
}

// Closing the build order window runs its unload, which can commit its order to the records, so
// this comes before the planet is looked at. The income is passed empty because just beginEnabled
// is read here, not the turns.
void frmBuildSB::Form_Activate() {
    starbases::CloseBuildOrderWindow();
    cmdBegin->setEnabled(DescribeFounding(CurrentRecords().WorkPlanet, {}).beginEnabled);
    Shell().WindowActivatedFlag = 1;
}

bool frmBuildSB::Form_KeyPress(int& keyAscii) {
    switch (std::tolower(keyAscii)) {
        case 'b': cmdBegin_Click(); break;
        case 'c': cmdClose_Click(); break;
        default: return false;
    }
    return true;
}

// Also by its key while disabled: a shortfall changes nothing.
void frmBuildSB::cmdBegin_Click() {
    starbases::CloseBuildOrderWindow();
    // The sound marks success alone; the dialog unloads whether or not the base was begun.
    if (BeginStarbase(CurrentRecords().WorkPlanet)) PlaySoundEffect(7);
    Unload();
}

void frmBuildSB::cmdClose_Click() {
    Unload();
    if (IsOpen(Screen::Chart)) RequestChartRedraw();
}

namespace starbases {

void ShowStarbaseFounding() {
    VK_OVERRIDABLE(ShowStarbaseFounding);
    frmBuildSB::Default().Show(platform::ShowMode::Modal);
    // Begin and Cancel have already unloaded the form when Show returns, so the test keeps it from
    // being unloaded twice.
    if (frmBuildSB::IsLoaded()) frmBuildSB::UnloadDefault();
}

const operations::Registration kFrmBuildSBOperations{VK_OPERATION(ShowStarbaseFounding)};

}  // namespace starbases
}  // namespace vk
