#include "shell/ui/screen_openers_ui.h"

#include <QCoreApplication>
#include <filesystem>

#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_windows.h"
#include "platform/ansi_text.h"
#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/screen_procedures.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/contacts.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

std::int16_t& Flag(int index) { return Shell().ScreenOpenFlags[static_cast<std::size_t>(index)]; }
bool IsOpen(int index) { return Flag(index) == kScreenOpen; }

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Loads a picture file into an image when it exists; otherwise the image keeps what it shows.
void LoadPictureIfPresent(platform::Image& image, const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) image.LoadPicture(PathText(path));
}

}  // namespace

void DoEvents() { QCoreApplication::processEvents(); }

void ShowShipScreen() {
    ScreenProcedures& procs = Procedures();
    procs.PlaySoundEffectWait(2);
    auto& dialog = Shell().Dialog;
    dialog.PickedId = kPickedIdScreenOpening;
    frmShip& ship = frmShip::Default();
    ship.Show();
    procs.setButtonLoadTorps(0);
    procs.checkIfLoadButtonMaybeEnabled();
    ship.activateWindow();
    ship.setFocus();
    DoEvents();
    Flag(5) = kScreenOpen;
    dialog.PickedId = 0;
    procs.RefreshShipScreen();
    procs.DrawShipScanMap();
    procs.ShowShipNavigation();
    if (IsOpen(10)) {
        dialog.PickedId = procs.SelectedWaypoint();
        procs.PressWaypointUpdateScroll();
    }
}

void ShowPlanetScreen() {
    PlaySoundEffect(2);
    if (!HasOwnPlanet(CurrentRaceTables(), CurrentSession().race)) return;
    if (IsOpen(1)) {
        frmPlanet::Default().activateWindow();
        return;
    }
    ScreenProcedures& procs = Procedures();
    auto& dialog = Shell().Dialog;
    dialog.PickedId = kPickedIdScreenOpening;
    frmPlanet& planet = frmPlanet::Default();
    planet.Show();
    planet.activateWindow();
    dialog.PickedId = 0;
    DoEvents();
    procs.RefreshPlanetScreen();
    procs.DrawPlanetScanMap();
    procs.DescribePlanetPoint();
    planet.vsbPlanet->SetValue(CurrentRecords().CurrentPlanetId);
    Flag(1) = kScreenOpen;
}

void ShowBaseScreen() {
    PlaySoundEffect(2);
    RecordState& records = CurrentRecords();
    const RaceTables& tables = CurrentRaceTables();
    const int current = records.CurrentPlanetId;
    if (IsPlanetId(current) && tables.planets[current].BaseRecordIndex > 0) {
        WriteStarbaseRecord(records, tables.planets[current].BaseRecordIndex);
    }
    if (!HasOwnStarbase(tables, CurrentSession().race)) return;
    if (IsOpen(6)) {
        frmSbase::Default().activateWindow();
        return;
    }
    ScreenProcedures& procs = Procedures();
    auto& dialog = Shell().Dialog;
    Flag(6) = kScreenOpen;
    dialog.PickedId = kPickedIdScreenOpening;
    frmSbase& base = frmSbase::Default();
    base.Show();
    base.activateWindow();
    dialog.PickedId = 0;
    DoEvents();
    procs.RefreshBaseScreen();
    procs.DescribeBasePoint();
    procs.DrawBaseScanMap();
}

void ShowStarChart() {
    PlaySoundEffect(4);
    DoEvents();
    if (IsOpen(7)) {
        frmChart::Default().Show();
        frmChartPan& panel = frmChartPan::Default();
        panel.Show();
        panel.activateWindow();
    } else {
        Flag(7) = kScreenOpen;
        frmChartPan::Default().Show();
        frmChart::Default().Show();
    }
    Shell().ChartRedrawPending = 1;
}

void UpdateBuildPicture(const std::string& path, std::int16_t action) {
    DelayedPicture& state = Openers().structures;
    const PictureStep step =
        AdvancePicture(state, path, action, kStructuresLoadTick, CurrentPreferences().NoBitmapsOption != 0);
    if (step == PictureStep::Nothing || !frmBuild::IsLoaded()) return;
    platform::Image& image = *frmBuild::Default().imgPlanet;
    switch (step) {
        case PictureStep::ShowAgain:
            image.setVisible(true);
            image.repaint();
            break;
        case PictureStep::Hide:
            image.setVisible(false);
            break;
        case PictureStep::Load:
            LoadPictureIfPresent(image, std::filesystem::path(state.shownPath));
            image.setVisible(true);
            if (IsOpen(9)) {
                platform::Image& survey = *frmSurvey::Default().imgPlanet;
                survey.SetPicture(image.pixmap());
                survey.setVisible(true);
            }
            break;
        case PictureStep::Nothing:
            break;
    }
}

void HandleScanMapClick(float& x, float& y, std::int16_t left, std::int16_t right, std::int16_t& kind) {
    ScreenProcedures& procs = Procedures();
    const platform::PictureBox& map = kind == 1 ? *frmPlanet::Default().PicMap : *frmSbase::Default().PicMap;
    ScanClickState& scan = Openers().scan;
    RecordScanClick(scan, x, y, left, right, map.width(), map.height());

    const auto drawPlanet = [&] { if (IsOpen(1)) procs.DrawPlanetScanMap(); };
    const auto drawBase = [&] { if (IsOpen(6)) procs.DrawBaseScanMap(); };
    if (kind == 1) {
        drawPlanet();
        drawBase();
    } else {
        drawBase();
        drawPlanet();
    }

    const RaceTables& tables = CurrentRaceTables();
    const int current = CurrentRecords().CurrentPlanetId;
    const PlanetEntry planet = FitsPlanetTable(current) ? tables.planets[current] : PlanetEntry{};
    const std::int32_t px = planet.X + scan.ScanPointDx;
    const std::int32_t py = planet.Y + scan.ScanPointDy;
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    kind = ShipSeenAt(tables, CurrentContacts(), CurrentSession().race, px, py) ? 1 : 0;
    if (IsOpen(1)) frmPlanet::Default().cmdV->setEnabled(kind == 1);
    if (IsOpen(6)) frmSbase::Default().cmdV->setEnabled(kind == 1);
}

void ShowRaceSummary() {
    const Session& session = CurrentSession();
    frmRace& race = frmRace::Default();
    race.lblName(0).SetCaption(platform::FromAnsi(RaceName(static_cast<std::int16_t>(session.race), 1)));

    const RacePictures pictures = RacePictureNumbers(RaceKindOf(static_cast<std::int16_t>(session.race)));
    if (CurrentPreferences().NoBitmapsOption == 0) {
        LoadPictureIfPresent(*race.imgLeader, PicturePath(session.pictureFolder, pictures.leader));
        LoadPictureIfPresent(*race.imgSim, PicturePath(session.pictureFolder, pictures.sim));
    }

    const ScreenButtons buttons = ScreenButtonStates(CurrentRaceTables(), session.race);
    frmbutbar& bar = frmbutbar::Default();
    race.cmdShip->setEnabled(buttons.ship);
    bar.cmdShip->setEnabled(buttons.ship);
    race.cmdPlanet->setEnabled(buttons.planet);
    bar.cmdPlanet->setEnabled(buttons.planet);
    race.cmdBase->setEnabled(buttons.base);
    bar.cmdSBase->setEnabled(buttons.base);

    const std::string number = std::to_string(session.race);
    const auto vcr = CombatRecordingCaption(ReadCountWord(session.gameFolder, "VCR" + number + ".DAT"));
    race.lblVCR->setVisible(vcr.has_value());
    if (vcr) race.lblVCR->SetCaption(QString::fromLatin1(vcr->c_str()));
    const auto mess = MessageCaption(ReadCountWord(session.gameFolder, "MDATA" + number + ".DAT"));
    race.lblMess->setVisible(mess.has_value());
    if (mess) race.lblMess->SetCaption(QString::fromLatin1(mess->c_str()));
    race.cmdRead->setEnabled(mess.has_value());

    race.ShowScores();
}

}  // namespace vk
