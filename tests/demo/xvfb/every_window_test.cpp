// Every window a player reaches in the demo game, on a real X server under a
// window manager, at the normal and the Large text size, and at a display
// scale of 1.5 (a second start of this program with QT_SCALE_FACTOR set).
// For each window: its frame lies on the screen and would fit a 1920 x 1080
// screen, no visible control is smaller than its text, overlapped by a
// sibling or has its caption cut, and a dialog opens over the window that
// opened it. The chart panel stays above the chart after clicks on the chart.
// The windows are visited in turn in one program run per scale.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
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
#include "messages/message_directory.h"
#include "support/message_builder.h"
#include "support/vcr_builder.h"
#include "turns/message_text.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/race_link.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/preferences.h"
#include "store/record_access.h"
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

// The player works in the window: it is the active one.
void Activate(QWidget& window) {
    window.activateWindow();
    test::WaitFor([&] { return window.isActiveWindow(); });
}

// The turn's messages and battles in the race's files, so that the message
// reader and the combat player have something to show.
void WriteTurnMessagesAndBattles() {
    const std::vector<std::string> messages = {
        test::HostMessage('s', '9', 5, "Ship 5 reports\rAll systems well"),
        test::HostMessage('p', '4', 20, "Natives on planet 20\rThey trade"),
        test::HostMessage('h', '1', 0, "Host says hello"),
    };
    test::WriteFile(CurrentSession().gameFolder / IncomingMessageFileName(1),
                    test::IncomingMessageFile(messages, MessageTextShift()));
    const std::vector<VcrRecord> battles = {
        test::ShipBattleRecord(7, test::VcrSideBuilder("Lancer").beams(6, 4).shield(100).mass(150),
                               test::VcrSideBuilder("Hauler").owner(2).beams(3, 2).mass(120)),
        test::PlanetBattleRecord(90, test::VcrSideBuilder("Raider").beams(9, 3).torpedoes(4, 2, 10),
                                 test::VcrSideBuilder("Homeworld").id(77).owner(2).beams(7, 4).mass(400)),
    };
    test::WriteVcrFile(CurrentSession().gameFolder / "VCR1.DAT", battles);
}

// The text size of each control of a window, in the order of its children.
std::vector<std::pair<std::string, double>> FontSizes(const QWidget& window) {
    std::vector<std::pair<std::string, double>> sizes{{test::Name(window), window.font().pointSizeF()}};
    for (const QWidget* widget : window.findChildren<QWidget*>())
        sizes.emplace_back(test::Name(*widget), widget->font().pointSizeF());
    return sizes;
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
    player.lstVCR->SetListIndex(0);  // the first battle, played and paused: the view with both sides
    player.lstVCR_Click();
    player.cmdPlay->Press();
    player.cmdPause->Press();
    note(Named(player, Settled(player)));
    player.cmdStop->Press();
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

// The planet screen, the structures, survey and mineral windows beside it,
// the friendly code asked from it and the planet-side transporter.
void VisitPlanetScreen(const Note& note) {
    planets::ShowPlanetScreen();
    frmPlanet& planet = frmPlanet::Default();
    test::WaitForFrame(planet);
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
    note(ShownAtItsTextSize(frmMDetect::Default(), *frmMDetect::Default().cmdNorm));
    NoteShown(note, frmMDetect::Default());
    planets::CloseMineralDetection();
    Activate(planet);
    note(DialogFaults("frmFcode", &planet,
                      [&] { ships::AskFriendlyCode(ships::CodeFor::Planet, "abc", &planet); }));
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
    test::WaitForFrame(base);
    base.cmdNorm->Press();
    NoteShown(note, base);
    const auto fromBase = [&](const char* form, const QWidget* opener, const std::function<void()>& show) {
        Activate(base);
        note(DialogFaults(form, opener, show));
    };
    fromBase("frmFcode", &base, [&] { test::TypeKey(base, Qt::Key_F, QStringLiteral("f")); });
    fromBase("frmMakeTorp", nullptr, [] { starbases::ShowAmmunitionBuilding(); });
    CurrentRecords().WorkShip.FighterBays = 2;  // the ship the transporter left current, at the base, as a carrier
    fromBase("frmLoadTorp", &base, [] { starbases::ShowLoadTorpedoes(); });
    // An order under construction: the build order window first asks about it.
    CurrentRecords().WorkBase.BuildOrder.HullSlot = 1;
    fromBase("frmCancelShip", &base, [] { starbases::ShowShipBuildOrder(); });
    starbases::CloseBuildOrderWindow();
    CurrentRecords().WorkBase.BuildOrder.HullSlot = 0;

    // A hull in storage that the base's tech allows: the part pickers then open.
    CurrentRecords().WorkBase.HullStock[0] = 1;
    CurrentRecords().WorkBase.HullTech = 10;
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
    starbases::CloseBuildOrderWindow();
    starbases::CloseBaseScreen();
}

// Every planet and starbase window the demo reaches.
void VisitPlanetWindows(const Note& note) {
    VisitPlanetScreen(note);
    VisitStarbaseScreen(note);
}


class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        qputenv(kLinkPathVariable, QByteArray::fromStdString((dir_.path() / "race-link").string()));
        universe_ = std::make_unique<test::LoadedUniverse>(test::DemoUniverse(1));
        WriteTurnMessagesAndBattles();
        for (std::int16_t id = 1; id <= kMaxPlanetId && CurrentRecords().CurrentPlanetId == 0; ++id)
            if (CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex > 0)
                CurrentRecords().CurrentPlanetId = id;
    }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ProcessEvents();
        universe_.reset();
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
            test::WaitForFrame(ship);  // the player presses "a" once the window is up
            note(ShownAtItsTextSize(ship, *ship.cmdNorm));
            ship.cmdNorm->Press();
            note(Settled(ship));
            for (const char* form : {"frmMIssion", "frmPEnemy", "frmXY", "frmFcode", "frmJettison", "frmWarning"}) {
                const std::string name = form;
                Activate(ship);  // the player works on the ship screen when a dialog comes
                note(DialogFaults(form, name == "frmJettison" ? nullptr : &ship, [&] {
                    if (name == "frmMIssion") ships::AskMission();
                    if (name == "frmPEnemy") ships::AskPrimaryEnemy();
                    if (name == "frmXY") ships::AskCoordinates();
                    if (name == "frmFcode") ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", &ship);
                    if (name == "frmJettison") ships::ShowJettison();
                    if (name == "frmWarning") shell::ShowWarningWindow("Careful");
                }));
            }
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
            VisitPlanetWindows(note);
        });
    }

private:
    test::TempDir dir_;
    std::unique_ptr<test::LoadedUniverse> universe_;
};

VORKAND_VISIT_AT_EACH_SIZE(EveryWindow)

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
    const auto setTextSize = [](int percent) {
        for (auto& size : CurrentPreferences().WindowScalePercents) size = static_cast<std::int16_t>(percent);
    };
    const auto atDefaultSize = [&](int percent) {
        setTextSize(percent);
        platform::Form& window = *LoadedScreenWindow(screen);
        test::WaitForFrame(window);
        LoadedScreenParts(screen)->cmdNorm->Press();
        const auto note = [&](const test::Faults& faults) {
            for (const std::string& fault : faults) report += std::to_string(percent) + " %: " + fault + "\n";
        };
        test::WaitFor([&] { return DefaultSizeLayoutFaults(window).empty(); }, 3000);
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
    setTextSize(100);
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

}  // namespace every_window_test
}  // namespace vk
