/*
 * Lets the player turn minerals and money into torpedoes and fighters on a private workspace.
 * Loading the form fills the workspace from the working base and planet. Choosing a row sets the
 * selected kind, and the amount buttons then change the workspace for that kind and redraw the
 * labels from it. The records stay as they were until the form closes, which is why Undo needs
 * only to fill the workspace again. If the starbase screen is loaded, its money label is kept in
 * step with the workspace all the while.
 */
#include "starbases/ui/frmMakeTorp.h"

#include <QGridLayout>

#include <cctype>
#include <filesystem>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/button_pictures.h"
#include "platform/escape_close.h"
#include "shell/race_summary.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/window_placement.h"
#include "starbases/base_orders.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "store/session.h"

namespace vk {
namespace {

using starbases_ui::Records;
using starbases_ui::SetText;
using starbases_ui::Tables;

// Read from the working base at each call and not kept in the workspace, so a change of tech level
// counts from the next click on.
std::int16_t TorpedoTech() { return Records().WorkBase.TorpedoTech; }

// The window's place: the one the ship build order window takes.
constexpr int kBuildOrderSlot = 14;

platform::Label* AddLabel(QWidget* parent, QGridLayout* grid, const QString& name, const QString& caption, int row,
                          int column) {
    auto* label = new platform::Label(parent, name, caption);
    grid->addWidget(label, row, column);
    return label;
}

// Only the value -1 counts as set here.
bool PicturesOff() { return CurrentPreferences().NoBitmapsOption == -1; }

}  // namespace

// The grid row is the kind number: fighters are kind 0 in row 0 and torpedo type k sits in row k.
// MoveMarker relies on this. Index 0 of lblT_ and lblTorp_ stays null, because the fighter row has
// its own named labels, so lblT and lblTorp may be called only with 1 to kTorpedoCount.
frmMakeTorp::frmMakeTorp() : FormClass(QStringLiteral("frmMakeTorp")) {
    SetCaption("Build Torpedoes and Fighters");
    platform::CloseOnEscape(*this);  // as the close box
    KeyPreview = true;               // its letters act whichever control has the focus
    auto* grid = new QGridLayout(this);
    for (int k = 0; k <= kTorpedoCount; ++k) {
        auto* option = new platform::OptionButton(this, QStringLiteral("optTorp%1").arg(k));
        optTorp_[static_cast<std::size_t>(k)] = option;
        grid->addWidget(option, k, 0);
        connect(option, &platform::OptionButton::Click, this, [this, k] { ChooseKind(k); });
        if (k == 0) continue;
        lblT_[static_cast<std::size_t>(k)] = AddLabel(this, grid, QStringLiteral("lblT%1").arg(k), {}, k, 1);
        lblTorp_[static_cast<std::size_t>(k)] = AddLabel(this, grid, QStringLiteral("lblTorp%1").arg(k), {}, k, 2);
        // The labels stay clickable when their option button is disabled, so the tech level is
        // tested again at the click. The two labels of a row share this one handler.
        const auto choose = [this, k] {
            if (TorpedoTypeBuildable(k, TorpedoTech(), CurrentSpecTables())) optTorp(k)->SetValue(true);
        };
        connect(lblT(k), &platform::Label::Click, this, choose);
        connect(lblTorp(k), &platform::Label::Click, this, choose);
    }
    lblF = AddLabel(this, grid, "lblF", "Fighter Craft", 0, 1);
    lblFighter = AddLabel(this, grid, "lblFighter", {}, 0, 2);
    for (platform::Label* label : {lblF, lblFighter})
        connect(label, &platform::Label::Click, this, [this] { optTorp(0)->SetValue(true); });

    // Puts the caption in the given column and the value label one to its right, and returns only
    // the value label. Rows 0 to 3 hold the stock and rows 5 to 10 the cost and power of one kind,
    // with row 4 left empty between them.
    const auto pair = [&](const char* name, const char* caption, int row, int column) {
        AddLabel(this, grid, QString::fromLatin1(name) + "Caption", QString::fromLatin1(caption), row, column);
        return AddLabel(this, grid, QString::fromLatin1(name), {}, row, column + 1);
    };
    lblEleD = pair("lblEleD", "Duranium:", 0, 3);
    lblEleT = pair("lblEleT", "Tritanium:", 1, 3);
    lblEleM = pair("lblEleM", "Molybdenum:", 2, 3);
    lblMoney = pair("lblMoney", "Megacredits:", 3, 3);
    lblNeedEleD = pair("lblNeedEleD", "Duranium Needed:", 5, 3);
    lblNeedEleT = pair("lblNeedEleT", "Tritanium Needed:", 6, 3);
    lblNeedEleM = pair("lblNeedEleM", "Molybdenum Needed:", 7, 3);
    lblNeedMoney = pair("lblNeedMoney", "Credits Needed:", 8, 3);
    lblKill = pair("lblKill", "Kill Power:", 9, 3);
    lblExplosive = pair("lblExplosive", "Explosive Power:", 10, 3);

    imgFish = new platform::Image(this, "imgFish");
    imgFish->setMinimumSize(100, 80);
    // Row 11 is free only while kTorpedoCount is at most 10, since torpedo type k takes row k.
    grid->addWidget(imgFish, 11, 0, 1, 3);
    // Belongs to no grid cell yet; MoveMarker gives it one when a kind is first selected.
    Shape1 = new platform::Shape(this, "Shape1");
    Shape1->SetBorderColor(platform::ConsoleColor(12));

    const auto button = [&](const char* name, const QString& caption, int column) {
        auto* b = new platform::CommandButton(this, QString::fromLatin1(name), caption);
        grid->addWidget(b, 12, column);
        return b;
    };
    cmdB1 = button("cmdB1", "1", 0);
    cmdB10 = button("cmdB10", "10", 1);
    cmdB100 = button("cmdB100", "100", 2);
    cmdUndo = button("cmdUndo", "&Undo", 3);
    cmdHelp = button("cmdHelp", "&Help", 4);
    cmdClose = button("cmdClose", {}, 5);
    platform::ShowPicture(*cmdClose, platform::ButtonPicture::Close, QStringLiteral("Close"));
    cmdClose->setMinimumWidth(40);
    connect(cmdB1, &QPushButton::clicked, this, [this] { BuildAmmunition(1); });
    connect(cmdB10, &QPushButton::clicked, this, [this] { BuildAmmunition(10); });
    connect(cmdB100, &QPushButton::clicked, this, [this] { BuildAmmunition(100); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { ResetAmmunitionWorkspace(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmMakeTorp::Form_Load() {
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kBuildOrderSlot];
    RestoreWindowPosition(*this, slot);
    workspace_ = {};
    // The commit is handed just the workspace and the records, so the workspace carries the number
    // of the planet it was opened on.
    workspace_.planetId = Records().CurrentPlanetId;
    LoadFighterPicture();
    // Notes which picture imgFish stands for before the first selection is made, as
    // SelectAmmunitionKind works from the workspace when it reports whether a new picture is
    // needed.
    workspace_.PictureState = kFighterPicture;
    optTorp(0)->SetValue(true);
    ShowAmmunitionDetails(kFighterKind);
    // Comes last, since the workspace was emptied above and the stock and resource labels can be
    // written only after it has been filled.
    ResetAmmunitionWorkspace();
}

// Any unload, the close box included, commits the copy into its planet.
void frmMakeTorp::Form_Unload(int&) { CommitAmmunitionToRecords(workspace_, Records(), Tables()); }

// Accepts either case of a letter and presses the matching button, so key and mouse take the same
// path. Other keys return false and are left to the control with the focus.
bool frmMakeTorp::Form_KeyPress(int& keyAscii) {
    switch (std::tolower(keyAscii)) {
        case 'h': cmdHelp->Press(); break;
        case 'u': cmdUndo->Press(); break;
        case 'g': cmdClose->Press(); break;
        default: return false;
    }
    return true;
}

void frmMakeTorp::LoadFighterPicture() {
    if (PicturesOff()) return;
    const auto path = PicturePath(CurrentSession().pictureFolder, FighterPictureNumber(CurrentPlayer()), ".BMP");
    // A missing file is no error: whatever imgFish showed before stays.
    if (std::filesystem::is_regular_file(path)) imgFish->LoadPicture(QString::fromStdString(path.string()));
}

// Serves both the loading of the form and Undo. Builds touch only the workspace, so filling it
// again drops everything built since the window opened. The selected row, its costs and the marker
// are not redrawn here.
void frmMakeTorp::ResetAmmunitionWorkspace() {
    FillAmmunitionWorkspace(workspace_, Records().WorkBase, Records().WorkPlanet);
    const auto rows = DescribeTorpedoRows(workspace_, TorpedoTech(), CurrentSpecTables());
    for (int k = 1; k <= kTorpedoCount; ++k) {
        // Rows count from 0 and torpedo types from 1, so type 1 is described by rows[0].
        const TorpedoRow& row = rows[static_cast<std::size_t>(k - 1)];
        SetText(lblT(k), row.name);
        SetText(lblTorp(k), row.stock);
        optTorp(k)->setEnabled(row.enabled);
        platform::SetForeColor(*optTorp(k), platform::ConsoleColor(row.optionColour));
        platform::SetForeColor(*lblT(k), platform::ConsoleColor(row.nameColour));
    }
    SetText(lblFighter, std::to_string(workspace_.Fighters));
    ShowResources();
    // The starbase screen is refreshed through its hidden button. The money label is written after
    // the press, so it ends on the workspace's amount whatever the press shows.
    if (frmSbase::IsLoaded()) frmSbase::Default().cmdUpDateTech->Press();
    ShowBaseMoney();
}

void frmMakeTorp::ShowResources() {
    SetText(lblEleD, std::to_string(workspace_.Duranium));
    SetText(lblEleT, std::to_string(workspace_.Tritanium));
    SetText(lblEleM, std::to_string(workspace_.Molybdenum));
    SetText(lblMoney, std::to_string(workspace_.Megacredits));
}

// The starbase screen's money label follows the copy.
void frmMakeTorp::ShowBaseMoney() {
    if (frmSbase::IsLoaded()) SetText(frmSbase::Default().lblMoney, BaseMoneyText(workspace_.Megacredits));
}

void frmMakeTorp::BuildAmmunition(int count) {
    // The vk:: prefix picks the free function that does the work; without it the name would mean
    // this method and the call would not match.
    vk::BuildAmmunition(workspace_, count, TorpedoTech(), CurrentSpecTables());
    const int kind = workspace_.SelectedKind;
    if (kind == kFighterKind) {
        SetText(lblFighter, std::to_string(workspace_.Fighters));
    } else {
        // Torpedo type 3 is stored in TorpedoStock[2] but shown in lblTorp(3). Only the selected
        // kind's stock is rewritten, together with the resources it was paid from.
        SetText(lblTorp(kind), std::to_string(workspace_.TorpedoStock[static_cast<std::size_t>(kind - 1)]));
    }
    ShowResources();
    ShowBaseMoney();
}

void frmMakeTorp::ChooseKind(int kind) {
    // Fighters need no tech level; a torpedo type that cannot be built leaves the selection and
    // the details alone.
    if (kind == kFighterKind || TorpedoTypeBuildable(kind, TorpedoTech(), CurrentSpecTables()))
        ShowAmmunitionDetails(kind);
}

// Selects the kind in the workspace first and stops if that is refused, so the costs, the picture
// and the marker change together or not at all. One picture file serves all torpedo types, and the
// picture is loaded only when the selection reports that it changes.
void frmMakeTorp::ShowAmmunitionDetails(int kind) {
    const KindSelection chosen = SelectAmmunitionKind(workspace_, kind, TorpedoTech(), CurrentSpecTables());
    if (!chosen.selected) return;
    const AmmunitionDetails details = DescribeAmmunition(static_cast<std::int16_t>(kind), CurrentSpecTables());
    SetText(lblNeedEleD, details.duranium);
    SetText(lblNeedEleT, details.tritanium);
    SetText(lblNeedEleM, details.molybdenum);
    SetText(lblNeedMoney, details.megacredits);
    SetText(lblKill, details.kill);
    SetText(lblExplosive, details.explosive);
    if (chosen.newPicture) {
        if (details.fighterPicture) {
            LoadFighterPicture();
        } else {
            const auto torp = CurrentSession().pictureFolder / "torp.bmp";
            if (std::filesystem::is_regular_file(torp)) imgFish->LoadPicture(QString::fromStdString(torp.string()));
        }
    }
    MoveMarker(kind);
}

// The selection marker frames the row of the kind chosen (over the row,
// letting clicks through).
void frmMakeTorp::MoveMarker(int kind) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // Taken out of its old cell first, then put across columns 0 to 2 of the new row.
    grid->removeWidget(Shape1);
    grid->addWidget(Shape1, kind, 0, 1, 3);
    Shape1->raise();
    Shape1->show();
}

void frmMakeTorp::cmdHelp_Click() { ShowHelpContents(AmmunitionHelpTopic(workspace_)); }

void frmMakeTorp::cmdClose_Click() {
    // Committed before the redraw is requested, so the chart is drawn from the changed records.
    // The unload below runs Form_Unload, which commits the same workspace again, so committing
    // twice must give the same result as once.
    CommitAmmunitionToRecords(workspace_, Records(), Tables());
    if (IsOpen(Screen::Chart)) RequestChartRedraw();
    Unload();
}

}  // namespace vk
