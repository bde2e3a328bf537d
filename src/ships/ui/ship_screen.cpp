#include "ships/ui/ship_screen.h"

#include <filesystem>
#include <vector>

#include "chart/chart_view.h"
#include "chart/ui/chart_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/picture_loaders.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "platform/operations.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "ships/ship_display.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_local_map.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/ship_window_parts.h"
#include "tools/ui/tool_ops.h"
#include "store/contacts.h"
#include "store/fatal.h"
#include "store/files.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

using platform::FromAnsi;
using platform::PlainCaption;


ShipSpecsInUse SpecsInUse() {
    const SpecTables& spec = CurrentSpecTables();
    return {spec.WorkHullSpec, spec.WorkEngineSpec, spec.WorkBeamSpec, spec.WorkTorpedoSpec};
}

ShipSurroundings Surroundings() { return {CurrentRaceTables(), CurrentPlayer(), CurrentRecords().CurrentShipId}; }

void SetText(platform::Label* label, const std::string& text) { label->SetCaption(PlainCaption(text)); }

// The hull picture is announced to the delayed loader, which loads it on
// the race window's fourth tick.
void AnnounceHullPicture(int pictureNumber) {
    const auto& folder = CurrentSession().pictureFolder;
    if (folder.empty()) return;
    const auto path = ResolveFile(folder, HullPictureFileName(pictureNumber));
    ships::UpdateShipPicture(path.string(), kPictureAnnounce);
}

void ShowPanel(frmShip& screen, const ShipPanelTexts& t) {
    SetText(screen.lblName, t.name);
    SetText(screen.lblID, t.id);
    screen.frSpecs->SetCaption(PlainCaption(t.specsCaption));
    SetText(screen.lblEleN, t.fuel);
    SetText(screen.lblEngines, t.engines);
    SetText(screen.lblWeapons, t.weapons);
    SetText(screen.lblTB, t.bayTitle);
    SetText(screen.lblNTB, t.ammoTitle);
    SetText(screen.lblTubes, t.tubes);
    SetText(screen.lblFish, t.ammo);
    SetText(screen.lblDamage, t.damage);
    platform::SetForeColor(*screen.lblDamage, platform::ConsoleColor(t.damageColour));
    SetText(screen.lblCash, t.cash);
    SetText(screen.lblCrew, t.crew);
    SetText(screen.lblEleC, t.colonists);
    SetText(screen.lblEleS, t.supplies);
    SetText(screen.lblEleD, t.duranium);
    SetText(screen.lblEleT, t.tritanium);
    SetText(screen.lblEleM, t.molybdenum);
    SetText(screen.lblTotalCargo, t.totalCargo);
    SetText(screen.lblFcode, t.friendlyCode);
    screen.cbEnemy->SetListIndex(t.enemyIndex);
    SetText(screen.lblMIssion, t.mission);
    AnnounceHullPicture(t.pictureNumber);
    screen.cmdT->setEnabled(t.transferToShip);
    screen.cmdD->setEnabled(t.detectMinerals);
    screen.cmdC->setEnabled(t.transferToPlanet);
    screen.cmdJettison->setEnabled(t.jettison);
    screen.cmdInfo->setVisible(t.transferPending);
    screen.ledNOTE->setVisible(t.hasNote);
    SetText(screen.lblIdTargetMision, t.missionTarget);
}

void RefreshCompanions() {
    if (IsOpen(Screen::Waypoint)) UpdateWaypointWindow();
    if (IsScreenLoaded(Screen::Task)) tools::UnloadTaskWindow();
    MarkUnloaded(Screen::Task);
    if (IsOpen(Screen::ShipNote)) {
        messages::ShowShipNoteWindow(CurrentRecords().CurrentShipId);
        if (IsOpen(Screen::Ship)) frmShip::Default().Show();
    }
}

// The windows whose orders go to the ship being left close as their own
// Close does, while it is still current: the hyperjump list (built for its
// position), a coordinate dialog for its waypoints, and the cargo windows,
// which commit what they moved.
void CloseOrdersOfShipLeft() {
    if (frmHyper::IsLoaded()) frmHyper::Default().cmdClose->Press();
    if (frmXY::IsLoaded() && frmXY::Default().isVisible() && frmXY::Default().Tag != QStringLiteral("FleetX"))
        frmXY::Default().cmdCancel->Press();
    if (frmSTrans::IsLoaded() && frmSTrans::Default().isVisible()) frmSTrans::Default().cmdClose->Press();
    if (frmPTrans::IsLoaded() && frmPTrans::Default().isVisible()) frmPTrans::Default().cmdClose->Press();
    if (frmJettison::IsLoaded() && frmJettison::Default().isVisible()) frmJettison::Default().cmdClose->Press();
}

// The open windows show the ship now current: the ship screen with its
// maps and companions (waypoint, task and note windows), else those
// companions alone; the transfer list, the fleet window, and a visual scan
// of the ship left.
void FollowCurrentShip(std::int16_t left) {
    const std::int16_t id = CurrentRecords().CurrentShipId;
    if (IsOpen(Screen::Ship)) {
        ships::RefreshShipScreen();
        ships::DrawShipScanMap();
        ships::ShowShipNavigation();
        ships::checkIfLoadButtonMaybeEnabled();
    } else {
        RefreshCompanions();
    }
    if (frmINFO::IsLoaded() && frmINFO::Default().isVisible()) frmINFO::Default().cmdGrab->Press();
    if (left != id && IsOpen(Screen::VisualScan) && frmVScan::IsLoaded() && frmVScan::Default().ScannedShipId == left)
        ships::ShowVisualScan(id);
    ships::RefreshFleetScreen();
    RequestChartRedraw();
}

std::optional<std::array<std::int32_t, 2>> ChartCursor() {
    const ChartViewState& view = CurrentChart().view;
    return std::array<std::int32_t, 2>{view.CursorX, view.CursorY};
}

NavigationSources NavigationSourcesOfProgram() {
    return {
        CurrentContacts(),
        CurrentMapObjects(),
        CurrentNotesAuto().WorkShipAuto,
        ChartCursor(),
        [](int planet) { return GetPlanetName(planet); },
        [](int race) { return RaceName(static_cast<std::int16_t>(race), 3); },
        [](std::int16_t id) {
            ReadShip2(CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
            return CurrentRecords().WorkShip2.Name;
        },
    };
}

void OfferHyperjump(frmShip& screen) {
    ShipRecord& ship = CurrentRecords().WorkShip;
    if (!shipui::AskHyperjumpCode(ship)) return;
    screen.lblFcode->SetCaption(PlainCaption(" " + ship.FriendlyCode));
    WriteShownShip();
}


void ShowNavigation(frmShip& screen, const NavigationTexts& t) {
    SetText(screen.lblLocation, t.location);
    SetText(screen.lblWaypoint, t.waypoint);
    SetText(screen.lblDistance, t.distance);
    SetText(screen.lblETA, t.eta);
    platform::SetForeColor(*screen.lblETA, platform::ConsoleColor(t.etaColour));
    SetText(screen.lblBurn, t.burn);
    SetText(screen.lblMass, t.mass);
    screen.cmdV->setEnabled(t.scanAtWaypoint);
    screen.cmdB->setVisible(t.starbaseHere);
    screen.cmdS->setVisible(t.otherOwnShipHere);
    screen.cmdP->setVisible(t.ownPlanetHere);
    screen.cmdFact->setVisible(t.ownPlanetHere);
    screen.cmdL->setVisible(t.somethingElseHere);
    screen.cmdSurvey->setVisible(t.planetRecordHere);
    screen.cmdLock->setVisible(t.lockOffered);
    screen.ledAuto->setVisible(t.autoWaypointOn);
    // A changed selection runs the warp handler, as a choice by the player does.
    screen.cbWarp->SetListIndex(t.warpIndex);
}

// The panel of the working ship, as RefreshShipScreen fills it once the
// ship is read.
void ShowWorkShipPanel(frmShip& screen) {
    const RecordState& records = CurrentRecords();
    std::int16_t note = 0;
    HasNote(kNoteKindShip, records.CurrentShipId, note);
    ShowPanel(screen, DescribeShipPanel(records.WorkShip, SpecsInUse(), Surroundings(),
                                        ShipMissionName(records.WorkShip.Mission), note == 1));
}

// The masses the ship table lists, by ship id.
std::vector<std::int16_t> ListedMasses() {
    std::vector<std::int16_t> masses;
    for (const ShipEntry& ship : CurrentRaceTables().ships) masses.push_back(ship.Mass);
    return masses;
}

// The ship screen computed a ship's mass anew: the windows that list it
// (the ships in orbit of the planet screen) show it at once.
void FollowMassesComputed(const std::vector<std::int16_t>& listed) {
    if (ListedMasses() != listed) shell::FollowOrder();
}

// The navigation panel of the working ship; its mass goes into the ship table.
void ShowWorkShipNavigation(frmShip& screen) {
    const ShipRecord& ship = CurrentRecords().WorkShip;
    const NavigationTexts texts = DescribeNavigation(ship, SpecsInUse(), Surroundings(), NavigationSourcesOfProgram());
    if (IsShipId(ship.Id)) CurrentRaceTables().ships[static_cast<std::size_t>(ship.Id)].Mass = texts.storedMass;
    ShowNavigation(screen, texts);
}

}  // namespace

void ShowShipCargo() {
    SetText(frmShip::Default().lblTotalCargo,
            TotalCargoText(CurrentRecords().WorkShip, CurrentSpecTables().WorkHullSpec));
}

// The working ship as a fresh opening shows it (cargo, mass, fuel and time
// included), without the hyperjump offer and without a warp order. A ship
// pick under way keeps its map where the player moved it.
void frmShip::ShowAgain() {
    const RecordState& records = CurrentRecords();
    const ShipRecord& ship = records.WorkShip;
    if (!IsOpen(Screen::Ship) || !RecordFileOpen(RecordKind::Ship) || !IsShipId(ship.Id) ||
        ship.Id != records.CurrentShipId)
        return;
    lblIdTargetMision->SetCaption(QString());
    platform::NoLoop quietWarp(*cbWarp);
    platform::NoLoop quietEnemy(*cbEnemy);
    ShowWorkShipPanel(*this);
    ShowWorkShipNavigation(*this);
    if (CurrentShipMap().PickMode == 1) DrawShipPickMap(*PicMap);
    else ships::DrawShipScanMap();
    setButtonLoadTorps(LoadingPlanet(ship, CurrentRaceTables().planets, CurrentPlayer()) != 0);
}

namespace ships {

void ShowShipScreen() {
    VK_OVERRIDABLE(ShowShipScreen);
    const std::vector<std::int16_t> listed = ListedMasses();
    PlaySoundEffectWait(2);
    auto& dialog = Shell().Dialog;
    dialog.PickedId = kPickedIdScreenOpening;
    frmShip& ship = frmShip::Default();
    ship.Show();
    ship.setButtonLoadTorps(false);
    checkIfLoadButtonMaybeEnabled();
    ship.activateWindow();
    ship.setFocus();
    DoEvents();
    dialog.PickedId = 0;
    // The race, or the screen, may have gone while the events ran.
    if (ship.IsUnloaded() || !RecordFileOpen(RecordKind::Ship)) return;
    MarkOpen(Screen::Ship);
    RefreshShipScreen();
    DrawShipScanMap();
    ShowShipNavigation();
    if (IsOpen(Screen::Waypoint)) UpdateWaypointWindow();
    FollowMassesComputed(listed);
}

platform::Form& LoadShipScreen() {
    VK_OVERRIDABLE(LoadShipScreen);
    return frmShip::Default();
}

void RefreshShipScreen() {
    VK_OVERRIDABLE(RefreshShipScreen);
    frmShip& screen = frmShip::Default();
    screen.lblIdTargetMision->SetCaption(QString());
    RecordState& records = CurrentRecords();
    const std::int16_t id =
        ChooseShownShip(CurrentRaceTables(), CurrentPlayer(), records.CurrentShipId, CurrentPreferences().LastShipShown);
    records.CurrentShipId = id;
    if (id == 0) RaiseFatal("ERROR LOADING SHIP DATA");
    LoadShownShip(id);
    RefreshCompanions();
    ShowWorkShipPanel(screen);
}

void ShowShipNavigation() {
    VK_OVERRIDABLE(ShowShipNavigation);
    frmShip& screen = frmShip::Default();
    // The warp list's handler runs this again from inside; the offer is
    // made once, by the outermost call.
    static int depth = 0;
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } nested;
    if (depth == 1) OfferHyperjump(screen);
    ShowWorkShipNavigation(screen);
}

void DrawShipScanMap() {
    VK_OVERRIDABLE(DrawShipScanMap);
    frmShip& screen = frmShip::Default();
    DrawShipScanMapInto(*screen.PicMap, {screen.cbWarpCircles->Value() == 1, screen.cbWarpCirclesAll->Value() == 1,
                                         screen.cbOddWarpCircles->Value() == 1});
}

// The picture is loaded on the fourth count after its announcement, and only
// when its file exists; the image keeps its picture otherwise.
void UpdateShipPicture(const std::string& path, std::int16_t action) {
    VK_OVERRIDABLE(UpdateShipPicture, path, action);
    PictureLoaderState& state = CurrentPictureLoaders().ship;
    const PictureStep step = StepPictureLoader(state, path, action, CurrentPreferences().NoBitmapsOption != 0);
    if (step == PictureStep::Hide) shell::StartPictureTimer();
    if (step == PictureStep::Nothing || !frmShip::IsLoaded()) return;
    platform::Image& image = *frmShip::Default().imgShip;
    switch (step) {
        case PictureStep::ShowAgain:
            image.setVisible(true);
            image.repaint();
            break;
        case PictureStep::Hide:
            image.setVisible(false);
            break;
        case PictureStep::Load: {
            std::error_code error;
            // Without its own picture a hull shows none, never the picture
            // of the ship shown before.
            if (std::filesystem::is_regular_file(state.ShownPath, error))
                image.LoadPicture(QString::fromStdString(state.ShownPath));
            else
                image.ClearPicture();
            image.repaint();
            image.setVisible(true);
            break;
        }
        case PictureStep::Nothing:
            break;
    }
}

void checkIfLoadButtonMaybeEnabled() {
    VK_OVERRIDABLE(checkIfLoadButtonMaybeEnabled);
    frmShip::Default().checkIfLoadButtonMaybeEnabled();
}

void ShowShipAmmunition() {
    VK_OVERRIDABLE(ShowShipAmmunition);
    SetText(frmShip::Default().lblFish, StrForm(CurrentRecords().WorkShip.Ammunition));
    ShowShipCargo();
}

void ClearShipScreen() {
    VK_OVERRIDABLE(ClearShipScreen);
    if (!frmShip::IsLoaded()) return;
    frmShip& ship = frmShip::Default();
    ship.PicMap->Cls();
    ship.lblID->SetCaption(QStringLiteral("X"));
    ship.lblName->SetCaption(QStringLiteral("Unknown"));
    ship.frSpecs->SetCaption(QStringLiteral("?"));
    ship.imgShip->ClearPicture();
}

// The open windows show the orders as they show any other: as their refresh
// shows them.
void ShowPastedShipOrders() {
    VK_OVERRIDABLE(ShowPastedShipOrders);
    if (chart::ChartShowsWaypoints()) RequestChartRedraw();
    shell::FollowOrder();
}

void OfferChartCursorLock(bool offered) {
    VK_OVERRIDABLE(OfferChartCursorLock, offered);
    if (frmShip::IsLoaded()) frmShip::Default().cmdLock->setVisible(offered);
}

void LockWaypointOnChartCursor() {
    VK_OVERRIDABLE(LockWaypointOnChartCursor);
    if (frmShip::IsLoaded()) frmShip::Default().cmdLock->Press();
}

void CloseShipScreen() {
    VK_OVERRIDABLE(CloseShipScreen);
    if (IsOpen(Screen::Ship) && frmShip::IsLoaded()) frmShip::Default().cmdClose->Press();
}

bool MakeShipCurrent(std::int16_t shipId) {
    VK_OVERRIDABLE(MakeShipCurrent, shipId);
    if (!IsShownShip(CurrentRaceTables(), CurrentPlayer(), shipId)) return false;
    const std::vector<std::int16_t> listed = ListedMasses();
    RecordState& records = CurrentRecords();
    const std::int16_t left = records.CurrentShipId;
    const bool another = shipId != left || records.WorkShip.Id != shipId;
    if (another) CloseOrdersOfShipLeft();
    // The working ship is written only into its own record.
    if (records.WorkShip.Id == records.CurrentShipId) WriteShownShip();
    if (another) LoadShownShip(shipId);
    FollowCurrentShip(left);
    FollowMassesComputed(listed);
    return true;
}

const operations::Registration kShipScreenOperations{
    VK_OPERATION(ShowShipScreen),           VK_OPERATION(LoadShipScreen),        VK_OPERATION(RefreshShipScreen),
    VK_OPERATION(ShowShipNavigation),       VK_OPERATION(DrawShipScanMap),       VK_OPERATION(UpdateShipPicture),
    VK_OPERATION(checkIfLoadButtonMaybeEnabled), VK_OPERATION(ClearShipScreen), VK_OPERATION(ShowShipAmmunition), VK_OPERATION(ShowPastedShipOrders),
    VK_OPERATION(OfferChartCursorLock),     VK_OPERATION(LockWaypointOnChartCursor), VK_OPERATION(CloseShipScreen),
    VK_OPERATION(MakeShipCurrent),
};

}  // namespace ships
}  // namespace vk
