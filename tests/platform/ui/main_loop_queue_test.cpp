// Work kept for the main loop: it runs from the event loop in the order it
// came, and work handed in while a handler lets events run (a pump, a
// nested loop) waits until that handler has returned; a window unloaded
// while its own load lets events run stands unloaded, never freed, until
// then; the close box of a window that holds it waits likewise (a modal
// one closes at once); a click made meanwhile is acted on once afterwards,
// or dropped with its window; and no window runs events but through the
// one pump.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/button_pictures.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "platform/picture_box.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace main_loop_queue_test {

namespace fs = std::filesystem;

using Log = std::vector<std::string>;

// The ways a handler lets events run while it goes on.
struct HandlerCase {
    const char* name;
    std::function<void(const std::function<void()>& inside)> runEvents;  // runs `inside` among the events
};

std::vector<HandlerCase> HandlerCases() {
    return {
        {"pump",
         [](const std::function<void()>& inside) {
             const PendingEventsHook previous = SetPendingEventsHook(inside);
             RunPendingEvents();
             SetPendingEventsHook(previous);
         }},
        {"nested loop",
         [](const std::function<void()>& inside) {
             QEventLoop loop;
             QTimer::singleShot(0, &loop, [&] {
                 inside();
                 loop.quit();
             });
             NestedLoopScope nested;
             loop.exec();
         }},
    };
}

TEST(MainLoopQueue, WorkRunsFromTheEventLoopInTheOrderItCame) {
    Log log;
    RunAtMainLoop([&] { log.push_back("first"); });
    RunAtMainLoop([&] { log.push_back("second"); });
    EXPECT_TRUE(log.empty()) << "run from the event loop, not from the caller";
    ASSERT_TRUE(test::WaitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (Log{"first", "second"}));
    EXPECT_EQ(WorkWaitingForMainLoop(), 0u);
}

TEST(MainLoopQueue, WorkHandedInWhileAHandlerRunsEventsWaitsUntilTheHandlerHasReturned) {
    for (const HandlerCase& c : HandlerCases()) {
        SCOPED_TRACE(c.name);
        Log log;
        // A handler that lets events run twice, and work comes in the first
        // time; the work that comes runs events of its own, where more work
        // comes.
        QTimer::singleShot(0, qApp, [&] {
            c.runEvents([&] {
                RunAtMainLoop([&] {
                    log.push_back("first work");
                    c.runEvents([&] { RunAtMainLoop([&] { log.push_back("work from the work"); }); });
                    log.push_back("first work done");
                });
            });
            log.push_back("handler between");
            EXPECT_FALSE(HandlerRunsEvents());
            c.runEvents([] {});
            log.push_back("handler done");
        });
        ASSERT_TRUE(test::WaitFor([&] { return log.size() == 5; }));
        EXPECT_EQ(log, (Log{"handler between", "handler done", "first work", "first work done", "work from the work"}));
        EXPECT_EQ(WorkWaitingForMainLoop(), 0u);
    }
}

// Much work runs in slices, still in order: events that come meanwhile (the
// windows' painting among them) run between two slices.
TEST(MainLoopQueue, MuchWorkRunsInSlicesWithTheEventsBetween) {
    const int total = static_cast<int>(3 * kWorkPerSlice) + 1;
    std::vector<int> ran;
    std::optional<std::size_t> ranWhenTheEventCame;
    RunAtMainLoop([&] {
        ran.push_back(0);
        QMetaObject::invokeMethod(qApp, [&] { ranWhenTheEventCame = ran.size(); }, Qt::QueuedConnection);
    });
    for (int number = 1; number < total; ++number) RunAtMainLoop([&ran, number] { ran.push_back(number); });
    ASSERT_TRUE(test::WaitFor([&] { return ran.size() == static_cast<std::size_t>(total) && ranWhenTheEventCame; }));
    std::vector<int> inOrder(static_cast<std::size_t>(total));
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(ran, inOrder);
    EXPECT_GE(*ranWhenTheEventCame, 1u);
    EXPECT_LT(*ranWhenTheEventCame, static_cast<std::size_t>(total)) << "the event waited for all the work";
    EXPECT_EQ(WorkWaitingForMainLoop(), 0u);
}

// A window whose load lets events run twice; `duringLoad` runs among them
// the first time.
class frmPumpingLoad : public FormClass<frmPumpingLoad> {
public:
    frmPumpingLoad() : FormClass("frmPumpingLoad") {}
    static inline std::function<void()> duringLoad;
    static inline Log log;

protected:
    void Form_Load() override {
        const QPointer<frmPumpingLoad> self(this);
        const PendingEventsHook previous = SetPendingEventsHook(duringLoad);
        RunPendingEvents();
        SetPendingEventsHook(previous);
        RunPendingEvents();
        if (!self) {
            log.push_back("freed while it loaded");
            return;
        }
        log.push_back(IsUnloaded() ? "load found itself unloaded" : "load went on");
    }
};

TEST(MainLoopQueue, AWindowUnloadedWhileItsLoadRunsEventsStandsUnloadedUntilTheLoadHasReturned) {
    frmPumpingLoad::log.clear();
    // The window is unloaded from an event its load lets run, as a click on
    // its close box would.
    frmPumpingLoad::duringLoad = [] {
        QMetaObject::invokeMethod(qApp, [] { frmPumpingLoad::UnloadDefault(); }, Qt::QueuedConnection);
    };
    QPointer<frmPumpingLoad> window;
    QTimer::singleShot(0, qApp, [&] {
        frmPumpingLoad& loaded = frmPumpingLoad::Default();
        window = &loaded;
        loaded.Show();
        frmPumpingLoad::log.push_back(loaded.isVisible() ? "shown" : "not shown");
    });
    ASSERT_TRUE(test::WaitFor([&] { return frmPumpingLoad::log.size() == 2; }));
    EXPECT_EQ(frmPumpingLoad::log, (Log{"load found itself unloaded", "not shown"}));
    EXPECT_FALSE(frmPumpingLoad::IsLoaded());
    test::ProcessEvents();
    EXPECT_TRUE(window.isNull()) << "deleted once the handler has returned";
    frmPumpingLoad::duringLoad = {};
}

// A window whose close box waits for the handlers that let events run.
class frmHeldClose : public FormClass<frmHeldClose> {
public:
    frmHeldClose() : FormClass("frmHeldClose") { CloseWaitsForHandlers = true; }
    static inline Log log;

protected:
    void Form_QueryUnload(int&, UnloadMode mode) override {
        log.push_back(mode == UnloadMode::ControlMenu ? "closed by its box" : "unloaded by code");
    }
};

TEST(MainLoopQueue, AHeldCloseBoxPressedWhileAHandlerRunsEventsUnloadsTheWindowOnceItHasReturned) {
    for (const HandlerCase& c : HandlerCases()) {
        SCOPED_TRACE(c.name);
        frmHeldClose::log.clear();
        frmHeldClose::Default().Show();
        QTimer::singleShot(0, qApp, [&] {
            c.runEvents([] { frmHeldClose::Default().close(); });
            frmHeldClose::log.push_back(frmHeldClose::IsLoaded() ? "handler found it loaded" : "handler found it gone");
        });
        ASSERT_TRUE(test::WaitFor([] { return !frmHeldClose::IsLoaded(); }));
        EXPECT_EQ(frmHeldClose::log, (Log{"handler found it loaded", "closed by its box"}));
        // Pressed with no handler running events, it closes at once.
        frmHeldClose::log.clear();
        frmHeldClose::Default().Show();
        frmHeldClose::Default().close();
        EXPECT_FALSE(frmHeldClose::IsLoaded());
        EXPECT_EQ(frmHeldClose::log, Log{"closed by its box"});
        test::ProcessEvents();
    }
}

// Shown modal, the window runs the loop itself: its close box closes it at
// once and ends the loop.
TEST(MainLoopQueue, AHeldCloseBoxOfAModalWindowClosesItAtOnce) {
    frmHeldClose::log.clear();
    QTimer::singleShot(0, qApp, [] {
        frmHeldClose::Default().close();
        if (!frmHeldClose::IsLoaded()) return;
        frmHeldClose::log.push_back("held");
        frmHeldClose::Default().Hide();  // ends the loop all the same
    });
    frmHeldClose::Default().Show(ShowMode::Modal);
    EXPECT_EQ(frmHeldClose::log, Log{"closed by its box"});
    EXPECT_FALSE(frmHeldClose::IsLoaded());
    frmHeldClose::UnloadDefault();
    test::ProcessEvents();
}

// The clickable control kinds of the windows.
enum class Clickable { Button, PictureButton, CheckBox, OptionButton, SpinArrow, Label, Image, Panel, PictureBox };
constexpr Clickable kClickables[] = {
    Clickable::Button, Clickable::PictureButton, Clickable::CheckBox, Clickable::OptionButton, Clickable::SpinArrow,
    Clickable::Label,  Clickable::Image,         Clickable::Panel,    Clickable::PictureBox};
const char* NameOf(Clickable kind) {
    constexpr const char* names[] = {"button", "picture button", "check box", "option button", "spin arrow",
                                     "label",  "image",          "panel",     "picture box"};
    return names[static_cast<int>(kind)];
}

// A window with a control of each kind whose click waits for the handlers
// that let events run, and the window such a handler shows meanwhile.
class frmHeldClick : public FormClass<frmHeldClick> {
public:
    frmHeldClick() : FormClass("frmHeldClick") {
        resize(400, 200);
        cmdGo = new CommandButton(this, QStringLiteral("cmdGo"), QStringLiteral("Go"));
        cmdGo->setGeometry(10, 10, 80, 30);
        connect(cmdGo, &QPushButton::clicked, this, &frmHeldClick::Control_Click);
        cmdPicture = new CommandButton(this, QStringLiteral("cmdPicture"));
        cmdPicture->setGeometry(100, 10, 30, 30);
        ShowPicture(*cmdPicture, ButtonPicture::Next, QStringLiteral("Next"));
        connect(cmdPicture, &QPushButton::clicked, this, &frmHeldClick::Control_Click);
        chkOn = new CheckBox(this, QStringLiteral("chkOn"), QStringLiteral("On"));
        chkOn->setGeometry(140, 10, 80, 30);
        connect(chkOn, &CheckBox::Click, this, &frmHeldClick::Control_Click);
        optThis = new OptionButton(this, QStringLiteral("optThis"), QStringLiteral("This"));
        optThis->setGeometry(230, 10, 80, 30);
        connect(optThis, &OptionButton::Click, this, &frmHeldClick::Control_Click);
        spnStep = new SpinButton(this, QStringLiteral("spnStep"));
        spnStep->setGeometry(320, 10, 20, 40);
        connect(spnStep, &SpinButton::SpinUp, this, &frmHeldClick::Control_Click);
        // A held arrow repeats its click: here a click is one click.
        for (auto* arrow : spnStep->findChildren<QAbstractButton*>()) arrow->setAutoRepeat(false);
        lblText = new Label(this, QStringLiteral("lblText"), QStringLiteral("Text"));
        lblText->setGeometry(10, 60, 80, 30);
        connect(lblText, &Label::Click, this, &frmHeldClick::Control_Click);
        imgShown = new Image(this, QStringLiteral("imgShown"));
        imgShown->setGeometry(100, 60, 30, 30);
        connect(imgShown, &Image::Click, this, &frmHeldClick::Control_Click);
        pnlPanel = new Panel(this, QStringLiteral("pnlPanel"), QStringLiteral("Panel"));
        pnlPanel->setGeometry(140, 60, 80, 30);
        connect(pnlPanel, &Panel::Click, this, &frmHeldClick::Control_Click);
        picDrawn = new PictureBox(this, QStringLiteral("picDrawn"));
        picDrawn->setGeometry(230, 60, 80, 60);
        connect(picDrawn, &PictureBox::Click, this, &frmHeldClick::Control_Click);
    }
    void Control_Click() {
        if (IsUnloaded()) log.push_back("ran on its unloaded window");
        if (HeldForMainLoop(*this, [this] { Control_Click(); })) return;
        log.push_back("clicked");
    }
    // The control of that kind (the spin button's up arrow).
    QWidget* Control(Clickable kind) const {
        switch (kind) {
        case Clickable::Button: return cmdGo;
        case Clickable::PictureButton: return cmdPicture;
        case Clickable::CheckBox: return chkOn;
        case Clickable::OptionButton: return optThis;
        case Clickable::SpinArrow: return spnStep->findChildren<QAbstractButton*>().value(0);
        case Clickable::Label: return lblText;
        case Clickable::Image: return imgShown;
        case Clickable::Panel: return pnlPanel;
        case Clickable::PictureBox: return picDrawn;
        }
        return nullptr;
    }
    CommandButton* cmdGo;
    CommandButton* cmdPicture;
    CheckBox* chkOn;
    OptionButton* optThis;
    SpinButton* spnStep;
    Label* lblText;
    Image* imgShown;
    Panel* pnlPanel;
    PictureBox* picDrawn;
    static inline Log log;
};
class frmShownMeanwhile : public FormClass<frmShownMeanwhile> {
public:
    frmShownMeanwhile() : FormClass("frmShownMeanwhile") {}
};

// The player's click on a control of each clickable kind while a handler
// lets events run: its press at one pump, its release at the same one, the
// next one or once the handler has returned, and the handler may make
// another window the active one between them (as a screen that loads shows
// itself). The click is acted on once, after the handler; one on a window
// unloaded meanwhile, or on a control gone, is dropped, and no code of an
// unloaded window runs.
TEST(MainLoopQueue, AClickWhilePumpsRunIsActedOnOnceAfterTheHandlerOrDroppedWithItsWindow) {
    enum class Release { SamePump, NextPump, AfterTheHandler };
    enum class Meanwhile { Nothing, AnotherWindowActive, WindowUnloaded, ButtonGone };
    for (const Clickable kind : kClickables) {
        for (const Release release : {Release::SamePump, Release::NextPump, Release::AfterTheHandler}) {
            for (const Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::AnotherWindowActive,
                                              Meanwhile::WindowUnloaded, Meanwhile::ButtonGone}) {
                SCOPED_TRACE(std::string(NameOf(kind)) + ", release " + std::to_string(static_cast<int>(release)) +
                             ", meanwhile " + std::to_string(static_cast<int>(meanwhile)));
                frmHeldClick::log.clear();
                frmHeldClick& window = frmHeldClick::Default();
                window.Show();
                ASSERT_TRUE(test::ActivateWindow(window));
                QPointer<QWidget> button = window.Control(kind);
                ASSERT_TRUE(button);
                button->setFocus();  // as the click or a Tab gives it to a control that takes the focus
                bool held = false;
                const auto letGo = [&] {
                    if (std::exchange(held, false) && button) QTest::mouseRelease(button, Qt::LeftButton);
                };
                bool handlerDone = false;
                QTimer::singleShot(0, qApp, [&] {
                    const PendingEventsHook previous = SetPendingEventsHook([&] {
                        QTest::mousePress(button, Qt::LeftButton);
                        held = true;
                        if (release == Release::SamePump) letGo();
                    });
                    RunPendingEvents();
                    SetPendingEventsHook({});
                    if (meanwhile == Meanwhile::AnotherWindowActive) {
                        frmShownMeanwhile::Default().Show();
                        QApplication::setActiveWindow(&frmShownMeanwhile::Default());
                    }
                    if (meanwhile == Meanwhile::WindowUnloaded) frmHeldClick::UnloadDefault();
                    if (meanwhile == Meanwhile::ButtonGone) delete button.data();
                    SetPendingEventsHook([&] {
                        if (release == Release::NextPump) letGo();
                    });
                    RunPendingEvents();
                    SetPendingEventsHook(previous);
                    frmHeldClick::log.push_back("handler returned");
                    handlerDone = true;
                });
                ASSERT_TRUE(test::WaitFor([&] { return handlerDone; }));
                letGo();
                test::ProcessEvents();
                // A control gone after its whole click has left its window's held handler standing.
                const bool dropped = meanwhile == Meanwhile::WindowUnloaded ||
                                     (meanwhile == Meanwhile::ButtonGone && release != Release::SamePump);
                EXPECT_EQ(frmHeldClick::log, dropped ? Log{"handler returned"} : (Log{"handler returned", "clicked"}));
                frmShownMeanwhile::UnloadDefault();
                frmHeldClick::UnloadDefault();
                test::ProcessEvents();
            }
        }
    }
}

// Every pump of the windows is RunPendingEvents and every nested loop the
// platform's own, so that what comes meanwhile waits for the main loop.
TEST(MainLoopQueue, NoWindowRunsEventsButThroughThePlatform) {
    const std::regex runsEvents(R"(processEvents\s*\(|\bexec\s*\()");
    const std::vector<std::string> platformOwn = {"main_loop_queue.cpp", "form.cpp", "message_box.cpp"};
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VORKAND_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file()) continue;
        const fs::path& path = entry.path();
        const bool own = path.parent_path().filename() == "platform" &&
                         std::find(platformOwn.begin(), platformOwn.end(), path.filename().string()) != platformOwn.end();
        if (own) continue;
        std::ifstream in(path);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const bool mayRun = line.find("processEvents") != std::string::npos || line.find("exec") != std::string::npos;
            if (mayRun && std::regex_search(line, runsEvents)) found.push_back(path.filename().string() + ":" + std::to_string(number));
        }
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace main_loop_queue_test
}  // namespace vk::platform
