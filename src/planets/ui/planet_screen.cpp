// The planet screen's operations: the opener, the master refresh and the
// display procedures the other windows call, the scan map and its point,
// the planet and structures picture loaders, the one routine that makes another
// planet current, the cargo figures a transporter writes, the sales the
// screen offers back and its note marker, and the least form of the
// structures window.
#include <filesystem>

#include "chart/ui/qt_chart_canvas.h"
#include "messages/ui/message_ops.h"
#include "planets/picture_loaders.h"
#include "planets/planet_map.h"
#include "planets/planet_resources.h"
#include "planets/planet_screen.h"
#include "planets/planet_selection.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "planets/ui/frmSurvey.h"
#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/config.h"
#include "store/contacts.h"
#include "store/fatal.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk::planets {
namespace {

constexpr int kOpenSound = 2;

RecordState& Records() { return CurrentRecords(); }
RaceTables& Tables() { return CurrentRaceTables(); }
std::int16_t Current() { return Records().CurrentPlanetId; }
const PlanetEntry& EntryOf(std::int16_t id) { return Tables().planets[static_cast<std::size_t>(IsPlanetId(id) ? id : 0)]; }
bool NoBitmaps() { return CurrentPreferences().NoBitmapsOption != 0; }

frmPlanet& PlanetWindow() { return frmPlanet::Default(); }

void LoadPictureIfPresent(platform::Image& image, const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(path), error)) image.LoadPicture(QString::fromStdString(path));
}

// The first own planet with a record, for the opener when the current planet
// is one the screen may not show; 0 when there is none.
std::int16_t FirstShownPlanet() {
    for (int id = 1; id <= kMaxPlanetId; ++id)
        if (IsShownPlanet(Tables(), CurrentPlayer(), id)) return static_cast<std::int16_t>(id);
    return 0;
}

ResourceSettings Resources() {
    const std::int16_t owner = Records().WorkPlanet.Owner;
    const std::int16_t isotope = MutationRate();
    const std::int16_t mining = MiningRate(owner);
    return {isotope, mining, CurrentConfig().Config2Present != 0};
}

std::int16_t HasPlanetNote(std::int16_t id) {
    std::int16_t flag = 0;
    HasNote(kNoteKindPlanet, id, flag);
    return flag;
}


// The open screen follows the current planet: filled afresh for it, its map,
// point and bar with it; or closed (as its Close does) when the planet is not
// one the screen shows. Its orders then always act on the planet it shows.
// True when the screen was filled afresh (its refresh takes the survey and
// the planet note along).
bool FollowWithPlanetScreen() {
    if (!IsOpen(Screen::Planet) || !frmPlanet::IsLoaded()) return false;
    if (!IsShownPlanet(Tables(), CurrentPlayer(), Current())) {
        ClosePlanetScreen();
        return false;
    }
    RefreshPlanetScreen();
    DrawPlanetScanMap();
    DescribePlanetPoint();
    SetPlanetScreenPlanet(Current());
    return true;
}

// The survey and the planet note show the current planet, whether or not the
// planet screen is open; every planet with a record has a survey and a note,
// so neither needs to close. The mineral report keeps the planet it names
// (stepping it never changes the current planet) and shows it again as the
// records now hold it: the planet left has just been written.
void FollowWithPlanetWindows(bool screenFollowed) {
    if (!screenFollowed) {
        if (IsOpen(Screen::PlanetNote)) messages::ShowNoteWindow(Current());
        if (IsOpen(Screen::Survey) && frmSurvey::IsLoaded()) frmSurvey::Default().cmdRefresh->Press();
    }
    if (IsOpen(Screen::MineralDetect) && frmMDetect::IsLoaded()) frmMDetect::Default().ShowDetectedPlanet();
}

// Fills the screen's panels for the loaded planet `id` (its working records).
void ShowPlanetOnScreen(frmPlanet& screen, std::int16_t id) {
    const std::string picture = PlanetPicturePath(CurrentSession().pictureFolder, id).string();
    const PlanetScreenSources sources{id,
                                      CurrentPlayer(),
                                      Tables(),
                                      GetPlanetName(id),
                                      picture,
                                      HasPlanetNote(id) == 1,
                                      CurrentPlanetScreen().HappinessAsPoints != 0,
                                      IsOpen(Screen::Planet),
                                      Resources()};
    const PlanetScreenView view = DescribePlanetScreen(PlanetAsShown(Records().WorkPlanet), sources);
    UpdatePlanetPicture(picture, kPictureAnnounce);
    screen.ShowView(view);
}

// The open scan maps with their point's scan button, and the ships in orbit.
void ShowMapsAndShips(frmPlanet& screen) {
    float x = 100, y = 100;
    std::int16_t kind = 1;
    shell::HandleScanMapClick(x, y, 0, 0, kind);
    screen.ListShipsAtPlanet();
}

}  // namespace

// --- the planet-switch routine --------------------------------------------------------

bool MakePlanetCurrent(std::int16_t planetId) {
    VK_OVERRIDABLE(MakePlanetCurrent, planetId);
    if (!HasPlanetRecord(Tables(), planetId)) return false;
    const bool another = planetId != Current();
    // The ship build order window commits its workspace into the planet it
    // was opened for, which is still the current one.
    if (another) starbases::CloseBuildOrderWindow();
    // The structures window's goal boxes belong to the planet being left.
    if (another && frmBuild::IsLoaded()) frmBuild::Default().cmdSet->Press();
    CommitCurrentPlanet(Records(), Tables());
    if (another) {
        LoadCurrentPlanet(Records(), Tables(), planetId);
        if (frmBuild::IsLoaded() && frmBuild::Default().isVisible()) frmBuild::Default().cmdRefresh->Press();
    }
    // The open planet and starbase screens show the planet now current and
    // its base, or close: their orders never reach a planet they do not show.
    // The survey and the note follow it too.
    if (another) FollowWithPlanetWindows(FollowWithPlanetScreen());
    starbases::FollowCurrentPlanet();
    return true;
}

// --- opener and refresh ---------------------------------------------------------------------

void ShowPlanetScreen() {
    VK_OVERRIDABLE(ShowPlanetScreen);
    PlaySoundEffect(kOpenSound);
    const std::int16_t current = Current();
    if (current != 0 && !IsShownPlanet(Tables(), CurrentPlayer(), current)) {
        const std::int16_t first = FirstShownPlanet();
        if (first == 0) return;
        MakePlanetCurrent(first);
    }
    if (ChooseShownPlanet(Tables(), CurrentPlayer(), Current(), CurrentPreferences().LastPlanetShown) == 0) return;
    if (IsOpen(Screen::Planet)) {
        PlanetWindow().activateWindow();
        return;
    }
    auto& dialog = Shell().Dialog;
    dialog.PickedId = kPickedIdScreenOpening;
    frmPlanet& planet = PlanetWindow();
    planet.Show();
    planet.activateWindow();
    dialog.PickedId = 0;
    MarkOpen(Screen::Planet);
    DoEvents();
    // The race, or the screen, may have gone while the events ran.
    if (planet.IsUnloaded() || !RecordFileOpen(RecordKind::Planet)) return;
    RefreshPlanetScreen();
    DrawPlanetScanMap();
    DescribePlanetPoint();
    planet.vsbPlanet->SetValue(Current());
}

platform::Form& LoadPlanetScreen() {
    VK_OVERRIDABLE(LoadPlanetScreen);
    return PlanetWindow();
}

void RefreshPlanetScreen() {
    VK_OVERRIDABLE(RefreshPlanetScreen);
    Preferences& prefs = CurrentPreferences();
    const std::int16_t id = ChooseShownPlanet(Tables(), CurrentPlayer(), Current(), prefs.LastPlanetShown);
    if (id == 0) RaiseFatal("ERROR LOADING PLANET DATA!");
    // The planet shown again keeps what the player ordered on it (the load
    // writes it first); whatever was current before may not be shown:
    // nothing of it is written.
    LoadCurrentPlanet(Records(), Tables(), id);
    prefs.LastPlanetShown = id;
    ShowPlanetOnScreen(PlanetWindow(), id);
    if (IsOpen(Screen::PlanetNote)) messages::ShowNoteWindow(id);
    if (IsOpen(Screen::Survey) && frmSurvey::IsLoaded()) frmSurvey::Default().cmdRefresh->Press();
    ShowMapsAndShips(PlanetWindow());
}

// --- the scan map -----------------------------------------------------------------------------

void DrawPlanetScanMap() {
    VK_OVERRIDABLE(DrawPlanetScanMap);
    if (!IsShownPlanet(Tables(), CurrentPlayer(), Current())) return;
    platform::PictureBox& map = *PlanetWindow().PicMap;
    RaceColors& colours = CurrentRaceColors();
    const PlanetMapScene scene{Tables(), colours.PlanetColors, colours.RaceColorTable, CurrentMapObjects(), CurrentPlayer(), Current()};
    PlanetMapResult result;
    map.DrawPicture([&](QImage& image) {
        QtChartCanvas canvas(image, Qt::black);
        result = DrawPlanetMap(canvas, Openers().scan, scene);
    });
    CurrentPlanetScreen().PointedPlanetId = result.pointedPlanetId;
    if (result.objectAtPoint) DescribePlanetPoint();
}

void DescribePlanetPoint() {
    VK_OVERRIDABLE(DescribePlanetPoint);
    const PlanetEntry& here = EntryOf(Current());
    const ScanClickState& point = Openers().scan;
    const PointSources sources{Tables(), CurrentContacts(), CurrentPlayer(), [](int id) { return GetPlanetName(id); },
                               [](std::int16_t race) { return RaceName(race, 3); },
                               [](std::int16_t id) {
                                   ReadShip2(CurrentRecords(), CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
                                   return CurrentRecords().WorkShip2.Name;
                               }};
    const PointDescription d = vk::DescribePlanetPoint(sources, here.X, here.Y, point.ScanPointDx, point.ScanPointDy);
    frmPlanet& screen = PlanetWindow();
    screen.lblScan->SetCaption(platform::PlainCaption(d.scan));
    screen.lblDist->SetCaption(platform::PlainCaption(d.distance));
}

void SetPlanetScreenPlanet(std::int16_t planetId) {
    VK_OVERRIDABLE(SetPlanetScreenPlanet, planetId);
    frmPlanet& planet = PlanetWindow();
    platform::NoLoop quiet(*planet.vsbPlanet);
    planet.vsbPlanet->SetValue(planetId);
}

void StepPlanetScreen(int delta) {
    VK_OVERRIDABLE(StepPlanetScreen, delta);
    frmPlanet& planet = PlanetWindow();
    const int value = planet.vsbPlanet->Value() + delta;
    if (value < 0 || value > kMaxPlanetId + 1) return;
    planet.vsbPlanet->SetValue(value);
}

// --- pictures ---------------------------------------------------------------------------------

void UpdatePlanetPicture(const std::string& path, std::int16_t action) {
    VK_OVERRIDABLE(UpdatePlanetPicture, path, action);
    PictureLoaderState& state = CurrentPictureLoaders().planet;
    const PictureStep step = StepPictureLoader(state, path, action, NoBitmaps());
    if (step == PictureStep::Hide) shell::StartPictureTimer();
    if (step == PictureStep::Nothing || !frmPlanet::IsLoaded()) return;
    platform::Image& image = *PlanetWindow().imgPlanet;
    switch (step) {
        case PictureStep::Hide: image.setVisible(false); break;
        case PictureStep::ShowAgain:
            image.setVisible(true);
            image.repaint();
            break;
        case PictureStep::Load:
            LoadPictureIfPresent(image, state.ShownPath);
            image.setVisible(true);
            image.repaint();
            if (IsOpen(Screen::Survey)) {
                platform::Image& survey = *frmSurvey::Default().imgPlanet;
                survey.SetPicture(image.pixmap());
                survey.setVisible(true);
            }
            break;
        case PictureStep::Nothing: break;
    }
}

// The screen's own Close, when it is open.
void ClosePlanetScreen() {
    VK_OVERRIDABLE(ClosePlanetScreen);
    if (IsOpen(Screen::Planet) && frmPlanet::IsLoaded()) frmPlanet::Default().cmdClose->Press();
}

void UpdateBuildPicture(const std::string& path, std::int16_t action) {
    VK_OVERRIDABLE(UpdateBuildPicture, path, action);
    DelayedPicture& state = Openers().structures;
    const PictureStep step =
        AdvancePicture(state, path, action, kStructuresLoadTick, CurrentPreferences().NoBitmapsOption != 0);
    if (step == PictureStep::Hide) shell::StartPictureTimer();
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
            if (IsOpen(Screen::Survey)) {
                platform::Image& survey = *frmSurvey::Default().imgPlanet;
                survey.SetPicture(image.pixmap());
                survey.setVisible(true);
            }
            break;
        case PictureStep::Nothing:
            break;
    }
}

void ShowStructures() {
    VK_OVERRIDABLE(ShowStructures);
    frmBuild& window = frmBuild::Default();
    window.cmdRefresh->Press();
    MarkOpen(Screen::Structures);
    window.Show(platform::ShowMode::Modal);
}

void OpenStructures() {
    VK_OVERRIDABLE(OpenStructures);
    frmBuild& window = frmBuild::Default();
    window.cmdRefresh->Press();
    MarkOpen(Screen::Structures);
    window.Show();
    window.activateWindow();
}

void CloseStructures() {
    VK_OVERRIDABLE(CloseStructures);
    if (frmBuild::IsLoaded()) frmBuild::UnloadDefault();  // its unload commits
    MarkUnloaded(Screen::Structures);
}

// A cargo move or a sale changed the current planet's stock: the open planet
// screen, the mineral report when it shows that planet, the survey and the
// structures window show the new amount of the row.
void ShowTransporterCargo(int row, std::int32_t planetAmount) {
    VK_OVERRIDABLE(ShowTransporterCargo, row, planetAmount);
    if (IsOpen(Screen::Planet) && frmPlanet::IsLoaded()) {
        PlanetScreenView view;
        DescribeCargoRow(row, planetAmount, view);
        PlanetWindow().ShowView(view);
    }
    if (IsOpen(Screen::MineralDetect) && frmMDetect::IsLoaded()) frmMDetect::Default().ShowCargo(row, planetAmount);
    if (IsOpen(Screen::Survey) && frmSurvey::IsLoaded()) frmSurvey::Default().ShowCargo(row, planetAmount);
    if ((row == kCargoRowMegacredits || row == kCargoRowSupplies) && frmBuild::IsLoaded())
        frmBuild::Default().ShowAgain();
}

// Undo Sell on the open screen follows the current planet's supplies sold.
void OfferUndoSale() {
    VK_OVERRIDABLE(OfferUndoSale);
    if (IsOpen(Screen::Planet) && frmPlanet::IsLoaded()) PlanetWindow().ShowUndoSale();
}

// The open screen's note marker.
void ShowPlanetNoteMarker(bool shown) {
    VK_OVERRIDABLE(ShowPlanetNoteMarker, shown);
    if (IsOpen(Screen::Planet) && frmPlanet::IsLoaded()) PlanetWindow().ledNOTE->setVisible(shown);
}

const operations::Registration kPlanetScreenOperations{
    VK_OPERATION(ShowPlanetScreen),      VK_OPERATION(LoadPlanetScreen),      VK_OPERATION(RefreshPlanetScreen),
    VK_OPERATION(DrawPlanetScanMap),     VK_OPERATION(DescribePlanetPoint),   VK_OPERATION(SetPlanetScreenPlanet),
    VK_OPERATION(StepPlanetScreen),      VK_OPERATION(MakePlanetCurrent),     VK_OPERATION(UpdatePlanetPicture),
    VK_OPERATION(UpdateBuildPicture),    VK_OPERATION(ShowStructures),        VK_OPERATION(ShowTransporterCargo),
    VK_OPERATION(OfferUndoSale),         VK_OPERATION(ClosePlanetScreen),     VK_OPERATION(CloseStructures),
    VK_OPERATION(ShowPlanetNoteMarker),  VK_OPERATION(OpenStructures),
};

}  // namespace vk::planets

namespace vk {

// As the opener fills the screen, from the working records: panels, maps
// (the planet's and the starbase screen's), the map point, the ships in
// orbit and the planet bar.
void frmPlanet::ShowAgain() {
    const std::int16_t id = CurrentRecords().CurrentPlanetId;
    if (!IsOpen(Screen::Planet) || !IsShownPlanet(CurrentRaceTables(), CurrentPlayer(), id)) return;
    planets::ShowPlanetOnScreen(*this, id);
    planets::ShowMapsAndShips(*this);
    planets::DescribePlanetPoint();
    planets::SetPlanetScreenPlanet(id);
}

}  // namespace vk
