// Every window of the program, as a player opens and leaves it, in a universe
// to look at: the demo game laid out in a temporary folder, races 1 and 2
// unpacked and race 1 loaded as the race list loads it, with starting states
// that vary it (orders standing in the records, orders just given and held
// in the working records, Transport Safety off, a message file counted beyond
// what it holds, a ship build order, friendly codes stored in lower case).
// For the tests of the rules
// that hold in every window: each entry opens its window fresh on the
// current object (from the race window or the window a player opens it from,
// by keys, buttons and clicks; through the owner's operation where that is
// what the program's own opener calls) and names every way the window has
// of being left (Escape, the close box, its Close or OK button, its own
// close key). A modal window is visited from inside its loop.
//
//   test::DemoRace demo;                      // once per test: lays out and unpacks
//   for (const test::StartingState& state : test::StartingStates())
//     for (const test::WindowEntry& entry : test::WindowCatalogue())
//       for (const test::WayOut& way : entry.ways) {
//         if (!state.Concerns(entry.form)) continue;
//         demo.Load(state);                   // the race as unpacked, then the state
//         if (entry.available && !entry.available()) continue;
//         test::Visit(entry, [&](platform::Form& window) { test::LeaveBy(window, way); });
//       }
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "chart/chart_view.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "combat/ui/frmVCR.h"
#include "messages/outgoing_messages.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "platform/message_box.h"
#include "shell/game_slots.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/race_link.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmPickShip.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSBMission.h"
#include "starbases/ui/frmSbase.h"
#include "store/fatal.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "turns/message_text.h"
#include "turns/ui/frmUnpack.h"
#include "turns/ui/turn_ops.h"
#include "turns/unpack.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/demo_pictures.h"
#include "support/ui/program_state.h"
#include "support/ui/race_records.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// --- the universe ---------------------------------------------------------------

// Race 1's objects in the demo that the openers and states use.
inline std::int16_t DemoShip(int n) { return DemoShipId(1, n); }
inline const std::int16_t kDemoHome = DemoHomePlanet(1);     // with the starbase and three ships
inline const std::int16_t kDemoNatives = DemoNativePlanet(1);  // an own planet without a starbase
inline const std::int16_t kDemoForeignPlanet = DemoHomePlanet(2);

// A starting state: small edits of the race just loaded, through the
// program's own routines (a record changed and written as an order given
// and committed, or changed in the working records only, as an order just
// given that a switch has not written yet).
struct StartingState {
    std::string name;
    std::function<void()> afterLoad;  // empty: the race as unpacked
    // The windows whose start it varies (those that read or write what it
    // changes); empty: every window.
    std::vector<std::string> concerns{};

    bool Concerns(std::string_view form) const {
        return concerns.empty() || std::find(concerns.begin(), concerns.end(), form) != concerns.end();
    }
};

// The demo game in a temporary folder with races 1 and 2 unpacked, and race 1
// loaded from it again for each use. While it lives, the program's end is
// recorded (not made), message boxes are answered as their Escape does and
// recorded, warnings are recorded instead of shown, and a fatal error is
// recorded and stops the code that raised it (FatalStop).
class DemoRace {
public:
    DemoRace() {
        ResetProgramState();
        program_ = dir_.makeDir("demo");
        WriteDemoGame(program_);
        ProgramSettings() = LoadSettings(program_);  // as the program's start reads them
        race_ = SlotWorkFolder(program_, kDemoSlot);
        UseFolders();
        const auto results = FolderFromText(ReadSlotRecord(program_, kDemoSlot).ResultFolder);
        if (!results) throw std::runtime_error("the demo game slot has no result folder");
        for (const int race : {1, 2}) {
            const UnpackOutcome unpacked = UnpackRace(UnpackRequest{*results, race_, race, true}, {});
            if (!unpacked.ok()) throw std::runtime_error("race " + std::to_string(race) + ": " + unpacked.reason);
        }
        if (!WriteDemoProgramPictures(program_, program_ / kPictureFolder)) throw std::runtime_error("cannot write the demo's pictures");
        unpacked_ = SnapshotFolder(program_, {kPictureFolder});
    }
    ~DemoRace() {
        UnloadAllWindows();
        ResetProgramState();
        ProgramSettings() = Settings{};
    }
    DemoRace(const DemoRace&) = delete;
    DemoRace& operator=(const DemoRace&) = delete;

    // Race 1 loaded as the race list loads it, from the files as unpacked
    // (every window unloaded and the program's state fresh first), its home
    // planet current, then the state's edits made. What was recorded before
    // is forgotten.
    void Load(const StartingState& state = {}) {
        UnloadAllWindows();
        ResetProgramState();
        RestoreFolderFiles(program_, unpacked_, {kPictureFolder});
        UseFolders();
        InstallHooks();
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        frmRacePick& list = frmRacePick::Default();
        list.Show();
        ProcessEvents();
        list.cmdRace(1).Press();
        ProcessEvents();
        planets::MakePlanetCurrent(kDemoHome);
        if (state.afterLoad) state.afterLoad();
        ProcessEvents();
        warnings.clear();
        fatalErrors.clear();
        ends_.reset();
        ends_.emplace();
        answers_.reset();
        answers_.emplace(std::vector<platform::MsgAnswer>{});
    }

    const std::filesystem::path& programFolder() const { return program_; }
    const std::filesystem::path& raceFolder() const { return race_; }

    // The orders in force now: the race folder's files with the working
    // records laid over them.
    FolderFiles OrdersInForce() const { return OrdersInForceNow(race_); }

    // Called with each warning's text as it would be shown (after it is
    // recorded); the program shows it in the modal warning window.
    std::function<void(const std::string& text)> onWarning;
    std::vector<std::string> warnings;
    std::vector<std::string> fatalErrors;
    // Message boxes asked since the load, and program ends asked for.
    const std::vector<platform::MsgBoxRequest>& messageBoxes() const { return answers_->requests(); }
    const std::vector<int>& programEnds() const { return ends_->codes(); }

private:
    void UseFolders() {
        Session& session = CurrentSession();
        session.programFolder = program_;
        session.gameFolder = race_;
        session.currentSlot = kDemoSlot;
        session.pictureFolder = program_ / kPictureFolder;
        qputenv(kLinkPathVariable, QByteArray::fromStdString((dir_.path() / "race-link").string()));
    }

    void InstallHooks() {
        InstallPreferenceWindowHooks();  // the race load places the screens, as in the program
        SetNotifyHooks(NotifyHooks{
            .warning = [this](const std::string& text) {
                warnings.push_back(text);
                if (onWarning) onWarning(text);
            },
            .pumpEvents = [] { platform::RunPendingEvents(); },
        });
        SetFatalHandler([this](const std::string& message) { fatalErrors.push_back(message); });
    }

    static constexpr const char* kPictureFolder = "bmp";  // never changed: not read again for each load

    TempDir dir_;
    std::filesystem::path program_;
    std::filesystem::path race_;
    FolderFiles unpacked_;
    std::optional<EndProgramRecorder> ends_{std::in_place};
    std::optional<ScriptedMsgBox> answers_{std::in_place, std::vector<platform::MsgAnswer>{}};
};

// --- reaching windows ---------------------------------------------------------

// The shown window of that name (the newest loaded), or null.
inline platform::Form* ShownForm(std::string_view name) {
    platform::Form* shown = nullptr;
    for (platform::Form* form : platform::LoadedForms())
        if (!form->IsUnloaded() && form->isVisible() && form->objectName() == QLatin1String(name.data(), name.size()))
            shown = form;
    return shown;
}

// Whether a modal window of that name waits for the player (its loop runs
// and it is the active modal widget).
inline bool WaitsModal(const platform::Form& form) {
    return form.IsModalShowing() && QApplication::activeModalWidget() == &form;
}

// The steps armed by WhenFormShown that have not run yet.
inline std::vector<QPointer<QTimer>>& PendingSteps() {
    static std::vector<QPointer<QTimer>> steps;
    return steps;
}

// Drops every step still waiting for its window (a visit that is over
// leaves none to act on a later window of the same name).
inline void CancelPendingSteps() {
    for (const QPointer<QTimer>& step : PendingSteps()) delete step.data();
    PendingSteps().clear();
}

// Runs `step` on the window named `form` once it is shown, from the window
// events (so also inside its modal loop, once it waits for the player). A
// window never shown in the time allowed fails the test; a modal window the
// step leaves open is hidden past the time allowed (ending its loop).
inline void WhenFormShown(std::string form, std::function<void(platform::Form&)> step, bool modal,
                          int milliseconds = 30000) {
    auto* timer = new QTimer(qApp);
    PendingSteps().emplace_back(timer);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, form, step, modal, milliseconds] {
        platform::Form* shown = ShownForm(form);
        const bool ready = shown && (!modal || WaitsModal(*shown));
        if (!ready && clock.elapsed() <= milliseconds) return;
        timer->stop();
        timer->deleteLater();
        if (!ready) {
            ADD_FAILURE() << form << " was never shown";
            return;
        }
        step(*shown);
        if (modal && ShownForm(form) == shown && !shown->IsUnloaded()) EndModalLeftOpen(*shown);
    });
    timer->start(5);
}

namespace catalogue {

// The window shown by `name`, waiting (with a deadline) for it; the test
// fails when it never shows.
inline platform::Form& Shown(std::string_view name) {
    WaitFor([&] { return ShownForm(name) != nullptr; });
    platform::Form* form = ShownForm(name);
    if (!form) throw std::runtime_error(std::string(name) + " is not shown");
    return *form;
}

// A key typed as the player types it into a shown window.
inline void Key(std::string_view window, char typed) { TypeChar(Shown(window), typed); }

// The player's click on a button or a label of a shown window.
template <class Control>
Control& Part(std::string_view window, const char* name) {
    auto* part = Shown(window).findChild<Control*>(QString::fromLatin1(name));
    if (!part) throw std::runtime_error(std::string(window) + " has no " + name);
    return *part;
}
inline void Click(std::string_view window, const char* button) {
    ActivateWindow(Shown(window));
    Part<platform::CommandButton>(window, button).click();
}
inline void ClickLabel(QWidget& label) {
    ActivateWindow(*label.window());
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

// The race window, shown, with the player working in it.
inline frmRace& RaceWindow() {
    frmRace& race = frmRace::Default();
    if (!race.isVisible()) race.Show();
    ProcessEvents();
    return race;
}

// A window opened from the race window by its key.
inline void FromRace(char typed) { TypeChar(RaceWindow(), typed); }

// A window opened by a key in a window that a key of the race window opened.
inline void FromRaceThen(char first, std::string_view window, char then) {
    FromRace(first);
    Key(window, then);
}

// A window opened from the planet screen (on the home planet) by its key.
inline void FromPlanetScreen(char typed) { FromRaceThen('p', "frmPlanet", typed); }

// The map options, from the options of the race window.
inline void MapOptions() {
    FromRace('i');
    Click("frmOptions", "cmdMapOptions");
}

// The ship screen on the demo ship `n` of race 1: opened from the race
// window, then stepped with "+" until it shows that ship.
inline frmShip& ShipScreenOn(int n) {
    FromRace('s');
    frmShip& ship = frmShip::Default();
    for (int step = 0; step <= kDemoShipCount && CurrentRecords().CurrentShipId != DemoShip(n); ++step)
        TypeChar(ship, '+');
    if (CurrentRecords().CurrentShipId != DemoShip(n))
        throw std::runtime_error("the ship screen never shows ship " + std::to_string(DemoShip(n)));
    return ship;
}

// The planet screen on `planet`: opened from the race window, then stepped
// with "+" until it shows it.
inline frmPlanet& PlanetScreenOn(std::int16_t planet) {
    FromRace('p');
    frmPlanet& screen = frmPlanet::Default();
    for (int step = 0; step < 4 && CurrentRecords().CurrentPlanetId != planet; ++step) TypeChar(screen, '+');
    if (CurrentRecords().CurrentPlanetId != planet)
        throw std::runtime_error("the planet screen never shows planet " + std::to_string(planet));
    return screen;
}

inline frmSbase& BaseScreen() {
    FromRace('b');
    return frmSbase::Default();
}

// When the ship picker comes, the player picks the line naming the demo
// ship `n` of race 1 (any line with n = 0), or presses its fleet button
// (fleet = true).
inline void PickShipWhenAsked(int n, bool fleet = false) {
    WhenFormShown("frmPickShip", [n, fleet](platform::Form&) {
        frmPickShip& picker = frmPickShip::Default();
        WaitFor([&] { return picker.lstShip->ListCount() > 0; });
        if (fleet) return picker.cmdFleet->click();
        const QString id = QString::number(DemoShip(n));
        for (int row = 0; row < picker.lstShip->ListCount() && picker.lstShip->ListIndex() < 0; ++row)
            if (n == 0 || picker.lstShip->List(row).contains(id)) picker.lstShip->SetListIndex(row);
        (picker.lstShip->ListIndex() < 0 ? picker.cmdCancel : picker.cmdOK)->click();
    }, true);
}

// The fleet window, from the ship screen on the Lancer at the home planet:
// "s" offers the ships there with the fleet entry, which the player takes.
inline frmFleet& FleetWindow() {
    frmShip& ship = ShipScreenOn(kDemoTorpedoShip);
    PickShipWhenAsked(0, true);
    TypeChar(ship, 's');
    return static_cast<frmFleet&>(Shown("frmFleet"));
}

// The waypoint window from the ship screen on the Lancer ("o").
inline frmWayPoint& WaypointWindow() {
    TypeChar(ShipScreenOn(kDemoTorpedoShip), 'o');
    return static_cast<frmWayPoint&>(Shown("frmWayPoint"));
}

// The starbase screen's "New Ship" clicked.
inline void ClickNewShip() {
    frmSbase& base = BaseScreen();
    ActivateWindow(base);
    base.cbBuildNew->click();
}

// Whether the home starbase has a ship build order under construction.
inline bool HomeBaseBuilds() {
    const PlanetEntry& home = CurrentRaceTables().planets[static_cast<std::size_t>(kDemoHome)];
    if (home.BaseRecordIndex <= 0) return false;
    if (CurrentRecords().WorkBase.Id == kDemoHome) return HasOrderUnderConstruction(CurrentRecords().WorkBase);
    ReadBase2(home.BaseRecordIndex);
    return HasOrderUnderConstruction(CurrentRecords().WorkBase2);
}

// The ship build order from the starbase screen ("New Ship"); with an order
// under construction the player first keeps it ("Continue").
inline frmMakeShip& BuildOrderWindow() {
    if (HomeBaseBuilds()) WhenFormShown("frmCancelShip", [](platform::Form& dialog) { TypeChar(dialog, 'c'); }, true);
    ClickNewShip();
    return static_cast<frmMakeShip&>(Shown("frmMakeShip"));
}

// The build order with a hull: the order's, or the first hull clicked.
inline frmMakeShip& BuildOrderWithAHull() {
    frmMakeShip& order = BuildOrderWindow();
    if (!order.cmdEngine->isEnabled()) ClickLabel(*order.lblHull(1));
    return order;
}

// The chart from the race window, clicked on the home planet where the
// three ships at the starbase stand with it: more than one object.
inline void ClickChartOnHome() {
    FromRace('c');
    frmChart& chart = frmChart::Default();
    ActivateWindow(chart);
    const PlanetEntry& home = CurrentRaceTables().planets[static_cast<std::size_t>(kDemoHome)];
    ChartCentreX() = home.X;
    ChartCentreY() = home.Y;
    chart.BlueMap();
    const auto at = chart.Transform().ToWindow(home.X, home.Y);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
}

// The game list, reached as the player reaches it with a race loaded: Back
// in the race window, then "l" in the race list.
inline platform::Form& GameList() {
    TypeChar(RaceWindow(), 'g');
    Key("frmRacePick", 'l');
    return Shown("frmGLIST");
}

}  // namespace catalogue

// --- the starting states ------------------------------------------------------------

namespace catalogue {

// Makes `ship` current, changes its working record and writes it, as an
// order given on the ship screen and committed by the next switch.
inline void GiveShipOrder(std::int16_t ship, const std::function<void(ShipRecord&)>& order) {
    ships::MakeShipCurrent(ship);
    order(CurrentRecords().WorkShip);
    ships::MakeShipCurrent(ship);  // the ship already current is written once more
}

inline void GivePlanetOrder(std::int16_t planet, const std::function<void(PlanetRecord&, StarbaseRecord&)>& order) {
    planets::MakePlanetCurrent(planet);
    order(CurrentRecords().WorkPlanet, CurrentRecords().WorkBase);
    planets::MakePlanetCurrent(planet);
}

// The freighter's waypoint three light years beside the planet with
// natives, and the Lancer's first automatic waypoint, switched on, two
// beside the home planet: points that a snap would move onto the planet.
inline void PointsNearPlanets() {
    const PlanetEntry& natives = CurrentRaceTables().planets[static_cast<std::size_t>(kDemoNatives)];
    GiveShipOrder(DemoShip(kDemoFreighter), [&](ShipRecord& ship) {
        ship.WaypointDx = static_cast<std::int16_t>(natives.X + 3 - ship.X);
        ship.WaypointDy = static_cast<std::int16_t>(natives.Y - ship.Y);
    });
    const PlanetEntry& home = CurrentRaceTables().planets[static_cast<std::size_t>(kDemoHome)];
    const std::int16_t lancer = DemoShip(kDemoTorpedoShip);
    ships::MakeShipCurrent(lancer);
    ShipAutoRecord& automatic = CurrentNotesAuto().WorkShipAuto;
    automatic.On[0] = 1;
    automatic.X[0] = static_cast<std::int16_t>(home.X + 2);
    automatic.Y[0] = static_cast<std::int16_t>(home.Y + 1);
    automatic.FriendlyCode[0] = "abc";
    ships::MakeShipCurrent(lancer);
}

// Two messages typed and stored for the next turn, not sent yet.
inline void TypedMessages() {
    const Session& session = CurrentSession();
    const OutgoingMessageFile file(session.gameFolder / OutgoingMessageFileName(session.race), MessageTextShift(),
                                   CurrentPreferences().TranslateLettersOption != 0);
    EditedMessage first;
    first.recipients[1] = true;
    first.text = "To race 2:\r\nShall we trade?";
    EditedMessage second;
    second.recipients[11] = true;
    second.text = "To the host:\r\nAll well.";
    file.write(1, 1, first);
    file.write(2, 2, second);
}

// The messages typed for the next turn in a file whose count names more
// messages than it holds (5 counted, 2 held), as a player can meet it.
inline void MessagesCountedBeyondTheFile() {
    TypedMessages();
    const Session& session = CurrentSession();
    const std::filesystem::path path = session.gameFolder / OutgoingMessageFileName(session.race);
    Bytes file = ReadFile(path);
    PutInt16(file, 1, 5);
    WriteFile(path, file);
}

// Orders standing in the records as an earlier session left them: the
// Lancer with 10 kt duranium aboard and an older order to hand 50 kt to a
// foreign planet, a primary enemy, a code and a waypoint placed without a
// lock three light years beside its planet; the scout with an order to hand
// supplies to the carrier; the freighter's waypoint and an automatic
// waypoint near planets; the home planet's code; and messages typed for the
// next turn.
inline void StandingOrders() {
    GiveShipOrder(DemoShip(kDemoTorpedoShip), [](ShipRecord& ship) {
        ship.WaypointDx = 3;
        ship.WaypointDy = 1;
        ship.Duranium = 10;
        ship.PlanetTransfer = PendingTransfer{.Duranium = 50, .TargetId = kDemoForeignPlanet};
        ship.PrimaryEnemy = 2;
        ship.FriendlyCode = "XYZ";
    });
    GiveShipOrder(DemoShip(kDemoScout), [](ShipRecord& ship) {
        ship.ShipTransfer = PendingTransfer{.Supplies = 5, .TargetId = DemoShip(kDemoCarrier)};
    });
    PointsNearPlanets();
    GivePlanetOrder(kDemoHome, [](PlanetRecord& planet, StarbaseRecord&) { planet.FriendlyCode = "PQR"; });
    TypedMessages();
}

// A ship build order under construction on the home starbase.
inline void BuildOrder() {
    GivePlanetOrder(kDemoHome, [](PlanetRecord&, StarbaseRecord& base) {
        base.BuildOrder = StarbaseBuildOrder{.HullSlot = 1, .EngineType = 5, .BeamType = 2, .BeamCount = 3,
                                             .TorpedoType = 3, .TorpedoCount = 4};
    });
}

// Record k of race 1's file `stem` among `files` changed as a host writes
// it: the record and its sum.
template <class Record>
void ChangeStoredRecord(FolderFiles& files, const char* stem, RecordKind kind, int k,
                        const std::function<void(Record&)>& change) {
    Bytes* file = race_records::FileNamed(files, std::string(stem) + "1.DAT");
    const std::size_t at = RecordPosition(RecordTraits<Record>::kSize, k) - 1;
    if (!file || k < 1 || at + RecordTraits<Record>::kSize > file->size())
        throw std::runtime_error(std::string(stem) + " holds no record " + std::to_string(k));
    Record record = RecordTraits<Record>::Decode(std::span<const std::uint8_t>(*file).subspan(at, RecordTraits<Record>::kSize));
    change(record);
    race_records::LayRecordOver(files, "1", stem, kind, k, record);
}

// Friendly codes as a host may store them, in lower and mixed case (a ship's
// "hyp" among them), on every ship of the race and on the home planet (which
// its starbase shows) and the planet with natives: written into the race's
// files while the race is left (Back), then the race loaded again from the
// race list, its home planet current. No writer of the program's touches
// them on the way.
inline void LowerCaseCodes() {
    static const char* const codes[kDemoShipCount] = {"aBc", "x9z", "hyp", "low", "m a"};
    const RaceTables& tables = CurrentRaceTables();
    std::vector<int> ships;
    for (int n = 1; n <= kDemoShipCount; ++n) ships.push_back(tables.ships[static_cast<std::size_t>(DemoShip(n))].RecordIndex);
    const std::pair<int, const char*> planets[] = {
        {tables.planets[static_cast<std::size_t>(kDemoHome)].PlanetRecordIndex, "pqr"},
        {tables.planets[static_cast<std::size_t>(kDemoNatives)].PlanetRecordIndex, "nAt"},
    };
    TypeChar(RaceWindow(), 'g');
    frmRacePick& list = static_cast<frmRacePick&>(Shown("frmRacePick"));

    const std::filesystem::path folder = CurrentSession().gameFolder;
    FolderFiles files = SnapshotFolder(folder);
    for (std::size_t i = 0; i < ships.size(); ++i)
        ChangeStoredRecord<ShipRecord>(files, kShipFileStem, RecordKind::Ship, ships[i],
                                       [&](ShipRecord& ship) { ship.FriendlyCode = codes[i]; });
    for (const auto& planet : planets)
        ChangeStoredRecord<PlanetRecord>(files, kPlanetFileStem, RecordKind::Planet, planet.first,
                                         [&](PlanetRecord& record) { record.FriendlyCode = planet.second; });
    RestoreFolderFiles(folder, files);

    list.cmdRace(1).Press();
    ProcessEvents();
    planets::MakePlanetCurrent(kDemoHome);
}

// The ship screen open on the Lancer, the player's warp and primary enemy
// just chosen there: held in the working record, not written yet.
inline void OrdersJustGiven() {
    frmShip& screen = ShipScreenOn(kDemoTorpedoShip);
    screen.cbWarp->SetListIndex(screen.cbWarp->findData(6));
    screen.cbEnemy->SetListIndex(screen.cbEnemy->findData(3));
}

// Missions with their targets and primary enemies: the scout, the fleet
// window's first ship at the home planet, intercepting the carrier; the
// Lancer towing it, its first automatic waypoint (on the home planet) to
// intercept it.
inline void MissionsWithTargets() {
    GiveShipOrder(DemoShip(kDemoScout), [](ShipRecord& ship) {
        ship.Mission = 8;
        ship.InterceptTarget = DemoShip(kDemoCarrier);
        ship.PrimaryEnemy = 2;
    });
    GiveShipOrder(DemoShip(kDemoTorpedoShip), [](ShipRecord& ship) {
        ship.Mission = 7;
        ship.TowTarget = DemoShip(kDemoCarrier);
        ship.PrimaryEnemy = 3;
    });
    const PlanetEntry& home = CurrentRaceTables().planets[static_cast<std::size_t>(kDemoHome)];
    ShipAutoRecord& automatic = CurrentNotesAuto().WorkShipAuto;
    automatic.On[0] = 1;
    automatic.X[0] = home.X;
    automatic.Y[0] = home.Y;
    automatic.Mission[0] = 8;
    automatic.MissionTarget[0] = DemoShip(kDemoCarrier);
    ships::MakeShipCurrent(DemoShip(kDemoTorpedoShip));
}

}  // namespace catalogue

// The starting states: the race as unpacked; orders standing (Transport
// Safety on, as by default); orders just given on the ship screen, left open;
// orders standing with Transport Safety off, for the windows that read the
// option or cancel transfers by it; typed messages in a file counted beyond
// what it holds, for the message editor; missions with their targets and
// primary enemies, for the windows that show or give them; a ship build
// order under construction, for the windows that read or write the starbase
// (the race window and the shell, whose leaving writes every record, with
// them); and friendly codes stored in lower and mixed case, for every window.
inline std::vector<StartingState> StartingStates() {
    using namespace catalogue;
    return {
        {"as unpacked", {}},
        {"orders standing", &StandingOrders},
        {"orders just given", [] {
             StandingOrders();
             OrdersJustGiven();
         }},
        {"orders standing, Transport Safety off",
         [] {
             StandingOrders();
             CurrentPreferences().TransportSafetyOption = 0;
         },
         {"frmPTrans", "frmSTrans", "frmAuto", "frmOptions"}},
        {"messages counted beyond their file", &MessagesCountedBeyondTheFile, {"frmSendMess"}},
        {"missions with targets", &MissionsWithTargets,
         {"frmShip", "frmFleet", "frmMIssion", "frmPEnemy", "frmGetInt", "frmXY", "frmPickShip", "frmWayPoint",
          "frmTask"}},
        {"lower-case friendly codes", &LowerCaseCodes},
        {"a ship build order", &BuildOrder,
         {"frmRace", "frmbutbar", "frmPlanet", "frmBuild", "frmSbase", "frmCancelShip", "frmMakeTorp", "frmLoadTorp",
          "frmMDetect", "frmSBMission", "frmRacePick", "frmGLIST", "frmBye"}},
    };
}

// --- the catalogue ----------------------------------------------------------------

// How a window is left.
enum class Leave { Escape, CloseBox, Button, OwnKey };

struct WayOut {
    Leave how;
    std::string what;  // "Escape", "close box", the button's name, the key typed
};

inline std::string Describe(const WayOut& way) {
    switch (way.how) {
        case Leave::Escape: return "Escape";
        case Leave::CloseBox: return "the close box";
        case Leave::Button: return way.what;
        case Leave::OwnKey: return "key \"" + way.what + "\"";
    }
    return way.what;
}

// Leaves the window as the way says: Escape or the key typed to the window
// (to its control with the focus), the close box as the window manager
// closes it, the button clicked as the player clicks it.
inline void LeaveBy(platform::Form& window, const WayOut& way) {
    switch (way.how) {
        case Leave::Escape: PressKey(window, Qt::Key_Escape); break;
        case Leave::CloseBox: window.close(); break;
        case Leave::OwnKey: TypeChar(window, way.what.front()); break;
        case Leave::Button: {
            auto* button = window.findChild<platform::CommandButton*>(QString::fromStdString(way.what));
            if (!button) {
                ADD_FAILURE() << window.objectName().toStdString() << " has no button " << way.what;
                window.close();
                break;
            }
            ActivateWindow(window);
            button->click();
            break;
        }
    }
}

// Where a window is opened: in the race, or in the program's shell around it
// (the race list, the game list and the start; the race is left on the way).
enum class Reach { InRace, Shell };

struct WindowEntry {
    std::string form;
    bool modal = false;
    Reach reach = Reach::InRace;
    std::function<void()> open;  // as the player opens it, from the race loaded
    std::vector<WayOut> ways;    // every way the window has of being left
    std::string note;            // how it is reached, where that is not plain
    // Whether the race loaded lets the player open it (empty: always): a
    // window that asks about an order opens only where there is one.
    std::function<bool()> available{};
    // Notices that may follow the window's leaving (modal windows the player
    // reads and closes by their close box).
    std::vector<std::string> notices{};
};

namespace catalogue {

// Ways written as words: "esc" Escape, "box" the close box, "cmd..." a
// button, one character a key of the window's own.
inline std::vector<WayOut> Ways(std::initializer_list<const char*> words) {
    std::vector<WayOut> ways;
    for (const std::string word : words) {
        if (word == "esc") ways.push_back({Leave::Escape, "Escape"});
        else if (word == "box") ways.push_back({Leave::CloseBox, "close box"});
        else if (word.size() == 1) ways.push_back({Leave::OwnKey, word});
        else ways.push_back({Leave::Button, word});
    }
    return ways;
}

inline WindowEntry Modeless(std::string form, std::function<void()> open, std::initializer_list<const char*> ways,
                            std::string note = {}) {
    return {std::move(form), false, Reach::InRace, std::move(open), Ways(ways), std::move(note)};
}
inline WindowEntry Modal(std::string form, std::function<void()> open, std::initializer_list<const char*> ways,
                         std::string note = {}) {
    return {std::move(form), true, Reach::InRace, std::move(open), Ways(ways), std::move(note)};
}
inline WindowEntry InShell(WindowEntry entry) {
    entry.reach = Reach::Shell;
    return entry;
}
inline WindowEntry WithNotice(WindowEntry entry, std::string notice) {
    entry.notices.push_back(std::move(notice));
    return entry;
}
inline WindowEntry WhereBuildOrder(WindowEntry entry) {
    entry.available = &HomeBaseBuilds;
    return entry;
}
inline WindowEntry WhereNoBuildOrder(WindowEntry entry) {
    entry.available = [] { return !HomeBaseBuilds(); };
    return entry;
}

}  // namespace catalogue

// Every window of the program. Openers start from the race loaded (its home
// planet current) and may leave the windows they passed through open.
inline const std::vector<WindowEntry>& WindowCatalogue() {
    using namespace catalogue;
    static const std::vector<WindowEntry> entries{
        // The race window and the tool bar that stands in for it.
        Modeless("frmRace", [] { RaceWindow(); }, {"esc", "box", "cmdBack", "g"}, "shown by the race load"),
        Modeless("frmbutbar", [] { FromRace('l'); }, {"box", "cmdExit", "g"}),
        // The three screens.
        Modeless("frmShip", [] { FromRace('s'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmPlanet", [] { FromRace('p'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmSbase", [] { FromRace('b'); }, {"esc", "box", "cmdClose", "g"}),
        // The ship screen's windows.
        Modal("frmMIssion", [] { ClickLabel(*ShipScreenOn(kDemoTorpedoShip).lblMIssion); }, {"esc", "box"},
              "a click on the ship screen's mission"),
        Modal("frmGetStr", [] { TypeChar(ShipScreenOn(kDemoTorpedoShip), 'n'); }, {"esc", "box", "cmdCancel", "cmdEnter"}, "the ship's rename"),
        Modal("frmFcode", [] { TypeChar(ShipScreenOn(kDemoTorpedoShip), 'f'); }, {"box", "cmdCancel", "cmdEnter"}),
        Modal("frmPickShip", [] { TypeChar(ShipScreenOn(kDemoTorpedoShip), 's'); }, {"box", "cmdCancel", "g", "c"},
              "the ships at the home planet"),
        Modeless("frmFleet", [] { FleetWindow(); }, {"esc", "box", "cmdClose", "g"}, "the picker's fleet entry"),
        Modal("frmGetInt", [] { TypeChar(FleetWindow(), 'w'); }, {"box"}, "the fleet's warp"),
        Modal("frmPEnemy", [] { TypeChar(FleetWindow(), 'e'); }, {"esc", "box"}, "the fleet's primary enemy"),
        Modal("frmXY", [] { TypeChar(FleetWindow(), 'x'); }, {"esc", "box", "cmdCancel"}, "the fleet's X,Y"),
        Modeless("frmWayPoint", [] { WaypointWindow(); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmHyper", [] { TypeChar(WaypointWindow(), 'h'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmTask", [] {
                     frmWayPoint& waypoints = WaypointWindow();
                     waypoints.optAW(1).click();
                     waypoints.cmdTask->click();
                 },
                 // Cancel and Escape take the task off the waypoint: orders, not ways of looking.
                 {"box", "cmdEnter"}, "the task of the first automatic waypoint"),
        Modeless("frmINFO", [] { ShipScreenOn(kDemoTorpedoShip).cmdInfo->click(); }, {"box", "cmdClose", "g"}),
        Modeless("frmVScan", [] {
                     frmShip& ship = ShipScreenOn(kDemoTorpedoShip);
                     PickShipWhenAsked(kDemoCarrier);
                     TypeChar(ship, 'l');
                 },
                 {"esc", "box", "cmdClose", "g"}, "the carrier beside the Lancer"),
        Modeless("frmNoteS", [] { TypeChar(ShipScreenOn(kDemoTorpedoShip), '\''); }, {"esc", "box", "cmdClose"}),
        Modal("frmPTrans", [] { TypeChar(ShipScreenOn(kDemoTorpedoShip), 'c'); }, {"box", "cmdClose", "g"},
              "the Lancer with the home planet"),
        Modal("frmSTrans", [] {
                  frmShip& ship = ShipScreenOn(kDemoTorpedoShip);
                  PickShipWhenAsked(kDemoCarrier);
                  TypeChar(ship, 't');
              },
              {"box", "cmdClose", "g"}, "the Lancer with the carrier"),
        Modal("frmJettison", [] { TypeChar(ShipScreenOn(kDemoFreighter), 'j'); }, {"box", "cmdClose", "g"},
              "the freighter in deep space"),
        // The planet screen's windows.
        Modeless("frmBuild", [] { FromPlanetScreen('j'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmSurvey", [] { FromPlanetScreen('q'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmMDetect", [] { TypeChar(BaseScreen(), 'd'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmNote", [] { FromPlanetScreen('\''); }, {"esc", "box", "cmdClose"}),
        Modal("frmBuildSB", [] { TypeChar(PlanetScreenOn(kDemoNatives), 'b'); }, {"esc", "box", "cmdClose", "c"},
              "the planet with natives, which has no starbase"),
        // The starbase screen's windows.
        Modal("frmMakeTorp", [] { TypeChar(BaseScreen(), 'b'); }, {"esc", "box", "cmdClose", "g"}),
        Modal("frmLoadTorp", [] {
                  PickShipWhenAsked(kDemoTorpedoShip);
                  TypeChar(BaseScreen(), 'l');
              },
              {"esc", "box", "cmdClose", "g"}, "the Lancer picked among the ships at the base"),
        Modal("frmSBMission", [] { AskBaseMission(); }, {"esc", "box"}, "its own operation: no screen opens it"),
        WhereNoBuildOrder(Modeless("frmMakeShip", [] { BuildOrderWindow(); }, {"box", "cmdNoBuild"})),
        WhereBuildOrder(Modal("frmCancelShip", [] { ClickNewShip(); }, {"esc", "box", "cmdContinue", "c"},
                              "the starbase's New Ship with an order under construction")),
        WhereNoBuildOrder(Modal("frmPickEngine", [] { BuildOrderWithAHull().cmdEngine->click(); }, {"esc", "box", "cmdClose", "g"})),
        WhereNoBuildOrder(Modal("frmPickBeam", [] { BuildOrderWithAHull().cmdBeam->click(); }, {"esc", "box", "cmdClose", "g"})),
        WhereNoBuildOrder(Modal("frmPickTorp", [] { BuildOrderWithAHull().cmdTorp->click(); }, {"esc", "box", "cmdClose", "g"})),
        WhereNoBuildOrder(Modal("frmMakeHull", [] { BuildOrderWindow().cmdMakeHull->click(); }, {"esc", "box", "cmdClose", "g"})),
        WhereNoBuildOrder(Modal("frmMakeEng", [] { BuildOrderWindow().cmdMakeEngine->click(); }, {"esc", "box", "cmdClose", "g"})),
        WhereNoBuildOrder(Modal("frmMakeWeap", [] { BuildOrderWindow().cmdMakeBeam->click(); }, {"esc", "box", "cmdClose", "g"})),
        // The chart.
        Modeless("frmChart", [] { FromRace('c'); }, {"esc", "box"}),
        Modeless("frmChartPan", [] { FromRace('c'); }, {"esc", "box", "cmdClose", "g"}),
        Modal("frmPickOBJ", [] { ClickChartOnHome(); }, {"esc", "box", "cmdClose", "g"},
              "a click on the chart at the home planet"),
        Modal("frmPlotMineral", [] { FromRaceThen('c', "frmChartPan", 't'); }, {"esc", "box"}),
        // Messages and notes, combat, finder and automation.
        Modeless("frmReadMess", [] { FromRace('r'); }, {"esc", "box", "cmdClose"}),
        Modeless("frmSendMess", [] { FromRace('w'); }, {"esc", "box", "cmdClose"}),
        Modeless("frmVCR", [] { FromRace('v'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmSIM", [] { FromRaceThen('v', "frmVCR", 'i'); }, {"box", "cmdClose", "g"}),
        Modeless("frmFind", [] { FromRace('f'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmAuto", [] { FromRace('t'); }, {"esc", "box", "cmdClose", "g"}),
        // Options and the shell's dialogs.
        Modeless("frmOptions", [] { FromRace('i'); }, {"esc", "box", "cmdClose", "g"}),
        Modeless("frmOptionMap", [] { MapOptions(); }, {"esc", "box", "cmdClose"}),
        Modeless("frmColor", [] {
                     MapOptions();
                     ClickLabel(Part<platform::Label>("frmOptionMap", "lblRace"));
                 },
                 {"esc", "box", "cmdClose"}, "a click on a race's colour in the map options"),
        WithNotice(Modal("frmNewPass", [] { FromRace('d'); }, {"esc", "box", "cmdCancel"}), "frmWarning"),
        Modal("frmWarning", [] { shell::ShowWarningWindow("Careful."); }, {"esc", "box", "cmdClose"},
              "its operation, which the program's warnings call"),
        Modal("frmErr", [] { ShowFatalError("A fatal error."); }, {"box", "cmdBye"},
              "the fatal error's window: leaving it ends the program"),
        Modeless("frmMakeTurn", [] { turns::ShowMakeTurnWindow(); }, {"box"},
                 "its operation, which Make Turn calls before the first race"),
        Modeless("frmUnpack", [] { frmUnpack::Default().Show(); }, {"box"}, "as the unpack's window hook shows it"),
        // The shell around the race: the race is left on the way.
        InShell(Modeless("frmRacePick", [] { TypeChar(RaceWindow(), 'g'); }, {"box", "cmdExit", "x"}, "Back")),
        InShell(Modeless("frmGLIST", [] { GameList(); }, {"box", "cmdExit", "e"}, "Back, then the race list's Game List")),
        InShell(Modal("frmFPath", [] {
                          GameList();
                          Click("frmGLIST", "cmdRST");
                      },
                      {"esc", "box", "cmdCancel"}, "the game list's result folder")),
        InShell(Modeless("frmBye", [] {
                             GameList();
                             Click("frmGLIST", "cmdExit");
                         },
                         {"box", "c"}, "the game list's Exit")),
        InShell(Modeless("frmMain", [] { frmMain::Default().Show(); }, {"box", "cmdExit", "x"}, "the program's start")),
    };
    return entries;
}

// The entry of a window; the test fails (and an empty entry comes back) for
// a name the catalogue does not hold.
inline const WindowEntry& CatalogueEntry(std::string_view form) {
    for (const WindowEntry& entry : WindowCatalogue())
        if (entry.form == form) return entry;
    ADD_FAILURE() << "no window " << form << " in the catalogue";
    static const WindowEntry none;
    return none;
}

// While it lives: a modal window that waits for an answer no step gives (an
// opener gone astray) is hidden after a while, ending its loop, and the
// test fails naming it, instead of waiting for a player who never comes.
class UnansweredModalWatch {
public:
    explicit UnansweredModalWatch(int milliseconds = 15000) {
        QObject::connect(&timer_, &QTimer::timeout, [this, milliseconds] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != waiting_) {
                waiting_ = modal;
                clock_.start();
                return;
            }
            if (!modal || clock_.elapsed() < milliseconds) return;
            ADD_FAILURE() << modal->objectName().toStdString() << " waited for an answer that no step gave";
            modal->hide();
        });
        timer_.start(100);
    }

private:
    QTimer timer_;
    QPointer<QWidget> waiting_;
    QElapsedTimer clock_;
};

// Opens the entry's window fresh as the player does and runs `atWindow` on it
// once it is shown (inside its modal loop for a modal window, once it waits
// for the player); a notice of the entry's that follows is closed. Returns
// whether the window was shown; a failure to open it fails the test. A modal
// window that `atWindow` leaves open is hidden past the time allowed, failing
// the test.
inline bool Visit(const WindowEntry& entry, const std::function<void(platform::Form&)>& atWindow) {
    bool visited = false;
    const UnansweredModalWatch watch;
    const auto step = [&visited, atWindow](platform::Form& window) {
        visited = true;
        atWindow(window);
    };
    try {
        for (const std::string& notice : entry.notices)
            WhenFormShown(notice, [](platform::Form& shown) { shown.close(); }, true);
        if (entry.modal) WhenFormShown(entry.form, step, true);
        entry.open();
        ProcessEvents();
        if (!entry.modal) {
            if (!WaitFor([&] { return ShownForm(entry.form) != nullptr; }))
                throw std::runtime_error(entry.form + " was never shown");
            step(*ShownForm(entry.form));
            ProcessEvents();
        }
    } catch (const std::exception& problem) {
        ADD_FAILURE() << entry.form << ": " << problem.what();
    }
    CancelPendingSteps();
    return visited;
}

}  // namespace vk::test
