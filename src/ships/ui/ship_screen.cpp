#include "ships/ui/ship_screen.h"

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "shell/ui/screen_procedures.h"
#include "ships/ship_display.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_links.h"
#include "ships/ui/ship_local_map.h"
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

std::int16_t Player() { return static_cast<std::int16_t>(CurrentSession().race); }

ShipSpecsInUse SpecsInUse() {
    const SpecTables& spec = CurrentSpecTables();
    return {spec.WorkHullSpec, spec.WorkEngineSpec, spec.WorkBeamSpec, spec.WorkTorpedoSpec};
}

ShipSurroundings Surroundings() { return {CurrentRaceTables(), Player(), CurrentRecords().CurrentShipId}; }

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

void SetText(platform::Label* label, const std::string& text) { label->SetCaption(FromAnsi(text)); }

void ShowHullPicture(frmShip& screen, int pictureNumber) {
    const auto& folder = CurrentSession().pictureFolder;
    screen.imgShip->ClearPicture();
    if (folder.empty()) return;
    const auto path = ResolveFile(folder, HullPictureFileName(pictureNumber));
    screen.imgShip->LoadPicture(QString::fromStdString(path.string()));
}

void ShowPanel(frmShip& screen, const ShipPanelTexts& t) {
    SetText(screen.lblName, t.name);
    SetText(screen.lblID, t.id);
    screen.frSpecs->SetCaption(FromAnsi(t.specsCaption));
    SetText(screen.lblEleN, t.fuel);
    SetText(screen.lblEngines, t.engines);
    SetText(screen.lblWeapons, t.weapons);
    if (t.bayTitle) SetText(screen.lblTB, *t.bayTitle);
    if (t.ammoTitle) SetText(screen.lblNTB, *t.ammoTitle);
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
    ShowHullPicture(screen, t.pictureNumber);
    screen.cmdT->setEnabled(t.transferToShip);
    screen.cmdD->setEnabled(t.detectMinerals);
    screen.cmdC->setEnabled(t.transferToPlanet);
    screen.cmdJettison->setEnabled(t.jettison);
    screen.cmdInfo->setVisible(t.transferPending);
    screen.ledNOTE->setVisible(t.hasNote);
    SetText(screen.lblIdTargetMision, t.missionTarget);
}

void RefreshCompanions() {
    ShellState& shell = Shell();
    if (shell.ScreenOpenFlags[10] == kScreenOpen) Run(ShipLinksInUse().updateWaypointWindow);
    if (shell.ScreenOpenFlags[11] != 0) Run(ShipLinksInUse().unloadTaskWindow);
    shell.ScreenOpenFlags[11] = 0;
    if (shell.ScreenOpenFlags[13] == kScreenOpen) {
        Run(ShipLinksInUse().reloadShipNote);
        frmShip::Default().Show();
    }
}

NavigationSources Sources() {
    const ShipScreenLinks links = ShipLinksInUse();
    return {
        CurrentContacts(),
        CurrentMapObjects(),
        CurrentNotesAuto().WorkShipAuto,
        links.chartCursor ? links.chartCursor() : std::nullopt,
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
    if (!OffersHyperjump(ship)) return;
    const auto answer = platform::MsgBox(
        QStringLiteral("Possible Hyperjump detected.\r\nShould we set your friendly code to HYP?"),
        platform::MsgButtons::YesNo, platform::MsgIcon::None);
    if (answer != platform::MsgAnswer::Yes) return;
    AcceptHyperjump(ship);
    screen.lblFcode->SetCaption(QStringLiteral("HYP"));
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

}  // namespace

void RefreshShipScreen() {
    frmShip& screen = frmShip::Default();
    screen.lblIdTargetMision->SetCaption(QString());
    RecordState& records = CurrentRecords();
    const std::int16_t id =
        ChooseShownShip(CurrentRaceTables(), Player(), records.CurrentShipId, CurrentPreferences().LastShipShown);
    records.CurrentShipId = id;
    if (id == 0) RaiseFatal("ERROR LOADING SHIP DATA");
    LoadShownShip(id);
    RefreshCompanions();

    std::int16_t note = 0;
    HasNote(kNoteKindShip, id, note);
    ShowPanel(screen, DescribeShipPanel(records.WorkShip, SpecsInUse(), Surroundings(),
                                        ShipMissionName(records.WorkShip.Mission), note == 1));
}

void ShowShipCargo() {
    SetText(frmShip::Default().lblTotalCargo,
            TotalCargoText(CurrentRecords().WorkShip, CurrentSpecTables().WorkHullSpec));
}

void ShowShipNavigation() {
    frmShip& screen = frmShip::Default();
    // The warp list's handler runs this again from inside; the offer is
    // made once, by the outermost call.
    static int depth = 0;
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } nested;
    if (depth == 1) OfferHyperjump(screen);
    const ShipRecord& ship = CurrentRecords().WorkShip;
    const NavigationTexts texts = DescribeNavigation(ship, SpecsInUse(), Surroundings(), Sources());
    if (IsShipId(ship.Id)) CurrentRaceTables().ships[static_cast<std::size_t>(ship.Id)].Mass = texts.storedMass;
    ShowNavigation(screen, texts);
}

void DrawShipScanMap() {
    frmShip& screen = frmShip::Default();
    DrawShipScanMapInto(*screen.PicMap, {screen.cbWarpCircles->Value() == 1, screen.cbWarpCirclesAll->Value() == 1,
                                         screen.cbOddWarpCircles->Value() == 1});
}

void InstallShipScreenProcedures() {
    ScreenProcedures& procs = Procedures();
    procs.RefreshShipScreen = &RefreshShipScreen;
    procs.DrawShipScanMap = &DrawShipScanMap;
    procs.ShowShipNavigation = &ShowShipNavigation;
    procs.setButtonLoadTorps = [](std::int16_t state) { frmShip::Default().setButtonLoadTorps(state != 0); };
    procs.checkIfLoadButtonMaybeEnabled = [] { frmShip::Default().checkIfLoadButtonMaybeEnabled(); };
}

}  // namespace vk
