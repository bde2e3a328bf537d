// The starbase screen's orders (tech levels, defence, shipyard, primary
// order, supplies, the build windows), each acting only while the base shown
// is the current planet's own, its money labels, stepping from base to base
// and the summary of the base's ship build order.
#include <QPixmap>

#include <string>
#include <vector>

#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/list_lines.h"
#include "platform/message_box.h"
#include "planets/planet_selection.h"
#include "shell/screen_openers.h"
#include "shell/ui/shell_ops.h"
#include "ships/cargo_transfer.h"
#include "ships/ship_orders.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/base_screen.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/notify.h"
#include "store/number_text.h"
#include "store/picture_archive.h"
#include "store/spec_tables.h"
#include "store/session.h"

namespace vk {

namespace {

using platform::FromAnsi;
using platform::PlainToolTip;
using starbases_ui::OwnShipName;
using starbases_ui::PlanetEntryOf;
using starbases_ui::Records;
using starbases_ui::SetText;
using starbases_ui::Tables;

// The planet's open windows show a changed stock row.
void ShowPlanetStock(int row, std::int32_t amount) { planets::ShowTransporterCargo(row, amount); }

// The open ship build order window's workspace, which holds the true money meanwhile.
BuildWorkspace* OpenBuildWorkspace() {
    return IsOpen(Screen::BuildOrder) ? &CurrentShipBuildOrder().workspace() : nullptr;
}

std::int16_t ChooseOwnShipAtBase(const char* pickerMode) {
    const ShipChoice ships = OwnShipsAt(Tables(), CurrentPlayer(), Records().CurrentPlanetId);
    if (ships.count == 0) return 0;
    return ships.needsPicker() ? ships::PickShip(pickerMode, ships.ship).ship : ships.ship;
}

}  // namespace

// --- whose money ---------------------------------------------------------------------------

bool frmSbase::OrdersReachShownBase() const { return BaseOrdersReachShownBase(ShownBase, Records(), Tables()); }

// --- money ------------------------------------------------------------------------------

void frmSbase::ShowBaseMoney() {
    const std::int32_t money = Records().WorkPlanet.Megacredits;
    ShowPlanetStock(kRowMegacredits, money);
    SetText(lblMoney, BaseMoneyText(money));
}

void frmSbase::ShowFigures(const BaseScreenView& view) {
    const std::pair<platform::Label*, const std::string*> labels[] = {
        {lblDefense, &view.lblDefense}, {lblDamage, &view.lblDamage}, {lblFighters, &view.lblFighters},
        {lblHtech, &view.lblHtech},     {lblEtech, &view.lblEtech},   {lblWtech, &view.lblWtech},
        {lblTtech, &view.lblTtech},     {lblEleN, &view.lblEleN},     {lblEleD, &view.lblEleD},
        {lblEleT, &view.lblEleT},       {lblEleM, &view.lblEleM},     {lblMoney, &view.lblMoney},
        {lblEleS, &view.lblEleS},
    };
    for (const auto& [label, text] : labels) SetText(label, *text);
    const std::pair<platform::HScrollBar*, int> bars[] = {{scrollHulls, view.scrollHulls},
                                                          {scrollEngines, view.scrollEngines},
                                                          {scrollWeapon, view.scrollWeapon},
                                                          {scrollTorpedoes, view.scrollTorpedoes}};
    for (const auto& [bar, level] : bars) {
        platform::NoLoop quiet(*bar);
        bar->SetValue(level);
    }
}

// After every order: each figure shown is the records' (the order may have
// taken minerals as well as money; while a ship is composed its workspace
// holds the planet's true money and minerals, and they show), the base's
// records are written and the open windows follow.
void frmSbase::ShowFundsAndSaveBase() {
    ShowFigures(DescribeBaseFigures(PlanetAsShown(Records().WorkPlanet), Records().WorkBase));
    WriteBaseRecords();
    shell::FollowOrder();
}

// While a ship is composed the figures follow the build order's workspace,
// which holds the planet's true money and minerals meanwhile.
void frmSbase::cmdBuildTech_Click() {
    ShowFigures(DescribeBaseFigures(PlanetAsShown(Records().WorkPlanet), Records().WorkBase));
}

void frmSbase::cmdUpDateTech_Click() { ShowFundsAndSaveBase(); }

// --- tech levels --------------------------------------------------------------------------

platform::HScrollBar* frmSbase::BarOf(TechKind kind) const {
    switch (kind) {
        case TechKind::Engines: return scrollEngines;
        case TechKind::Hulls: return scrollHulls;
        case TechKind::Beams: return scrollWeapon;
        case TechKind::Torpedoes: return scrollTorpedoes;
    }
    return scrollEngines;
}

platform::Label* frmSbase::LevelLabelOf(TechKind kind) const {
    switch (kind) {
        case TechKind::Engines: return lblEtech;
        case TechKind::Hulls: return lblHtech;
        case TechKind::Beams: return lblWtech;
        case TechKind::Torpedoes: return lblTtech;
    }
    return lblEtech;
}

// One level per call, whatever the bar shows; the question names its cost,
// and Yes buys that level at that cost. The bar then shows the level again,
// whatever the answer.
void frmSbase::UpgradeTech(TechKind kind) {
    if (!OrdersReachShownBase()) return;
    const TechOffer offer = OfferTechUpgrade(Records().WorkBase, Records().WorkPlanet, kind);
    if (!offer.affordable) {
        platform::MsgBox(FromAnsi(offer.text));
        ShowTechLevel(kind);
        return;
    }
    starbases::CloseBuildOrderWindow();
    const auto answer = platform::MsgBox(FromAnsi(offer.text), platform::MsgButtons::YesNo,
                                         platform::MsgIcon::Question, FromAnsi(offer.title));
    if (answer != platform::MsgAnswer::Yes) {
        ShowTechLevel(kind);
        return;
    }
    if (!BuyOfferedTechLevel(Records().WorkBase, Records().WorkPlanet, offer)) {
        PlaySoundEffect(kRefusedSound);
        ShowFundsAndSaveBase();
        return;
    }
    ShowBaseMoney();
    SetText(LevelLabelOf(kind), StrForm(TechLevelOf(Records().WorkBase, kind)));
    ShowFundsAndSaveBase();
}

// The kind's bar on the base's level, without its change handler reacting.
void frmSbase::ShowTechLevel(TechKind kind) {
    platform::HScrollBar* bar = BarOf(kind);
    platform::NoLoop quiet(*bar);
    bar->SetValue(TechLevelOf(Records().WorkBase, kind));
}

void frmSbase::TechBarChanged(TechKind kind) {
    platform::HScrollBar* bar = BarOf(kind);
    if (platform::IsNoLoop(*bar)) return;
    if (TechBarChange(bar->Value(), TechLevelOf(Records().WorkBase, kind)) == TechBarAction::OfferLevel) {
        UpgradeTech(kind);
        return;
    }
    ShowTechLevel(kind);
}

// --- defence ------------------------------------------------------------------------------

void frmSbase::cmdDefense_Click() {
    if (!OrdersReachShownBase()) return;
    starbases::CloseBuildOrderWindow();
    AfterDefenseOrder(BuyDefense(Records().WorkBase, Records().WorkPlanet, 1));
}

void frmSbase::cmdD10_Click() {
    if (!OrdersReachShownBase()) return;
    starbases::CloseBuildOrderWindow();
    AfterDefenseOrder(BuyDefense(Records().WorkBase, Records().WorkPlanet, 10));
}

// Bought or refused, the base's records are written.
void frmSbase::AfterDefenseOrder(bool bought) {
    if (bought) {
        ShowBaseMoney();
        ShowPlanetStock(kRowDuranium, Records().WorkPlanet.Duranium);
        SetText(lblDefense, StrForm(Records().WorkBase.Defense));
    } else {
        PlaySoundEffect(kRefusedSound);
    }
    ShowFundsAndSaveBase();
}

// --- shipyard and primary order -------------------------------------------------------------

void frmSbase::ShowShipyardText(const QString& text) { cbFixRecycle->SetText(text); }

void frmSbase::cbFixRecycle_Change() {
    if (!OrdersReachShownBase()) return;
    const auto choice = ShipyardChoiceOf(platform::ToAnsi(cbFixRecycle->Text()));
    if (!choice) return;
    if (*choice == ShipyardChoice::Reset) {
        SetShipyardOrder(Records().WorkBase, ShipyardChoice::Reset, 0, Tables().ships);
        lblFixRecycle->SetCaption(QString());
        lblShipname->SetCaption(QString());
    } else {
        ChooseShipyardShip(*choice);
    }
    shell::FollowOrder();
}

// Fix or recycle an own ship at the base (the picker when there are several);
// with none, or the picker closed, the order stays as it was.
void frmSbase::ChooseShipyardShip(ShipyardChoice choice) {
    const std::int16_t ship = ChooseOwnShipAtBase("sbaseX");
    StarbaseRecord& base = Records().WorkBase;
    if (!SetShipyardOrder(base, choice, ship, Tables().ships)) return;
    const ShipyardLabels labels = DescribeShipyard(base, Tables().ships, OwnShipName);
    SetText(lblFixRecycle, labels.action);
    SetText(lblShipname, labels.shipName);
}

// The list the player may hold open stays as it is; the base's order is chosen.
void frmSbase::loadBaseMissions() {
    platform::NoLoop quiet(*cbPrimOrder);
    std::vector<platform::ListLine> lines;
    for (const std::string& name : BaseMissionList()) lines.push_back({FromAnsi(name)});
    platform::FillLines(*cbPrimOrder, lines);
    cbPrimOrder->SetListIndex(BaseMissionIndex(Records().WorkBase));
}

void frmSbase::cbPrimOrder_Change() {
    if (platform::IsNoLoop(*cbPrimOrder) || !OrdersReachShownBase()) return;
    SetBaseMission(Records().WorkBase, cbPrimOrder->ListIndex());
    shell::FollowOrder();
}

// --- supplies and structures -------------------------------------------------------------

void frmSbase::cmdSell_Click() {
    planets::ShowStructures();
    if (IsOpen(Screen::Planet)) planets::RefreshPlanetScreen();
    starbases::RefreshBaseScreen();
    shell::FollowOrder();
}

void frmSbase::cmdSellAll_Click() {
    if (!OrdersReachShownBase()) return;
    PlanetRecord& planet = Records().WorkPlanet;
    const std::int16_t id = Records().CurrentPlanetId;
    std::int32_t noSales = 0;
    std::int32_t& sold = IsPlanetId(id) ? Tables().planets[static_cast<std::size_t>(id)].SuppliesSold : noSales;
    BuildWorkspace* const composing = OpenBuildWorkspace();
    if (SellBaseSupplies(planet, sold, composing) > 0) PlaySoundEffect(kSaleSound);
    // While a ship is composed its workspace holds the planet's true money.
    planets::ShowTransporterCargo(kRowMegacredits, composing ? composing->Megacredits : planet.Megacredits);
    planets::ShowTransporterCargo(kRowSupplies, planet.Supplies);
    if (IsOpen(Screen::Planet) && sold > 0) planets::OfferUndoSale();
    ShowFundsAndSaveBase();
    if (composing) cmdBuildTech->Press();
}

// --- the build and loading windows ---------------------------------------------------------

void frmSbase::cbBuildNew_Click() {
    if (OrdersReachShownBase()) starbases::ShowShipBuildOrder();
}

void frmSbase::cmdBuildTorp_Click() {
    if (!OrdersReachShownBase()) return;
    starbases::CloseBuildOrderWindow();
    starbases::ShowAmmunitionBuilding();
    if (IsUnloaded()) return;  // gone while the window's events ran
    ShowFigures(DescribeBaseFigures(Records().WorkPlanet, Records().WorkBase));
    shell::FollowOrder();
}

// The ship to load becomes current; with exactly one own ship at the base
// the loading window opens for it without the picker.
void frmSbase::cmdLoadTorp_Click() {
    if (!OrdersReachShownBase()) return;
    const std::int16_t ship = ChooseOwnShipAtBase("loadftX");
    if (ship <= 0) return;
    if (!ships::MakeShipCurrent(ship)) return;  // the open ship screen follows
    if (IsOpen(Screen::Ship) && IsOpen(Screen::Waypoint)) ships::SelectMainWaypoint();
    starbases::ShowLoadTorpedoes();
}

// --- stepping -------------------------------------------------------------------------------

void frmSbase::StepToNextBase() { StepToBase(StepDirection::Next); }
void frmSbase::StepToPreviousBase() { StepToBase(StepDirection::Previous); }

void frmSbase::StepToBase(StepDirection direction) {
    const std::int16_t current = Records().CurrentPlanetId;
    const std::int16_t to = StepBase(direction, Tables(), CurrentPlayer(), current);
    if (to == 0 || to == current) return;
    loadBaseMissions();
    Updatestats(to);
}

// The base becomes current through the planet-switch routine: the old base
// is written before the new one is read, the build order window (whose
// workspace belongs to the old base) closed first, and the open planet
// screen and this one follow.
void frmSbase::Updatestats(std::int16_t planetId) {
    const bool below = DefenseButtonsEnabled(Records().WorkBase);
    cmdD10->setEnabled(below);
    cmdDefense->setEnabled(below);
    if (IsShownPlanet(Tables(), CurrentPlayer(), planetId)) {
        ScanClickState& click = Openers().scan;
        click.ScanPointDx = click.ScanPointDy = 0;
        planets::MakePlanetCurrent(planetId);
        if (!IsOpen(Screen::Starbase)) {
            Hide();
            MarkHidden(Screen::Starbase);
        }
        platform::NoLoop quiet(*cbPrimOrder);
        cbPrimOrder->SetListIndex(BaseMissionIndex(Records().WorkBase));
    }
    ShowBuildOrderSummary(true);
    if (IsOpen(Screen::PlanetNote)) activateWindow();
}

// --- the build order summary --------------------------------------------------------------

namespace {

// The hull picture from the program's picture archive, read in memory.
QPixmap HullPicture(int number) {
    QPixmap picture;
    if (number <= 0) return picture;
    if (const auto bytes = ReadProgramPicture(PictureSet::First, number))
        picture.loadFromData(bytes->data(), static_cast<uint>(bytes->size()));
    return picture;
}

}  // namespace

void frmSbase::ShowBuildOrderSummary(bool picture) {
    const BuildOrderSummary summary = DescribeBuildOrder(Records().WorkBase.BuildOrder, CurrentSpecTables());
    if (!summary.ordered) {
        imgBuild->ClearPicture();
        imgBuild->setToolTip(QString());
        for (platform::Label* label : {lbHull, lbEngins, lbWeapons, lbTorpedoes}) label->SetCaption(QString());
        return;
    }
    if (picture) {
        const QPixmap hull = HullPicture(summary.picture);
        if (hull.isNull()) imgBuild->ClearPicture();
        else imgBuild->SetPicture(hull);
    }
    imgBuild->setToolTip(PlainToolTip(summary.toolTip));
    SetText(lbHull, summary.hull);
    SetText(lbEngins, summary.engine);
    SetText(lbWeapons, summary.beam);
    SetText(lbTorpedoes, summary.torpedoes);
}

}  // namespace vk
