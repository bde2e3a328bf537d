// The planet screen's operations. The planet management windows are still
// to be built: the refresh, the scan map, the point description and the
// planet and survey pictures are least forms that keep the current planet
// and its records right for the windows that call them.
#include <filesystem>

#include "planets/planet_selection.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "planets/ui/planet_windows.h"
#include "platform/operations.h"
#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk::planets {
namespace {

bool IsOwnPlanet(int id) {
    if (!IsPlanetId(id)) return false;
    const PlanetEntry& p = CurrentRaceTables().planets[static_cast<std::size_t>(id)];
    return p.Owner == CurrentSession().race && p.PlanetRecordIndex > 0;
}

void SelectPlanet(int id) {
    RecordState& records = CurrentRecords();
    records.CurrentPlanetId = static_cast<std::int16_t>(id);
    ReadPlanet(records, CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex);
}

// Loads a picture file into an image when it exists; otherwise the image keeps what it shows.
void LoadPictureIfPresent(platform::Image& image, const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) image.LoadPicture(QString::fromStdString(path.string()));
}

}  // namespace

void ShowPlanetScreen() {
    VK_OVERRIDABLE(ShowPlanetScreen);
    PlaySoundEffect(2);
    if (!HasOwnPlanet(CurrentRaceTables(), CurrentSession().race)) return;
    if (IsOpen(Screen::Planet)) {
        frmPlanet::Default().activateWindow();
        return;
    }
    auto& dialog = Shell().Dialog;
    dialog.PickedId = kPickedIdScreenOpening;
    frmPlanet& planet = frmPlanet::Default();
    planet.Show();
    planet.activateWindow();
    dialog.PickedId = 0;
    DoEvents();
    RefreshPlanetScreen();
    DrawPlanetScanMap();
    DescribePlanetPoint();
    planet.vsbPlanet->SetValue(CurrentRecords().CurrentPlanetId);
    MarkOpen(Screen::Planet);
}

platform::Form& LoadPlanetScreen() {
    VK_OVERRIDABLE(LoadPlanetScreen);
    return frmPlanet::Default();
}

// Least form: settles the planet and loads its record, recomputes the
// ship-at-point test for it and remembers it.
void RefreshPlanetScreen() {
    VK_OVERRIDABLE(RefreshPlanetScreen);
    Preferences& prefs = CurrentPreferences();
    int id = CurrentRecords().CurrentPlanetId;
    if (!IsOwnPlanet(id)) id = prefs.LastPlanetShown;
    for (int k = 1; !IsOwnPlanet(id) && k <= kMaxPlanetId; ++k) id = k;
    if (!IsOwnPlanet(id)) return;
    SelectPlanet(id);
    float x = 100, y = 100;
    std::int16_t kind = 1;
    shell::HandleScanMapClick(x, y, 0, 0, kind);
    prefs.LastPlanetShown = static_cast<std::int16_t>(id);
}

// Least form: the screen has no scan map yet.
void DrawPlanetScanMap() { VK_OVERRIDABLE(DrawPlanetScanMap); }

// Least form: the screen has no point labels yet.
void DescribePlanetPoint() { VK_OVERRIDABLE(DescribePlanetPoint); }

void SetPlanetScreenPlanet(std::int16_t planetId) {
    VK_OVERRIDABLE(SetPlanetScreenPlanet, planetId);
    frmPlanet& planet = frmPlanet::Default();
    platform::NoLoop quiet(*planet.vsbPlanet);
    planet.vsbPlanet->SetValue(planetId);
}

// Least form: the screen writes its planet's records back, keeps its place
// and hides.
void ClosePlanetScreen() {
    VK_OVERRIDABLE(ClosePlanetScreen);
    if (!IsOpen(Screen::Planet)) return;
    CommitCurrentPlanet(CurrentRecords(), CurrentRaceTables());
    if (frmPlanet::IsLoaded()) {
        frmPlanet& planet = frmPlanet::Default();
        StoreWindowPlacement(planet, CurrentPreferences().WindowPlacement[kSlotPlanet]);
        planet.Hide();
    }
    MarkHidden(Screen::Planet);
    RequestChartRedraw();
}

// Least form: the screen shows no picture yet.
void UpdatePlanetPicture(const std::string& path, std::int16_t action) { VK_OVERRIDABLE(UpdatePlanetPicture, path, action); }

// Least form: the survey window shows no pictures of its own yet.
void UpdateSurveyPicture(const std::string& path, const std::string& name, std::int16_t action) {
    VK_OVERRIDABLE(UpdateSurveyPicture, path, name, action);
}

void UpdateBuildPicture(const std::string& path, std::int16_t action) {
    VK_OVERRIDABLE(UpdateBuildPicture, path, action);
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

// Least form: the structures window for the current planet, marked open and shown modally.
void ShowStructures() {
    VK_OVERRIDABLE(ShowStructures);
    MarkOpen(Screen::Structures);
    frmBuild::Default().Show(platform::ShowMode::Modal);
}

// Least form: the window has no goal boxes yet, so closing it commits nothing.
void CloseStructures() {
    VK_OVERRIDABLE(CloseStructures);
    if (!IsScreenLoaded(Screen::Structures)) return;
    if (frmBuild::IsLoaded()) frmBuild::UnloadDefault();
    MarkUnloaded(Screen::Structures);
}

// Least form: the survey window, marked open and shown.
void ShowSurvey() {
    VK_OVERRIDABLE(ShowSurvey);
    MarkOpen(Screen::Survey);
    frmSurvey::Default().Show();
}

// Least form: the mineral detection window on the planet, marked open and shown.
void ShowMineralDetection(std::int16_t planetId) {
    VK_OVERRIDABLE(ShowMineralDetection, planetId);
    MarkOpen(Screen::MineralDetect);
    frmMDetect& window = frmMDetect::Default();
    window.PlanetId = planetId;
    window.Show();
}

// Least form: the survey window's Close.
void CloseSurvey() {
    VK_OVERRIDABLE(CloseSurvey);
    if (!IsOpen(Screen::Survey) || !frmSurvey::IsLoaded()) return;
    frmSurvey::Default().cmdClose->Press();
    RequestChartRedraw();
}

// Least form: the window has no text to scale yet.
void RelayoutMineralDetection() { VK_OVERRIDABLE(RelayoutMineralDetection); }

// Least form: the mineral detection window's Close.
void CloseMineralDetection() {
    VK_OVERRIDABLE(CloseMineralDetection);
    if (!IsOpen(Screen::MineralDetect) || !frmMDetect::IsLoaded()) return;
    frmMDetect::Default().cmdClose->Press();
    RequestChartRedraw();
}

// Least form: the planet screen and the mineral detection window show no stock yet.
void ShowTransporterCargo(int row, std::int32_t planetAmount) { VK_OVERRIDABLE(ShowTransporterCargo, row, planetAmount); }

// Least form: the planet screen has no sales to undo yet.
void OfferUndoSale() { VK_OVERRIDABLE(OfferUndoSale); }

const operations::Registration kOperations{
    VK_OPERATION(ShowPlanetScreen),      VK_OPERATION(LoadPlanetScreen),      VK_LEAST_FORM(RefreshPlanetScreen),
    VK_LEAST_FORM(DrawPlanetScanMap),    VK_LEAST_FORM(DescribePlanetPoint),  VK_OPERATION(SetPlanetScreenPlanet),
    VK_LEAST_FORM(UpdatePlanetPicture),  VK_LEAST_FORM(UpdateSurveyPicture),  VK_OPERATION(UpdateBuildPicture),
    VK_LEAST_FORM(ShowStructures),       VK_LEAST_FORM(ShowSurvey),           VK_LEAST_FORM(ShowMineralDetection),
    VK_LEAST_FORM(RelayoutMineralDetection), VK_LEAST_FORM(ShowTransporterCargo),
    VK_LEAST_FORM(OfferUndoSale),        VK_LEAST_FORM(ClosePlanetScreen),    VK_LEAST_FORM(CloseStructures),
    VK_LEAST_FORM(CloseSurvey),          VK_LEAST_FORM(CloseMineralDetection),
};

}  // namespace vk::planets
