// The starbase screen's operations: the opener, the refresh, the scan map
// and the point description; and the openers of the build windows (least
// forms until those windows are built).
#include <QImage>

#include "chart/ui/qt_chart_canvas.h"
#include "planets/planet_screen.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "platform/operations.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/race_summary.h"
#include "starbases/ammunition.h"
#include "starbases/base_map.h"
#include "starbases/base_screen.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_access.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_order_windows.h"
#include "starbases/ui/frmLoadTorp.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "store/session.h"

namespace vk {

namespace starbases {
namespace {

using platform::FromAnsi;
using starbases_ui::OwnShipName;
using starbases_ui::PlanetEntryOf;
using starbases_ui::Records;
using starbases_ui::SetText;
using starbases_ui::Tables;

BaseScreenView DescribeShownBase() {
    const std::int16_t id = Records().CurrentPlanetId;
    std::int16_t note = 0;
    if (id > 0) HasNote(kNoteKindPlanet, id, note);
    const ScanClickState& scan = Openers().scan;
    const BaseScreenSources sources{
        Tables(), CurrentSpecTables(), CurrentPlayer(), id, id > 0 ? GetPlanetName(id) : std::string(), note == 1,
        scan.ScanPointDx, scan.ScanPointDy, [](std::int16_t ship) {
            ReadShip2(Records(), Tables().ships[static_cast<std::size_t>(ship)].RecordIndex);
            return Records().WorkShip2;
        }};
    return DescribeBaseScreen(PlanetAsShown(Records().WorkPlanet), Records().WorkBase, sources);
}

void ShowView(frmSbase& s, const BaseScreenView& v) {
    SetText(s.lblPlanet, v.lblPlanet);
    s.lblPlanet->repaint();
    SetText(s.lblID, v.lblID);
    SetText(s.lblFcode, v.lblFcode);
    s.ShowFigures(v);
    if (v.shipyard.comboText) s.ShowShipyardText(FromAnsi(*v.shipyard.comboText));
    SetText(s.lblFixRecycle, v.shipyard.action);
    SetText(s.lblShipname, v.shipyard.shipName);
    s.loadBaseMissions();
    DescribeBasePoint();
    s.cmdShip->setVisible(v.cmdShip);
    s.cmdShip->setEnabled(v.cmdShip);
    s.cmdLoadTorp->setEnabled(v.cmdLoadTorp);
    if (v.cmdV) s.cmdV->setEnabled(*v.cmdV);
    if (v.cmdX) s.cmdX->setEnabled(*v.cmdX);
    s.ShowBuildOrderSummary(true);
    s.ledNOTE->setVisible(v.ledNOTE);
    s.cmdD10->setEnabled(v.defenseButtons);
    s.cmdDefense->setEnabled(v.defenseButtons);
}

// The current planet's position, and whether there is one to draw around.
const PlanetEntry* CurrentPlanet() {
    const std::int16_t id = Records().CurrentPlanetId;
    return IsPlanetId(id) && id > 0 ? &PlanetEntryOf(id) : nullptr;
}

}  // namespace

void ShowBaseScreen() {
    VK_OVERRIDABLE(ShowBaseScreen);
    PlaySoundEffect(2);
    RecordState& records = Records();
    const RaceTables& tables = Tables();
    const int current = records.CurrentPlanetId;
    if (IsPlanetId(current) && tables.planets[static_cast<std::size_t>(current)].BaseRecordIndex > 0) {
        WriteStarbaseRecord(records, tables.planets[static_cast<std::size_t>(current)].BaseRecordIndex);
    }
    if (!HasOwnStarbase(tables, CurrentSession().race)) return;
    if (IsOpen(Screen::Starbase)) {
        frmSbase::Default().activateWindow();
        return;
    }
    auto& dialog = Shell().Dialog;
    MarkOpen(Screen::Starbase);
    dialog.PickedId = kPickedIdScreenOpening;
    frmSbase& base = frmSbase::Default();
    base.Show();
    base.activateWindow();
    dialog.PickedId = 0;
    DoEvents();
    // The race, or the screen, may have gone while the events ran.
    if (base.IsUnloaded() || !RecordFileOpen(RecordKind::Starbase)) return;
    RefreshBaseScreen();
    DescribeBasePoint();
    DrawBaseScanMap();
}

platform::Form& LoadBaseScreen() {
    VK_OVERRIDABLE(LoadBaseScreen);
    return frmSbase::Default();
}

// The current planet's own base, else the next own planet with one, which
// becomes current through the planet-switch routine (the open planet screen
// follows it): the base's records are read afresh and the screen filled.
// With no base at all the screen hides.
void RefreshBaseScreen() {
    VK_OVERRIDABLE(RefreshBaseScreen);
    frmSbase& screen = frmSbase::Default();
    const std::int16_t next = ChooseShownBase(Tables(), CurrentPlayer(), Records().CurrentPlanetId);
    if (next != 0 && next != Records().CurrentPlanetId) planets::MakePlanetCurrent(next);
    const std::int16_t shown = RefreshBaseRecords(Records(), Tables(), CurrentPlayer());
    screen.ShownBase = shown;
    if (shown == 0) {
        MarkHidden(Screen::Starbase);
        screen.Hide();
        CloseBuildOrderWindow();
    }
    ShowView(screen, DescribeShownBase());
}

// The open screen follows the current planet: its base shown, or the screen
// closed (as its Close does) when it has none.
void FollowCurrentPlanet() {
    VK_OVERRIDABLE(FollowCurrentPlanet);
    if (!IsOpen(Screen::Starbase)) return;
    if (!starbases_ui::CurrentHasBase()) {
        CloseBaseScreen();
        MarkHidden(Screen::Starbase);  // also while the window is not loaded
        return;
    }
    RefreshBaseScreen();
    DrawBaseScanMap();
    DescribeBasePoint();
}

// Settles a pending click and draws the map around the base's planet.
void DrawBaseScanMap() {
    VK_OVERRIDABLE(DrawBaseScanMap);
    const PlanetEntry* at = CurrentPlanet();
    if (!at) return;
    frmSbase& screen = frmSbase::Default();
    platform::PictureBox& map = *screen.PicMap;
    BaseMapResult drawn;
    map.DrawPicture([&](QImage& image) {
        QtChartCanvas canvas(image, map.BackColor(), false);
        RaceColors& colors = CurrentRaceColors();
        const PlanetMapScene scene{Tables(), colors.PlanetColors, colors.RaceColorTable, CurrentMapObjects(),
                                   CurrentPlayer(), Records().CurrentPlanetId};
        drawn = vk::DrawBaseScanMap(canvas, Openers().scan, scene, CurrentStarbaseScreen().JumpTargetPlanet);
    });
    if (drawn.objectAtPoint) DescribeBasePoint();
    if (drawn.cmdX) screen.cmdX->setEnabled(*drawn.cmdX);
}

void DescribeBasePoint() {
    VK_OVERRIDABLE(DescribeBasePoint);
    const PlanetEntry* at = CurrentPlanet();
    if (!at) return;
    const PointSources sources{Tables(), CurrentContacts(), CurrentPlayer(), [](int planet) { return GetPlanetName(planet); },
                               [](std::int16_t race) { return RaceName(race, 3); }, OwnShipName};
    const ScanClickState& scan = Openers().scan;
    const PointDescription point = DescribePlanetPoint(sources, at->X, at->Y, scan.ScanPointDx, scan.ScanPointDy);
    frmSbase& screen = frmSbase::Default();
    SetText(screen.lblScan, point.scan);
    SetText(screen.lblDistance, point.distance);
}

// The torpedo and fighter building window, modal, on the current base; its
// copy reaches the records as it unloads.
void ShowAmmunitionBuilding() {
    VK_OVERRIDABLE(ShowAmmunitionBuilding);
    frmMakeTorp::Default().Show(platform::ShowMode::Modal);
    if (frmMakeTorp::IsLoaded()) frmMakeTorp::UnloadDefault();
}

// The screen's own Close, when it is open.
void CloseBaseScreen() {
    VK_OVERRIDABLE(CloseBaseScreen);
    if (IsOpen(Screen::Starbase) && frmSbase::IsLoaded()) frmSbase::Default().cmdClose->Press();
}

// The loading window, modal, for the current ship at the current planet's
// base. A ship whose torpedo type is not in the table is told so and the
// window stays closed; a ship that carries neither does not open it.
void ShowLoadTorpedoes() {
    VK_OVERRIDABLE(ShowLoadTorpedoes);
    const ShipRecord& ship = Records().WorkShip;
    const LoadingKind kind = LoadingKindOf(ship);
    if (kind.unknownTorpedoType) {
        platform::MsgBox(FromAnsi(UnknownTorpedoTypeText(ship)), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation);
        return;
    }
    if (kind.kind == AmmunitionKind::None) return;
    frmLoadTorp::Default().Show(platform::ShowMode::Modal);
    if (frmLoadTorp::IsLoaded()) frmLoadTorp::UnloadDefault();
}

// The open screen shows the planet's stock and writes the base (its hidden
// cmdUpDateTech); while a ship is composed, the build order's stock (its
// hidden cmdBuildTech).
void UpdateBaseTech() {
    VK_OVERRIDABLE(UpdateBaseTech);
    if (!frmSbase::IsLoaded()) return;
    frmSbase& screen = frmSbase::Default();
    screen.cmdUpDateTech->Press();
    // While a ship is composed its workspace holds the planet's true money and minerals.
    if (IsOpen(Screen::BuildOrder)) screen.cmdBuildTech->Press();
}

// The base is written and its screen shows the sale as a fresh opening
// shows the planet's money and supplies.
void ShowStructuresSaleOnBase() {
    VK_OVERRIDABLE(ShowStructuresSaleOnBase);
    if (IsOpen(Screen::Starbase)) UpdateBaseTech();
}

const operations::Registration kBaseScreenOperationsOperations{
    VK_OPERATION(ShowBaseScreen),          VK_OPERATION(LoadBaseScreen),          VK_OPERATION(RefreshBaseScreen),
    VK_OPERATION(DrawBaseScanMap),         VK_OPERATION(DescribeBasePoint),       VK_OPERATION(ShowAmmunitionBuilding),
    VK_OPERATION(ShowLoadTorpedoes),       VK_OPERATION(UpdateBaseTech),          VK_OPERATION(CloseBaseScreen),
    VK_OPERATION(ShowStructuresSaleOnBase), VK_OPERATION(FollowCurrentPlanet),
};

}  // namespace starbases
// As the opener fills the screen, from the working records: the base's
// panels, its map and the map point.
void frmSbase::ShowAgain() {
    if (!IsOpen(Screen::Starbase) || ShownBase != CurrentRecords().CurrentPlanetId || !starbases_ui::CurrentHasBase()) return;
    starbases::ShowView(*this, starbases::DescribeShownBase());
    starbases::DescribeBasePoint();
    starbases::DrawBaseScanMap();
}

}  // namespace vk
