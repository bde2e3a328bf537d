// Every window a player reaches in the demo game (laid out by vorkand-demo,
// race 1 unpacked and loaded), through the demo's own data, on a real X
// server under a window manager, at the normal and the Large text size, and
// at a display scale of 1.5 (a second start of this program with
// QT_SCALE_FACTOR set).
// For each window: its frame lies on the screen and would fit a 1920 x 1080
// screen, no visible control is smaller than its text, overlapped by a
// sibling or has its caption cut, and a dialog opens over the window that
// opened it. The screens the text sizes govern are measured as they open
// (before the player presses "a", after being closed at another size and
// the first time in a race) and again at their default size; a scan map is
// never narrower than at the normal text size, and the default size taken
// at Large comes back after Back and the race loaded again. The chart panel stays above the chart after clicks on the chart.
// The windows are visited in turn in one program run per scale.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chart/ui/chart_ops.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "chart/ui/frmPickOBJ.h"
#include "chart/ui/frmPlotMineral.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "combat/ui/combat_ops.h"
#include "combat/ui/frmSIM.h"
#include "combat/ui/frmVCR.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/frmReadMess.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmbutbar.h"
#include "store/session.h"
#include "tools/ui/frmAuto.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/frmTask.h"
#include "tools/ui/tool_ops.h"
#include "turns/ui/frmMakeTurn.h"
#include "turns/ui/frmUnpack.h"
#include "turns/ui/turn_ops.h"
#include "shell/game_slots.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/race_link.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmPickShip.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSBMission.h"
#include "starbases/ui/frmSbase.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "turns/unpack.h"
#include "support/run_command.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_stack.h"
#include "support/ui/window_visits.h"

namespace vk {
namespace every_window_test {

using test::DialogFaults;
using test::Named;
using test::Note;
using test::Settled;
using test::WindowFaults;

// The player works in the window: it is the active one. The request is
// made again now and then (ten seconds in all): one made while the window
// manager still hands the focus on from a window just closed can be lost.
void Activate(QWidget& window) {
    for (int ask = 0; ask < 10 && !window.isActiveWindow(); ++ask) {
        window.activateWindow();
        test::WaitFor([&] { return window.isActiveWindow(); }, 1000);
    }
}

// The player steps with "+" through the own ships on the ship screen until
// the demo ship `n` of race 1 is shown.
void StepToShip(const Note& note, frmShip& ship, int n) {
    const std::int16_t id = test::DemoShipId(1, n);
    for (int step = 0; step <= test::kDemoShipCount && CurrentRecords().CurrentShipId != id; ++step) {
        Activate(ship);
        test::TypeKey(ship, Qt::Key_Plus, QStringLiteral("+"));
        test::ProcessEvents();
    }
    if (CurrentRecords().CurrentShipId != id) note({"frmShip: \"+\" never reaches ship " + std::to_string(id)});
}

// The name of the demo ship `n` of race 1, as lists show it.
QString DemoShipName(int n) {
    for (const ShipRecord& ship : test::DemoUniverse(1).ships)
        if (ship.Id == test::DemoShipId(1, n)) return QString::fromStdString(TrimRight(ship.Name));
    return {};
}

// When the ship picker comes, the player picks the demo ship `n` of race 1
// from its list, or presses its fleet button (n = 0).
void PickDemoShipWhenAsked(int n) {
    test::WhenActivated(QStringLiteral("frmPickShip"), [n] {
        frmPickShip& picker = frmPickShip::Default();
        test::WaitFor([&] { return picker.lstShip->ListCount() > 0; });
        if (n == 0) return picker.cmdFleet->Press();
        for (int row = 0; row < picker.lstShip->ListCount(); ++row)
            if (picker.lstShip->List(row).contains(DemoShipName(n))) picker.lstShip->SetListIndex(row);
        (picker.lstShip->ListIndex() < 0 ? picker.cmdCancel : picker.cmdOK)->Press();
    });
}

// The text size of each control of a window, in the order of its children.
std::vector<std::pair<std::string, double>> FontSizes(const QWidget& window) {
    std::vector<std::pair<std::string, double>> sizes{{test::Name(window), window.font().pointSizeF()}};
    for (const QWidget* widget : window.findChildren<QWidget*>())
        sizes.emplace_back(test::Name(*widget), widget->font().pointSizeF());
    return sizes;
}

// Shown controls straight in the window (the map, the frames, the labels
// above the map) that cover each other.
test::Faults OverlappingParts(const QWidget& window) {
    std::vector<const QWidget*> parts;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (test::IsShownControl(*child, window)) parts.push_back(child);
    test::Faults faults;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            if (parts[i]->geometry().intersects(parts[j]->geometry()))
                faults.push_back(test::Name(*parts[i]) + " " +
                                 test::RectText(parts[i]->geometry()) + " covers " + test::Name(*parts[j]) + " " +
                                 test::RectText(parts[j]->geometry()));
    return faults;
}

// What a window with a scan map shows as it opens, before the player
// presses "a": no control cut, covered or beyond its frame, no part over
// another, and the map at least `normalMap` pixels wide.
test::Faults OpeningFaults(const QWidget& window, const QWidget* map, int normalMap) {
    test::Faults faults = test::ShownWindowFaults(window, nullptr);
    const test::Faults parts = OverlappingParts(window);
    faults.insert(faults.end(), parts.begin(), parts.end());
    if (map && map->width() < normalMap)
        faults.push_back("map " + std::to_string(map->width()) + " pixels wide as it opens, at the normal text size " +
                         std::to_string(normalMap));
    return test::Named(window, faults);
}

// The width of each screen's map as it opened at the normal text size.
std::map<std::string, int>& NormalMapWidths() {
    static std::map<std::string, int> widths;
    return widths;
}

// A screen as the player first sees it, once the window manager has framed
// and settled it; at the normal text size its map's width is taken as the
// least for the other sizes.
test::Faults AsItOpens(const QWidget& window, const QWidget* map, int scaleIndex) {
    test::WaitForFrame(window);
    const bool normalSize = CurrentPreferences().WindowScalePercents[static_cast<std::size_t>(scaleIndex)] == 100;
    int& normal = NormalMapWidths()[test::Name(window)];
    const int least = normalSize ? 0 : normal;
    test::WaitFor([&] { return OpeningFaults(window, map, least).empty(); });
    if (map && normalSize) normal = map->width();
    return OpeningFaults(window, map, least);
}

// A screen shown after its text size was set comes up laid out at that size:
// its default size ("a", laid out at the text size set) changes no control's
// text size by more than the few hundredths that the frame's height, known
// only once the window manager framed the window, takes from a text size
// capped by the screen's height.
test::Faults ShownAtItsTextSize(QWidget& window, platform::CommandButton& defaultSize) {
    const auto shown = FontSizes(window);
    defaultSize.Press();
    const auto laidOut = FontSizes(window);
    const auto alike = [](double a, double b) { return std::abs(a - b) <= 0.05 * std::max(a, b); };
    for (std::size_t i = 0; i < shown.size() && i < laidOut.size(); ++i)
        if (shown[i].first != laidOut[i].first || !alike(shown[i].second, laidOut[i].second))
            return {test::Name(window) + ": shown with " + shown[i].first + " at " + std::to_string(shown[i].second) +
                    " points, not at its text size's " + std::to_string(laidOut[i].second)};
    return {};
}

// The messages, combat, finder, automation, option, picker, tool bar, log
// and goodbye windows, reached from the race window and the chart.
void VisitReportWindows(const Note& note) {
    frmRace& race = frmRace::Default();

    messages::ShowMessageReader();
    frmReadMess& reader = frmReadMess::Default();
    note(Named(reader, Settled(reader)));
    // The player opens the ships' category from the category list and reads
    // its first message: a picture and a jump to the ship.
    for (int row = 0; row < reader.lstMess->ListCount(); ++row)
        if (reader.lstMess->List(row).endsWith(QStringLiteral(" Ships"))) reader.lstMess->SetListIndex(row);
    reader.lstMess_DblClick();  // the category's messages
    reader.lstMess->SetListIndex(0);
    reader.lstMess_DblClick();  // its first message
    if (!reader.imgMess->HasPicture() || !reader.cmdShip->isVisibleTo(&reader))
        note({"frmReadMess: the demo's ship message shows no picture or no jump to the ship"});
    note(Named(reader, Settled(reader)));
    reader.cmdSubject->Press();  // the list of subjects
    note(WindowFaults(reader));
    messages::ShowMessageEditor();
    note(WindowFaults(frmSendMess::Default()));
    messages::ShowShipNoteWindow(CurrentRecords().CurrentShipId);
    note(WindowFaults(frmNoteS::Default()));
    messages::ShowNoteWindow(CurrentRecords().CurrentPlanetId);
    note(WindowFaults(frmNote::Default()));

    combat::ShowCombatPlayer();
    frmVCR& player = frmVCR::Default();
    note(Named(player, Settled(player)));
    // Each of the demo's battles (ships, a planet, fighters), played and
    // paused: the view with both sides.
    const int battles = static_cast<int>(test::DemoBattles(1).size());
    if (player.lstVCR->ListCount() != battles) note({"frmVCR: the demo's battles are not all listed"});
    for (int battle = 0; battle < player.lstVCR->ListCount(); ++battle) {
        player.lstVCR->SetListIndex(battle);
        player.lstVCR_Click();
        player.cmdPlay->Press();
        player.cmdPause->Press();
        note(Named(player, Settled(player)));
        player.cmdStop->Press();
    }
    player.cmdSIM->Press();
    note(WindowFaults(frmSIM::Default()));
    note(WindowFaults(player));

    tools::ShowFinder();
    note(WindowFaults(frmFind::Default()));
    tools::ShowAutoCommands();
    frmAuto& automation = frmAuto::Default();
    for (int page = automation.SSTab1->Tabs() - 1; page >= 1; --page) {
        automation.SSTab1->SetTab(page);
        note(Named(automation, Settled(automation)));
    }
    automation.SSTab1->SetTab(0);
    note(WindowFaults(automation));
    tools::ShowTaskWindow();
    note(WindowFaults(frmTask::Default()));
    tools::UnloadTaskWindow();

    race.cmdOptions->Press();
    frmOptions& options = frmOptions::Default();
    note(Named(options, Settled(options, &race)));
    Activate(options);  // the player clicks its button
    options.cmdMapOptions->Press();
    frmOptionMap& map = frmOptionMap::Default();
    note(Named(map, Settled(map, &options)));
    Activate(map);  // the player clicks a race's colour
    shell::ShowColourPalette(shell::PaletteFor::MapOptions);
    note(WindowFaults(frmColor::Default(), &map));
    note(WindowFaults(map));
    note(DialogFaults("frmNewPass", &race, [] { shell::AskNewPassword(); }));
    note(DialogFaults("frmGetInt", nullptr, [] { shell::AskNumber("How many?"); }));
    note(DialogFaults("frmGetStr", nullptr, [] { shell::AskText("Name:", "Lancer", 20); }));
    note(WindowFaults(options));

    race.cmdFlip->Press();
    note(WindowFaults(frmbutbar::Default()));
    race.Show();
    frmRacePick::Default().Show();
    note(WindowFaults(frmRacePick::Default()));

    chart::ShowStarChart();
    frmChart& chart = frmChart::Default();
    note(DialogFaults("frmPickOBJ", &chart, [] { frmPickOBJ::Default().Show(platform::ShowMode::Modal); }));
    note(DialogFaults("frmPlotMineral", &chart, [] { frmChartPan::Default().cmdPlotMinerals->Press(); }));
    frmChartPan::Default().cmdClose->Press();
    test::ProcessEvents();

    turns::ShowMakeTurnWindow();
    note(WindowFaults(frmMakeTurn::Default()));
    frmUnpack& unpack = frmUnpack::Default();
    unpack.ShowLog(QStringLiteral("Unpacking PLAYER1.RST"));
    unpack.Show();
    note(WindowFaults(unpack));
    frmBye::Default().Show();
    note(WindowFaults(frmBye::Default()));
}


// A window that keeps a place of its own, once it is framed and settled.
void NoteShown(const Note& note, const QWidget& window) { note(Named(window, Settled(window))); }

// At the home starbase: the torpedo ship and the carrier load ammunition
// ("r"), and the ships there make a fleet ("s", the picker's fleet button).
void VisitShipsAtTheBase(const Note& note, frmShip& ship) {
    for (const int n : {test::kDemoTorpedoShip, test::kDemoCarrier}) {
        StepToShip(note, ship, n);
        if (!ship.cmdLoadTorp->isEnabled()) note({"frmShip: no loading for " + DemoShipName(n).toStdString()});
        Activate(ship);
        note(DialogFaults("frmLoadTorp", &ship, [&] { test::TypeKey(ship, Qt::Key_R, QStringLiteral("r")); }));
    }
    PickDemoShipWhenAsked(0);
    Activate(ship);
    test::TypeKey(ship, Qt::Key_S, QStringLiteral("s"));
    frmFleet& fleet = frmFleet::Default();
    test::WaitFor([&] { return fleet.isVisible(); });
    note(WindowFaults(fleet));
}

// At the home starbase, the ship screen's other windows: the visual scan,
// the list of active transfers, the transporter to the carrier there, and
// the waypoint window with the hyperjump window it opens.
void VisitShipSideWindows(const Note& note, frmShip& ship) {
    StepToShip(note, ship, test::kDemoTorpedoShip);
    ships::ShowVisualScan(CurrentRecords().CurrentShipId);
    note(WindowFaults(frmVScan::Default()));
    ships::ShowTransferList();
    note(WindowFaults(frmINFO::Default()));
    Activate(ship);
    note(DialogFaults("frmSTrans", nullptr, [] {
        ships::ShowShipTransporter(test::DemoShipId(1, test::kDemoCarrier), DemoShipName(test::kDemoCarrier).toStdString());
    }));
    ship.cmdLongWP->Press();
    frmWayPoint& waypoints = frmWayPoint::Default();
    NoteShown(note, waypoints);
    waypoints.cmdHyper->Press();
    note(WindowFaults(frmHyper::Default()));
    note(WindowFaults(waypoints));
}

// The planet screen, the structures, survey and mineral windows beside it,
// the friendly code asked from it and the planet-side transporter.
void VisitPlanetScreen(const Note& note) {
    planets::ShowPlanetScreen();
    frmPlanet& planet = frmPlanet::Default();
    note(AsItOpens(planet, planet.PicMap, 3));
    note(ShownAtItsTextSize(planet, *planet.cmdNorm));
    planet.cmdNorm->Press();
    NoteShown(note, planet);
    planets::OpenStructures();
    NoteShown(note, frmBuild::Default());
    planets::CloseStructures();
    planets::ShowSurvey();
    NoteShown(note, frmSurvey::Default());
    planets::CloseSurvey();
    planets::ShowMineralDetection(CurrentRecords().CurrentPlanetId);
    note(AsItOpens(frmMDetect::Default(), nullptr, 6));
    note(ShownAtItsTextSize(frmMDetect::Default(), *frmMDetect::Default().cmdNorm));
    NoteShown(note, frmMDetect::Default());
    planets::CloseMineralDetection();
    Activate(planet);
    note(DialogFaults("frmFcode", &planet,
                      [&] { ships::AskFriendlyCode(ships::CodeFor::Planet, "abc", &planet); }));
    // Three ships at the home planet: the player picks the carrier, which
    // stays current for the starbase screen's loading.
    PickDemoShipWhenAsked(test::kDemoCarrier);
    note(DialogFaults("frmPTrans", nullptr, [&] { planet.cmdT->Press(); }));
    // An own planet without a starbase offers to found one.
    const std::int16_t home = CurrentRecords().CurrentPlanetId;
    std::int16_t bare = 1;
    const auto hasNoBase = [](std::int16_t id) {
        const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(id)];
        return entry.PlanetRecordIndex > 0 && entry.BaseRecordIndex == 0;
    };
    while (bare < kMaxPlanetId && !hasNoBase(bare)) ++bare;
    planets::MakePlanetCurrent(bare);
    planets::RefreshPlanetScreen();
    Activate(planet);
    note(DialogFaults("frmBuildSB", &planet, [&] { planet.cmdSBase->Press(); }));
    planets::MakePlanetCurrent(home);
    planets::ClosePlanetScreen();
}

// The starbase screen, the friendly code asked from it, the ship build order
// with its part pickers and factories, and torpedo and fighter building.
void VisitStarbaseScreen(const Note& note) {
    starbases::ShowBaseScreen();
    frmSbase& base = frmSbase::Default();
    note(AsItOpens(base, base.PicMap, 4));
    base.cmdNorm->Press();
    NoteShown(note, base);
    const auto fromBase = [&](const char* form, const QWidget* opener, const std::function<void()>& show) {
        Activate(base);
        note(DialogFaults(form, opener, show));
    };
    fromBase("frmFcode", &base, [&] { test::TypeKey(base, Qt::Key_F, QStringLiteral("f")); });
    fromBase("frmSBMission", &base, [] { AskBaseMission(); });
    fromBase("frmMakeTorp", nullptr, [] { starbases::ShowAmmunitionBuilding(); });
    // The carrier the transporter left current loads fighters.
    if (CurrentRecords().CurrentShipId != test::DemoShipId(1, test::kDemoCarrier))
        note({"frmPTrans: the carrier picked is not the current ship"});
    fromBase("frmLoadTorp", &base, [] { starbases::ShowLoadTorpedoes(); });
    // The demo base stores a hull of the first slot that its tech allows:
    // the part pickers then open.
    starbases::ShowShipBuildOrder();
    frmMakeShip& order = frmMakeShip::Default();
    NoteShown(note, order);
    order.lblHull_Click(1);
    const struct {
        const char* form;
        platform::CommandButton* button;
    } parts[] = {{"frmPickEngine", order.cmdEngine},   {"frmPickBeam", order.cmdBeam},
                 {"frmPickTorp", order.cmdTorp},       {"frmMakeHull", order.cmdMakeHull},
                 {"frmMakeEng", order.cmdMakeEngine},  {"frmMakeWeap", order.cmdMakeBeam},
                 {"frmMakeWeap", order.cmdMakeTorp}};
    for (const auto& part : parts) {
        Activate(order);
        note(DialogFaults(part.form, &order, [&] { part.button->Press(); }));
    }
    // The player orders the ship: an engine from its picker, then Build.
    test::WhenActivated(QStringLiteral("frmPickEngine"), [] {
        frmPickEngine& engines = frmPickEngine::Default();
        for (int k = 1; k <= kEngineCount; ++k)
            if (engines.cmdType(k)->isEnabled()) return engines.cmdType(k)->Press();
        engines.cmdClose->Press();
    });
    Activate(order);
    order.cmdEngine->Press();
    if (order.cmdBuild->isEnabled()) order.cmdBuild->Press();
    else note({"frmMakeShip: the demo base cannot build its first hull"});
    // An order under construction: the build order window first asks about it.
    fromBase("frmCancelShip", &base, [] { starbases::ShowShipBuildOrder(); });
    starbases::CloseBuildOrderWindow();
    // The player takes the order back ("Build Another Ship Instead", then
    // nothing built), so the next visit finds the base as the demo left it.
    test::WhenActivated(QStringLiteral("frmCancelShip"), [] { frmCancelShip::Default().cmdBuild->Press(); });
    starbases::ShowShipBuildOrder();
    starbases::CloseBuildOrderWindow();
    if (HasOrderUnderConstruction(CurrentRecords().WorkBase)) note({"frmCancelShip: the order stays after Build Another"});
    starbases::CloseBaseScreen();
}

// Every planet and starbase window the demo reaches.
void VisitPlanetWindows(const Note& note) {
    VisitPlanetScreen(note);
    VisitStarbaseScreen(note);
}


// The first own planet (the home planet with the starbase) becomes current.
void MakeFirstOwnPlanetCurrent() {
    for (std::int16_t id = 1; id <= kMaxPlanetId && CurrentRecords().CurrentPlanetId == 0; ++id)
        if (CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex > 0)
            planets::MakePlanetCurrent(id);
}

// The demo folder as the first command of the README lays it out (by
// vorkand-demo), the results of races 1 and 2 unpacked into the game slot's
// work folder and race 1 loaded, as Unpack and the race list do.
void LoadDemoRace(const std::filesystem::path& program) {
    const test::CommandRun demo =
        test::RunCommand({VORKAND_DEMO_PATH, "--program", program.string()}, program.parent_path(), 120);
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    const GameSlotRecord slot = ReadSlotRecord(program, test::kDemoSlot);
    Session& session = CurrentSession();
    session.programFolder = program;
    session.gameFolder = SlotWorkFolder(program, test::kDemoSlot);
    session.currentSlot = test::kDemoSlot;
    session.pictureFolder = program / "bmp";
    const auto results = FolderFromText(slot.ResultFolder);
    ASSERT_TRUE(results.has_value());
    for (const int race : {1, 2}) {
        const UnpackOutcome unpacked = UnpackRace(UnpackRequest{*results, session.gameFolder, race, true}, {});
        ASSERT_TRUE(unpacked.ok()) << unpacked.reason;
    }
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
    // Picked in the race list, which is framed meanwhile as in the program.
    frmRacePick& list = frmRacePick::Default();
    list.Show();
    test::WaitForFrame(list);
    list.cmdRace(1).Press();
    MakeFirstOwnPlanetCurrent();
}

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        qputenv(kLinkPathVariable, QByteArray::fromStdString((dir_.path() / "race-link").string()));
        InstallPreferenceWindowHooks();  // the race load places the screens, as in the program
        LoadDemoRace(dir_ / "demo");
    }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ProcessEvents();
        CurrentRecords().slots.closeAll();
        test::ResetProgramState();
    }

    // Visits every window at each text size; the faults of all, one line each.
    static std::string VisitAll(std::initializer_list<int> percents) {
        return test::VisitAtTextSizes(percents, [](const test::Note& note) {

            frmRace& race = frmRace::Default();
            race.Show();
            shell::ShowRaceSummary();
            race.cmdResize->Press();  // the first press of a run only arms the re-layout
            test::WaitForFrame(race);
            race.cmdNorm->Press();
            note(Settled(race));
            // The content follows the window's size.
            test::WaitFor([&] { return race.VSElastic1->size() == race.size(); });
            if (race.VSElastic1->size() != race.size())
                note({"frmRace: content " + test::RectText(race.VSElastic1->geometry()) + " does not fill the window " +
                      test::RectText(race.rect())});

            ships::ShowShipScreen();
            frmShip& ship = frmShip::Default();
            note(AsItOpens(ship, ship.PicMap, 2));  // the player presses "a" once the window is up
            note(ShownAtItsTextSize(ship, *ship.cmdNorm));
            ship.cmdNorm->Press();
            note(Settled(ship));
            // The freighter with cargo in deep space: jettison is offered.
            StepToShip(note, ship, test::kDemoFreighter);
            if (!ship.cmdJettison->isEnabled()) note({"frmShip: no jettison for the freighter in deep space"});
            for (const char* form : {"frmMIssion", "frmPEnemy", "frmXY", "frmFcode", "frmJettison", "frmWarning"}) {
                const std::string name = form;
                Activate(ship);  // the player works on the ship screen when a dialog comes
                note(DialogFaults(form, name == "frmJettison" ? nullptr : &ship, [&] {
                    if (name == "frmMIssion") ships::AskMission();
                    if (name == "frmPEnemy") ships::AskPrimaryEnemy();
                    if (name == "frmXY") ships::AskCoordinates();
                    if (name == "frmFcode") ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", &ship);
                    if (name == "frmJettison") ship.cmdJettison->Press();
                    if (name == "frmWarning") shell::ShowWarningWindow("Careful");
                }));
            }
            VisitShipsAtTheBase(note, ship);
            VisitShipSideWindows(note, ship);
            ship.cmdClose->Press();

            chart::ShowStarChart();
            frmChart& chart = frmChart::Default();
            frmChartPan& panel = frmChartPan::Default();
            chart::RelayoutChartPanel();  // as the options do for a text size chosen while the chart is open
            note(Settled(chart));
            note(Settled(panel));
            chart.raise();  // what the window manager does with a click on the chart
            chart.activateWindow();
            if (!test::WaitFor([&] { return test::StackedAbove(panel, chart); }))
                note({"frmChartPan: behind the chart after a click on the chart"});
            panel.cmdClose->Press();
            test::ProcessEvents();
            VisitReportWindows(note);
            race.Show();  // the player opens the planet and starbase screens from the race window
            test::WaitForFrame(race);
            VisitPlanetWindows(note);
        });
    }

private:
    test::TempDir dir_;
};

VORKAND_VISIT_AT_EACH_SIZE(EveryWindow)

// Every window's text size in the options.
void SetTextSizes(int percent) {
    for (auto& size : CurrentPreferences().WindowScalePercents) size = static_cast<std::int16_t>(percent);
}

// What a screen's default size must never do at any text size: leave the
// screen, put a control beyond the client area or its frame, or cover one
// control with another.
test::Faults DefaultSizeLayoutFaults(const QWidget& window) {
    test::Faults faults = test::FrameOffScreen(window);
    const auto add = [&](const test::Faults& more) { faults.insert(faults.end(), more.begin(), more.end()); };
    add(OverlappingParts(window));
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!test::IsShownControl(*widget, window)) continue;
        add(test::OverlappedSiblings(*widget, window));
        add(test::OutsideItsContainer(*widget, window));
    }
    return test::Named(window, faults);
}

// A screen at its default size ("a") at each text size of the options' bars:
// it fits the screen, nothing in it is cut off or covered, and its map is at
// least as wide as at the normal size. The default size taken at the
// largest text size comes back when the screen loads again.
std::string DefaultSizeFaults(Screen screen, const std::function<void()>& show) {
    std::string report;
    const auto atDefaultSize = [&](int percent) {
        SetTextSizes(percent);
        platform::Form& window = *LoadedScreenWindow(screen);
        test::WaitForFrame(window);
        LoadedScreenParts(screen)->cmdNorm->Press();
        const auto note = [&](const test::Faults& faults) {
            for (const std::string& fault : faults) report += std::to_string(percent) + " %: " + fault + "\n";
        };
        test::WaitFor([&] { return DefaultSizeLayoutFaults(window).empty(); });
        note(DefaultSizeLayoutFaults(window));
    };
    show();
    atDefaultSize(100);
    const int normalMap = LoadedScreenParts(screen)->PicMap->width();
    for (int percent = 60; percent <= test::kLargeTextSize; percent += 10) {
        atDefaultSize(percent);
        const int map = LoadedScreenParts(screen)->PicMap->width();
        if (map < normalMap)
            report += std::to_string(percent) + " %: map " + std::to_string(map) + " pixels wide, at the normal size " +
                      std::to_string(normalMap) + "\n";
    }
    const QSize large = LoadedScreenWindow(screen)->size();
    UnloadScreenWindow(screen);
    test::ProcessEvents();
    show();
    platform::Form& again = *LoadedScreenWindow(screen);
    test::WaitForFrame(again);
    if (again.size() != large)
        report += "loaded again at " + test::RectText(again.geometry()) + ", not at its default size " +
                  std::to_string(large.width()) + "x" + std::to_string(large.height()) + "\n";
    SetTextSizes(100);
    UnloadScreenWindow(screen);
    test::ProcessEvents();
    return report;
}

TEST_F(EveryWindow, TheShipAndPlanetScreensDefaultSizeKeepsTheirMapAtEveryTextSize) {
    if (test::InScaledRun()) GTEST_SKIP() << "the scaled run visits only at its scale";
    frmRace::Default().Show();  // the screens open beside the race window
    test::WaitForFrame(frmRace::Default());
    EXPECT_EQ(DefaultSizeFaults(Screen::Ship, [] { ships::ShowShipScreen(); }), "");
    EXPECT_EQ(DefaultSizeFaults(Screen::Planet, [] { planets::ShowPlanetScreen(); }), "");
}

// A screen with a scan map as the race window opens and closes it.
struct ScreenVisit {
    Screen screen;
    int scaleIndex;  // its WindowScalePercents entry
    void (*show)();
    void (*close)();
};
const ScreenVisit kScreenVisits[] = {
    {Screen::Ship, 2, &ships::ShowShipScreen, &ships::CloseShipScreen},
    {Screen::Planet, 3, &planets::ShowPlanetScreen, &planets::ClosePlanetScreen},
    {Screen::Starbase, 4, &starbases::ShowBaseScreen, &starbases::CloseBaseScreen},
};

platform::Form& WindowOf(const ScreenVisit& visit) { return *LoadedScreenWindow(visit.screen); }

// Back in the race window, then `race` picked in the race list.
void LoadAgainFromTheRaceList(int race) {
    frmRace::Default().cmdBack->Press();
    test::ProcessEvents();
    frmRacePick::Default().cmdRace(race).Press();
    test::ProcessEvents();
    MakeFirstOwnPlanetCurrent();
    frmRace::Default().Show();
    test::WaitForFrame(frmRace::Default());
}

// Opens a screen as the player does: the faults it shows as it opens.
test::Faults Open(const ScreenVisit& visit) {
    visit.show();
    return AsItOpens(WindowOf(visit), LoadedScreenParts(visit.screen)->PicMap, visit.scaleIndex);
}

// Opens and closes each screen: the faults they showed as they opened.
std::string OpenAndCloseEachScreen() {
    test::Faults faults;
    for (const ScreenVisit& visit : kScreenVisits) {
        const test::Faults more = Open(visit);
        faults.insert(faults.end(), more.begin(), more.end());
        visit.close();
    }
    return test::Lines(faults);
}

// Text sizes set to Large: a screen that was closed at the normal size, and
// each screen of a race loaded for the first time, opens whole; the default
// size ("a") taken at Large comes back when the race is left (Back, the
// screens still open) and loaded again.
TEST_F(EveryWindow, AtLargeTheScreensOpenWholeAndKeepTheirDefaultSizeThroughBack) {
    if (test::InScaledRun()) GTEST_SKIP() << "the scaled run visits only at its scale";
    frmRace::Default().Show();
    test::WaitForFrame(frmRace::Default());
    EXPECT_EQ(OpenAndCloseEachScreen(), "") << "at the normal text size";
    SetTextSizes(test::kLargeTextSize);

    std::map<Screen, QSize> defaults;
    for (const ScreenVisit& visit : kScreenVisits) {
        EXPECT_EQ(test::Lines(Open(visit)), "") << "at Large, closed before at the normal size";
        platform::Form& window = WindowOf(visit);
        Activate(window);
        test::TypeKey(window, Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(test::Lines(Named(window, Settled(window))), "") << "at Large, at the default size";
    }
    // The player turns to the race window for Back: its activation passes
    // through the window manager after the screens' size requests, whose
    // answers have then all come in.
    Activate(frmRace::Default());
    for (const ScreenVisit& visit : kScreenVisits) defaults[visit.screen] = WindowOf(visit).size();
    LoadAgainFromTheRaceList(1);
    for (const ScreenVisit& visit : kScreenVisits) {
        visit.show();
        platform::Form& window = WindowOf(visit);
        test::WaitForFrame(window);
        test::WaitFor([&] { return window.size() == defaults[visit.screen]; });
        EXPECT_EQ(window.size(), defaults[visit.screen]) << test::Name(window) << " loaded again";
        visit.close();
    }

    LoadAgainFromTheRaceList(2);  // a race whose screens were never opened
    EXPECT_EQ(OpenAndCloseEachScreen(), "") << "at Large, in a race loaded the first time";
    SetTextSizes(100);
}

}  // namespace every_window_test
}  // namespace vk
