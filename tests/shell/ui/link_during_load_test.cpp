// A companion's note and Back, a player's press on Back, on the race
// window's close box or on the tool bar's Exit, or a second start's request
// to come forward, arriving while a screen loads and lets events run: each
// acts only once the opening handler has returned, in the order it came. Each case delivers it from inside the load itself (the screen's
// own pump, or the race load's failure box), then checks that the opening
// finished whole before the Back, that the files are those a Back after the
// opening leaves, and that the race loads and the screen opens again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "planets/ui/frmPlanet.h"
#include "platform/main_loop_queue.h"
#include "platform/single_copy.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmbutbar.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/companion_line.h"
#include "support/ui/running_program.h"
#include "support/ui/program_state.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace link_during_load_test {

namespace fs = std::filesystem;

constexpr int kRace = 1;
const QByteArray kNoteAndBack = "ORM A note from a companion\nBOO";
const std::string kNoteBox = "box: ORM A note from a companion";
const std::string kLoadFailureBox = "box: Error: LoadNewRace error";
// A second start of the program takes a while on a loaded machine.
constexpr int kStartMs = 60000;

template <class Window>
bool Shown() {
    return Window::IsLoaded() && Window::Default().isVisible();
}

bool ChartWhole() {
    return Shown<frmChart>() && Shown<frmChartPan>() &&
           frmChartPan::Default().Caption() == QStringLiteral("Star Chart Control Panel");
}

// The windows of the race still loaded (the race list, the three screens
// and the tool bar stay loaded from one race to the next).
std::vector<std::string> RaceWindowsLoaded() {
    std::vector<std::string> names;
    for (const platform::Form* form : platform::LoadedForms()) {
        const std::string name = form->objectName().toStdString();
        if (name != "frmRacePick" && name != "frmShip" && name != "frmPlanet" && name != "frmSbase" &&
            name != "frmbutbar")
            names.push_back(name);
    }
    return names;
}

// Where the opening's handler lets events run while it loads: its pumps,
// or the race load's failure box.
enum class Inside { Pump, FailureBox };

struct LoadCase {
    const char* name;
    Inside inside;
    std::function<void()> before;              // what the player opened first (the race loaded)
    std::function<QAbstractButton&()> opener;  // the button the player clicks
    std::function<bool()> loading;             // the first pump where this holds delivers
    std::function<bool()> whole;               // the opening has finished whole
    std::function<platform::Form&()> window;   // the window it opens, whose close box the player may press
    bool screen = false;                       // a screen's opener, which stops where the race has gone
};

std::vector<LoadCase> LoadCases() {
    const auto raceButton = [](platform::CommandButton* frmRace::*button) {
        return [button]() -> QAbstractButton& { return *(frmRace::Default().*button); };
    };
    // The starbase's planet made current (the starbase screen opened and
    // closed), then its planet screen and from there its starbase screen.
    const auto chart = []() -> platform::Form& { return frmChart::Default(); };
    const auto planetThenBase = [] {
        QTest::mouseClick(frmRace::Default().cmdBase, Qt::LeftButton);
        QTest::mouseClick(frmSbase::Default().cmdClose, Qt::LeftButton);
        QTest::mouseClick(frmRace::Default().cmdPlanet, Qt::LeftButton);
        QTest::mouseClick(frmPlanet::Default().cmdBase, Qt::LeftButton);
        test::ProcessEvents();
        ASSERT_TRUE(Shown<frmPlanet>() && Shown<frmSbase>());
    };
    return {
        {"race window", Inside::FailureBox, {},
         []() -> QAbstractButton& { return frmRacePick::Default().cmdRace(kRace); }, {},
         [] { return Shown<frmRace>() && !Shown<frmRacePick>() && !frmRace::Default().lblName(0).Caption().isEmpty(); },
         []() -> platform::Form& { return frmRace::Default(); }},
        {"chart", Inside::Pump, {}, raceButton(&frmRace::cmdChart),
         [] { return Shown<frmChart>() && !Shown<frmChartPan>(); }, ChartWhole, chart},
        {"chart panel", Inside::Pump, {}, raceButton(&frmRace::cmdChart), [] { return Shown<frmChartPan>(); },
         ChartWhole, []() -> platform::Form& { return frmChartPan::Default(); }},
        {"ship screen", Inside::Pump, {}, raceButton(&frmRace::cmdShip), [] { return Shown<frmShip>(); },
         [] { return Shown<frmShip>() && IsOpen(Screen::Ship) && CurrentRecords().CurrentShipId > 0; },
         []() -> platform::Form& { return frmShip::Default(); }, true},
        {"planet screen", Inside::Pump, {}, raceButton(&frmRace::cmdPlanet), [] { return Shown<frmPlanet>(); },
         [] { return Shown<frmPlanet>() && IsOpen(Screen::Planet) && CurrentRecords().CurrentPlanetId > 0; },
         []() -> platform::Form& { return frmPlanet::Default(); }, true},
        {"starbase screen", Inside::Pump, {}, raceButton(&frmRace::cmdBase), [] { return Shown<frmSbase>(); },
         [] { return Shown<frmSbase>() && IsOpen(Screen::Starbase); },
         []() -> platform::Form& { return frmSbase::Default(); }, true},
        {"chart from the starbase screen opened from the planet screen", Inside::Pump, planetThenBase,
         []() -> QAbstractButton& { return *frmSbase::Default().cmdChart; }, [] { return Shown<frmChart>(); },
         [] { return ChartWhole() && Shown<frmPlanet>() && IsOpen(Screen::Starbase); }, chart},
    };
}

// What an opening saw: the order of events, and whether the opening was
// whole when its handler returned.
struct Seen {
    std::vector<std::string> log;
    bool wholeWhenOpened = false;
};

class LinkDuringLoad : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        watch_.log = &seen_.log;
        qApp->installEventFilter(&watch_);
    }
    void TearDown() override {
        qApp->removeEventFilter(&watch_);
        platform::SetPendingEventsHook({});
        test::UnloadAllWindows();
        test::ResetProgramState();
    }

    // A fresh program on a fresh game folder: the race unpacked, the three
    // screens loaded as the start-up window loads them, the race list shown.
    void StartProgram(bool failingLoad) {
        test::UnloadAllWindows();
        test::ResetProgramState();
        dir_.emplace();
        const test::SlotFolders folders = test::UseSlotFolders(*dir_);
        program_ = folders.program;
        test::Universe universe = test::DemoUniverse(kRace);
        if (failingLoad) {
            // More extra objects announced than the file holds: the load shows its failure box.
            universe.extraObjects = test::ExtraObjectFile{};
            universe.extraObjects->announced = 105;
        }
        universe.write(folders.game, folders.program);
        ASSERT_TRUE(WriteUnpackedFlag(folders.game, kRace, 1));
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        frmMain::LoadScreensInAdvance();
        frmRacePick::Default().Show();
        test::ProcessEvents();
    }

    void LoadRace() {
        QTest::mouseClick(&frmRacePick::Default().cmdRace(kRace), Qt::LeftButton);
        test::ProcessEvents();
        ASSERT_TRUE(frmRace::IsLoaded());
    }

    static void ClickBack() {
        QTest::mouseClick(frmRace::Default().cmdBack, Qt::LeftButton);
        test::ProcessEvents();
        ASSERT_FALSE(frmRace::IsLoaded());
    }

    // The player opens the case's screen; `deliver` runs once, inside the
    // load, where the handler lets events run.
    const Seen& Open(const LoadCase& c, const std::function<void()>& deliver = {}) {
        seen_ = Seen{};
        if (c.before) c.before();
        QAbstractButton& opener = c.opener();
        QObject context;
        // Connected after the window's own handler: runs once it has returned.
        QObject::connect(&opener, &QAbstractButton::clicked, &context, [&] {
            seen_.log.push_back("opened");
            seen_.wholeWhenOpened = c.whole();
        });
        std::function<void()> once = deliver;
        const auto deliverOnce = [&] {
            if (once) std::exchange(once, {})();
        };
        platform::SetPendingEventsHook([&] {
            if (c.inside == Inside::Pump && c.loading()) deliverOnce();
        });
        watch_.inside = [&] {
            if (c.inside == Inside::FailureBox) deliverOnce();
        };
        QTest::mouseClick(&opener, Qt::LeftButton);
        platform::SetPendingEventsHook({});
        watch_.inside = {};
        EXPECT_FALSE(once) << "nothing was delivered inside the load";
        return seen_;
    }

    void WaitForBack() {
        EXPECT_TRUE(test::WaitFor([&] { return !seen_.log.empty() && seen_.log.back() == "back"; }))
            << "the Back never came";
        test::ProcessEvents();
    }

    // Watches the message boxes and the race window: each box is logged with
    // its text and closed with Return from inside its loop, after `inside`
    // has run there; the race window's unloading is logged as the Back.
    class Watch : public QObject {
    public:
        std::function<void()> inside;
        std::vector<std::string>* log = nullptr;

        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Hide && watched->objectName() == QStringLiteral("frmRace")) {
                auto* race = qobject_cast<platform::Form*>(watched);
                if (race && race->IsUnloaded()) log->push_back("back");
                return false;
            }
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (event->type() != QEvent::Show || !box) return false;
            log->push_back("box: " + box->text().toStdString());
            QTimer::singleShot(0, this, [this, box = QPointer<QMessageBox>(box)] {
                if (inside) inside();
                if (box && box->isVisible()) test::PressKey(*box, Qt::Key_Return);
            });
            return false;
        }
    };

    // Sends lines on the race link and lets events run until the link has
    // taken them: they wait for the main loop, or act at once.
    void SendOnTheLink(const QByteArray& lines) {
        seen_.log.push_back("sent");
        ASSERT_TRUE(frmRace::IsLoaded());
        const std::size_t waiting = platform::WorkWaitingForMainLoop();
        ASSERT_TRUE(test::SendCompanionLine(frmRace::Default().LinkServerPath(), lines));
        const auto count = static_cast<std::size_t>(lines.count('\n') + 1);
        EXPECT_TRUE(test::WaitFor([&] {
            return platform::WorkWaitingForMainLoop() >= waiting + count || !frmRace::IsLoaded();
        })) << "the link never took the lines";
    }

    void PressBackAsPlayer() {
        seen_.log.push_back("sent");
        QTest::mouseClick(frmRace::Default().cmdBack, Qt::LeftButton);
    }

    // The race window's close box: the close request the window system
    // hands the window when the player presses the title bar's X.
    void CloseRaceWindowAsPlayer() {
        seen_.log.push_back("sent");
        frmRace::Default().close();
    }

    // The tool bar's Exit, which leaves the race as Back does.
    void PressToolBarExitAsPlayer() {
        seen_.log.push_back("sent");
        frmbutbar::Default().cmdExit->Press();
    }

    // The race is left as Back leaves it: the race list is back, no window
    // of the race is loaded and no screen shows.
    static void ExpectRaceLeft() {
        EXPECT_FALSE(frmRace::IsLoaded());
        EXPECT_TRUE(Shown<frmRacePick>());
        EXPECT_EQ(RaceWindowsLoaded(), std::vector<std::string>{});
        EXPECT_FALSE(Shown<frmShip>() || Shown<frmPlanet>() || Shown<frmSbase>());
    }

    // The files the player's way of leaving (`leave`) leaves right after
    // the opening.
    std::map<std::string, Bytes> FilesAfterOpeningAndLeaving(const LoadCase& c, const std::function<void()>& leave) {
        StartProgram(c.inside == Inside::FailureBox);
        if (c.inside == Inside::Pump) LoadRace();
        Open(c);
        test::ProcessEvents();
        leave();
        test::ProcessEvents();
        EXPECT_FALSE(frmRace::IsLoaded());
        return test::SnapshotFolder(program_);
    }

    std::optional<test::TempDir> dir_;
    fs::path program_;
    Seen seen_;
    Watch watch_;
};

TEST_F(LinkDuringLoad, ABackInsideALoadActsOnceTheOpeningHasReturned) {
    // Who leaves the race from inside the load. Back keeps the race window's
    // place in the race's files; the close box and the tool bar's Exit keep
    // it only for this run.
    struct Leaver {
        const char* name;
        bool press;  // a press on a window: none reaches one while the load's box waits
        std::function<void()> deliver;
        std::function<void()> leave;  // the same way of leaving, taken after the opening
    };
    const std::vector<Leaver> leavers = {
        {"companion", false, [&] { SendOnTheLink(kNoteAndBack); }, ClickBack},
        {"Back pressed", true, [&] { PressBackAsPlayer(); }, ClickBack},
        // A close request still reaches the race window while the box waits
        // (one the program makes, or a window manager's that ignores the box).
        {"race window's close box", false, [&] { CloseRaceWindowAsPlayer(); }, [] { frmRace::Default().close(); }},
        {"tool bar's Exit pressed", true, [&] { PressToolBarExitAsPlayer(); },
         [] { frmbutbar::Default().cmdExit->Press(); }},
    };
    for (const LoadCase& c : LoadCases()) {
        for (const Leaver& leaver : leavers) {
            if (leaver.press && c.inside == Inside::FailureBox) continue;
            const bool companion = leaver.name == std::string("companion");
            SCOPED_TRACE(c.name + std::string(", ") + leaver.name);
            const auto expectedFiles = FilesAfterOpeningAndLeaving(c, leaver.leave);

            StartProgram(c.inside == Inside::FailureBox);
            if (c.inside == Inside::Pump) LoadRace();
            FatalCapture fatal;
            const Seen& seen = Open(c, leaver.deliver);
            WaitForBack();
            EXPECT_EQ(fatal.count(), 0) << fatal.last();

            std::vector<std::string> expected = {"sent", "opened"};
            if (c.inside == Inside::FailureBox) expected.insert(expected.begin(), kLoadFailureBox);
            if (companion) expected.push_back(kNoteBox);
            expected.push_back("back");
            EXPECT_EQ(seen.log, expected);
            EXPECT_TRUE(seen.wholeWhenOpened) << "the opening was cut short";

            // The race was left as the same way of leaving leaves it after the opening.
            ExpectRaceLeft();
            EXPECT_EQ(test::ChangedFiles(expectedFiles, test::SnapshotFolder(program_)), std::vector<std::string>{});

            // Race after race: the race loads and the screen opens again.
            if (c.inside == Inside::Pump) LoadRace();
            EXPECT_TRUE(Open(c).wholeWhenOpened) << "opened again";
            ClickBack();
        }
    }
}

// What goes at once from inside a load: the close box of the screen being
// opened unloads it, and code may leave the race at once (the race window
// unloaded by code, as the exit sequence does). A screen's opener stops
// quietly where it finds its window or its race gone; the chart and its
// panel, each of which takes the other with it, close once the opening has
// returned. Either way the program stays whole.
TEST_F(LinkDuringLoad, AWindowOrRaceGoneInsideALoadStopsTheOpeningQuietly) {
    enum class Deliverer { OwnCloseBox, RaceLeftByCode };
    for (const LoadCase& c : LoadCases()) {
        if (c.inside != Inside::Pump) continue;
        for (const Deliverer deliverer : {Deliverer::OwnCloseBox, Deliverer::RaceLeftByCode}) {
            if (deliverer == Deliverer::RaceLeftByCode && !c.screen) continue;
            SCOPED_TRACE(c.name + std::string(deliverer == Deliverer::RaceLeftByCode ? ", race left by code"
                                                                                       : ", its own close box"));
            StartProgram(false);
            LoadRace();
            FatalCapture fatal;
            QString closed;
            Open(c, [&] {
                if (deliverer == Deliverer::RaceLeftByCode) {
                    frmRace::UnloadDefault();
                    return;
                }
                platform::Form& window = c.window();
                closed = window.objectName();
                window.close();
            });
            test::ProcessEvents();
            EXPECT_EQ(fatal.count(), 0) << fatal.last();
            if (deliverer == Deliverer::RaceLeftByCode) {
                ExpectRaceLeft();
                LoadRace();
            } else {
                EXPECT_TRUE(Shown<frmRace>());
                // Closed, and not loaded afresh by the rest of the opening.
                for (const platform::Form* form : platform::LoadedForms())
                    EXPECT_NE(form->objectName().toStdString(), closed.toStdString()) << "loaded again";
                EXPECT_FALSE(Shown<frmChartPan>() && !Shown<frmChart>()) << "the panel without its chart";
                EXPECT_FALSE(Shown<frmChart>() && !Shown<frmChartPan>()) << "the chart without its panel";
            }
            // The race goes on, or loads again: the screen opens again whole.
            EXPECT_TRUE(Open(c).wholeWhenOpened) << "opened again";
            ClickBack();
        }
    }
}

// The player's real click on the tool bar's Exit, its press and release
// each arriving at any of the pumps of the nested screens' load (the planet
// screen from the tool bar, its starbase screen, then that one's chart), as
// a window manager delivers it: the press makes the tool bar the active
// window, and the load may activate the window it shows before the release
// comes. However the click falls, the race is left once the load is done.
TEST_F(LinkDuringLoad, AToolBarExitClickedAtAnyMomentOfTheNestedScreensLoadLeavesTheRace) {
    // Runs the nested openings from the tool bar; `atPump` runs at the start
    // of every pump with its number, `beforeOpening` before each opening's
    // click (the player lets go of a button before clicking the next).
    // Stops where the race has gone.
    const auto openNested = [](const std::function<void(int)>& atPump, const std::function<void()>& beforeOpening) {
        int pumps = 0;
        platform::SetPendingEventsHook([&] { atPump(pumps++); });
        const std::vector<std::function<QWidget*()>> openers = {
            [] { return frmbutbar::Default().cmdPlanet; },
            [] { return frmPlanet::Default().cmdBase; },
            [] { return frmSbase::Default().cmdChart; },
        };
        for (const auto& opener : openers) {
            if (beforeOpening) beforeOpening();
            if (!frmRace::IsLoaded()) break;
            QTest::mouseClick(opener(), Qt::LeftButton);
        }
        platform::SetPendingEventsHook({});
        return pumps;
    };
    const auto startOnTheToolBar = [&] {
        StartProgram(false);
        LoadRace();
        QTest::mouseClick(frmRace::Default().cmdFlip, Qt::LeftButton);
        test::ProcessEvents();
        ASSERT_TRUE(Shown<frmbutbar>() && !Shown<frmRace>());
        // The starbase's planet made current: the starbase screen opened and closed.
        QTest::mouseClick(frmbutbar::Default().cmdSBase, Qt::LeftButton);
        QTest::mouseClick(frmSbase::Default().cmdClose, Qt::LeftButton);
        test::ProcessEvents();
    };

    startOnTheToolBar();
    const int pumps = openNested([](int) {}, {});
    ASSERT_TRUE(ChartWhole() && Shown<frmPlanet>() && IsOpen(Screen::Starbase)) << "the nested openings never finished";
    ASSERT_GT(pumps, 2);
    ClickBack();

    // The press at one pump and the release at the same one or the next.
    for (int press = 0; press < pumps; ++press) {
        for (const int gap : {0, 1}) {
            SCOPED_TRACE("press at pump " + std::to_string(press) + ", release " + std::to_string(gap) + " later");
            startOnTheToolBar();
            FatalCapture fatal;
            QPointer<QWidget> exit = frmbutbar::Default().cmdExit;
            bool held = false;
            const auto release = [&] {
                if (std::exchange(held, false) && exit) QTest::mouseRelease(exit, Qt::LeftButton);
            };
            openNested([&](int pump) {
                if (pump == press && exit) {
                    QApplication::setActiveWindow(exit->window());  // the window manager activates what is clicked
                    QTest::mousePress(exit, Qt::LeftButton);
                    held = true;
                }
                if (pump == press + gap) release();
            }, release);
            release();  // the load ended before the release came
            EXPECT_TRUE(test::WaitFor([] { return !frmRace::IsLoaded(); })) << "the click was lost";
            test::ProcessEvents();
            EXPECT_EQ(fatal.count(), 0) << fatal.last();
            ExpectRaceLeft();
            if (HasFailure()) return;
        }
    }
}

// A second start asks the running copy to come forward while the star
// chart's panel loads: the copy comes forward once the opening has returned.
TEST_F(LinkDuringLoad, ASecondStartWhileALoadRunsEventsBringsTheProgramForwardAfterIt) {
    StartProgram(false);
    platform::SingleCopy copy;
    ASSERT_EQ(copy.ClaimFor(program_), platform::SingleCopy::Claim::First);
    QObject::connect(&copy, &platform::SingleCopy::ComeForward, &copy, [this] { seen_.log.push_back("forward"); });
    LoadRace();
    const std::vector<LoadCase> cases = LoadCases();
    const auto panel = std::find_if(cases.begin(), cases.end(), [](const LoadCase& c) { return c.name == std::string("chart panel"); });
    ASSERT_NE(panel, cases.end());
    std::optional<test::RunningProgram> second;
    Open(*panel, [&] {
        seen_.log.push_back("sent");
        const std::size_t waiting = platform::WorkWaitingForMainLoop();
        second.emplace(QStringLiteral(VORKAND_PATH),
                       QStringList{QStringLiteral("--program-folder"), QString::fromStdString(program_.string())});
        EXPECT_TRUE(test::WaitFor([&] {
            return platform::WorkWaitingForMainLoop() > waiting || seen_.log.back() == "forward";
        }, kStartMs)) << "the request never came";
    });
    EXPECT_TRUE(test::WaitFor([&] { return seen_.log.back() == "forward"; })) << "never came forward";
    EXPECT_EQ(seen_.log, (std::vector<std::string>{"sent", "opened", "forward"}));
    EXPECT_TRUE(seen_.wholeWhenOpened);
    ASSERT_TRUE(second->WaitForOutput({QStringLiteral("already running")}, kStartMs)) << second->Output().toStdString();
}

}  // namespace link_during_load_test
}  // namespace vk
