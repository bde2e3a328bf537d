#include "shell/ui/screen_procedures.h"

#include <QPointer>
#include <QVariant>
#include <map>

#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "combat/ui/combat_windows.h"
#include "messages/ui/message_windows.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_windows.h"
#include "platform/ansi_text.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/pasted_command_view.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"
#include "tools/ui/search_windows.h"

namespace vk {
namespace {

// --- windows of other parts that are not built yet ----------------------------------

// A plain window standing in for one that another part of the program
// provides: it carries the window's name and a Close button.
class StandInWindow : public platform::Form {
public:
    StandInWindow(const QString& name, const QString& caption) : Form(name) {
        SetCaption(caption);
        resize(300, 120);
        cmdClose = new platform::CommandButton(this, "cmdClose", "&Close");
        cmdClose->setGeometry(190, 80, 100, 30);
        QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    }
    platform::CommandButton* cmdClose;
};

StandInWindow& StandIn(const QString& name, const QString& caption) {
    static std::map<QString, QPointer<StandInWindow>> windows;
    QPointer<StandInWindow>& window = windows[name];
    if (!window || window->IsUnloaded()) {
        window = new StandInWindow(name, caption);
        window->Load();
    }
    return *window;
}

// --- the screens' own steps, as far as the openers need them -------------------------

bool IsOwnShip(int id) { return IsShipId(id) && CurrentRaceTables().ships[id].RecordIndex > 0; }

bool IsOwnPlanet(int id) {
    if (!IsPlanetId(id)) return false;
    const PlanetEntry& p = CurrentRaceTables().planets[id];
    return p.Owner == CurrentSession().race && p.PlanetRecordIndex > 0;
}

void RefreshShipScreenStandIn() {
    RecordState& records = CurrentRecords();
    Preferences& prefs = CurrentPreferences();
    int id = records.CurrentShipId;
    if (id == 0) id = prefs.LastShipShown;
    for (int k = 1; !IsOwnShip(id) && k <= CurrentRaceTables().shipCount; ++k) id = k;
    if (!IsOwnShip(id)) return;
    records.CurrentShipId = static_cast<std::int16_t>(id);
    ReadShip(records, CurrentRaceTables().ships[id].RecordIndex);
    frmShip& ship = frmShip::Default();
    ship.lblID->SetCaption(QString::number(id));
    ship.lblName->SetCaption(platform::FromAnsi(GetShipDisplayName(static_cast<std::int16_t>(id))));
    prefs.LastShipShown = static_cast<std::int16_t>(id);
}

void SelectPlanet(int id) {
    RecordState& records = CurrentRecords();
    records.CurrentPlanetId = static_cast<std::int16_t>(id);
    ReadPlanet(records, CurrentRaceTables().planets[id].PlanetRecordIndex);
}

void RefreshPlanetScreenStandIn() {
    Preferences& prefs = CurrentPreferences();
    int id = CurrentRecords().CurrentPlanetId;
    if (!IsOwnPlanet(id)) id = prefs.LastPlanetShown;
    for (int k = 1; !IsOwnPlanet(id) && k <= kMaxPlanetId; ++k) id = k;
    if (!IsOwnPlanet(id)) return;
    SelectPlanet(id);
    float x = 100, y = 100;
    std::int16_t kind = 1;
    HandleScanMapClick(x, y, 0, 0, kind);
    prefs.LastPlanetShown = static_cast<std::int16_t>(id);
}

void RefreshBaseScreenStandIn() {
    const RaceTables& tables = CurrentRaceTables();
    const int start = std::max<int>(1, CurrentRecords().CurrentPlanetId);
    for (int step = 0; step < kMaxPlanetId; ++step) {
        const int id = (start - 1 + step) % kMaxPlanetId + 1;
        if (IsOwnPlanet(id) && tables.planets[id].BaseRecordIndex > 0) {
            SelectPlanet(id);
            ReadBase(CurrentRecords(), tables.planets[id].BaseRecordIndex);
            return;
        }
    }
    frmSbase::Default().Hide();
}

// --- leaving the race's windows ----------------------------------------------------------

template <class T>
void UnloadWhenFlagged(int flag) {
    if (Shell().ScreenOpenFlags[static_cast<std::size_t>(flag)] != kScreenNotLoaded) T::UnloadDefault();
}

void UnloadRaceWindowsStandIn() {
    RaceTables& tables = CurrentRaceTables();
    RecordState& records = CurrentRecords();
    auto& flags = Shell().ScreenOpenFlags;
    for (int id = 1; id <= kMaxShipId; ++id) {
        tables.ships[id].WaypointDx = 0;
        tables.ships[id].WaypointDy = 0;
    }
    const int planet = records.CurrentPlanetId;
    if (IsPlanetId(planet) && tables.planets[planet].PlanetRecordIndex > 0) {
        WritePlanetRecord(records, tables.planets[planet].PlanetRecordIndex);
        WriteAutoBuildRecord(planet);
    }
    if (flags[1] != kScreenNotLoaded && frmPlanet::IsLoaded()) frmPlanet::Default().Hide();
    const int ship = records.CurrentShipId;
    if (IsShipId(ship) && tables.ships[ship].RecordIndex > 0) {
        WriteShipRecord(records, tables.ships[ship].RecordIndex);
        WriteShipAutoRecord(ship);
    }
    if (flags[5] != kScreenNotLoaded && frmShip::IsLoaded()) frmShip::Default().Hide();
    if (flags[6] != kScreenNotLoaded && frmSbase::IsLoaded()) frmSbase::Default().Hide();
    if (IsPlanetId(planet) && tables.planets[planet].BaseRecordIndex > 0) {
        WriteStarbaseRecord(records, tables.planets[planet].BaseRecordIndex);
    }
    if (flags[7] != kScreenNotLoaded) {
        frmChart::UnloadDefault();
        frmChartPan::UnloadDefault();
    }
    UnloadWhenFlagged<frmSurvey>(9);
    UnloadWhenFlagged<frmTask>(11);
    UnloadWhenFlagged<frmFind>(15);
    UnloadWhenFlagged<frmReadMess>(16);
    UnloadWhenFlagged<frmSendMess>(17);
    UnloadWhenFlagged<frmVCR>(18);
    UnloadWhenFlagged<frmSIM>(20);
    frmBuild::UnloadDefault();
    frmAuto::UnloadDefault();
    if (auto* options = FindLoadedForm("frmOptions")) options->Unload();
    for (int i = 1; i <= 20; ++i) flags[static_cast<std::size_t>(i)] = kScreenNotLoaded;
    records.CurrentShipId = 0;
    records.CurrentPlanetId = 0;
}

// --- control scaling ----------------------------------------------------------------------

const char* const kDesignRect = "vkDesignRect";
const char* const kDesignSize = "vkDesignSize";

// Scales the controls of a panel from the geometry they had when first
// scaled, so that repeated scaling does not drift.
void ScaleControlsStandIn(double width, double height, QWidget& container, platform::Form& form) {
    if (form.State() == platform::WindowState::Minimized) return;
    if (!container.property(kDesignSize).isValid()) container.setProperty(kDesignSize, container.size());
    const QSize design = container.property(kDesignSize).toSize();
    const double fx = design.width() > 0 ? width / design.width() : 1;
    const double fy = design.height() > 0 ? height / design.height() : 1;
    container.resize(static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->property(kDesignRect).isValid()) child->setProperty(kDesignRect, child->geometry());
        const QRect r = child->property(kDesignRect).toRect();
        const int left = static_cast<int>(r.left() * fx + 0.5);
        const int top = static_cast<int>(r.top() * fy + 0.5);
        if (dynamic_cast<platform::Panel*>(child)) {
            child->move(left, top);
            ScaleControlsStandIn(r.width() * fx, r.height() * fy, *child, form);
        } else {
            child->setGeometry(left, top, static_cast<int>((r.left() + r.width()) * fx + 0.5) - left,
                               static_cast<int>((r.top() + r.height()) * fy + 0.5) - top);
        }
    }
}

void ShowNewPasswordStandIn() {
    StandInWindow& dialog = StandIn(QStringLiteral("frmNewPass"), QStringLiteral("New password"));
    dialog.Show(platform::ShowMode::Modal);
    Shell().Dialog.PickedId = 0;  // the password stays as it is
}

}  // namespace

ScreenProcedures StandInProcedures() {
    ScreenProcedures p;
    p.RefreshShipScreen = &RefreshShipScreenStandIn;
    p.DrawShipScanMap = [] {};
    p.ShowShipNavigation = [] {};
    p.setButtonLoadTorps = [](std::int16_t) {};
    p.checkIfLoadButtonMaybeEnabled = [] {};
    p.UpdateShipPicture = [](const std::string&, std::int16_t) {};
    p.SelectedWaypoint = [] { return std::int16_t{0}; };
    p.PressWaypointUpdateScroll = [] {};
    p.RefreshPlanetScreen = &RefreshPlanetScreenStandIn;
    p.DrawPlanetScanMap = [] {};
    p.DescribePlanetPoint = [] {};
    p.UpdatePlanetPicture = [](const std::string&, std::int16_t) {};
    p.UpdateSurveyPicture = [](const std::string&, const std::string&, std::int16_t) {};
    p.RefreshBaseScreen = &RefreshBaseScreenStandIn;
    p.DescribeBasePoint = [] {};
    p.DrawBaseScanMap = [] {};
    p.UnloadRaceWindows = &UnloadRaceWindowsStandIn;
    p.ScaleControls = &ScaleControlsStandIn;
    p.ShowOptions = [] { StandIn(QStringLiteral("frmOptions"), QStringLiteral("Options")).Show(); };
    p.ShowNewPassword = &ShowNewPasswordStandIn;
    p.ShowHelpContents = [](int) {};
    p.PlaySoundEffectWait = [](int slot) { PlaySoundEffect(slot); };
    p.PlayMidi = [](int) {};
    p.ProcessPastedCommand = &ProcessPastedCommand;
    return p;
}

ScreenProcedures& Procedures() {
    static ScreenProcedures procedures = StandInProcedures();
    return procedures;
}

}  // namespace vk
