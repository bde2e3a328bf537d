// Under a window manager the dialogs a player opens from the ship screen and
// the race's common windows open with their frame on the screen, and those
// without a place of their own open over the window that opened them.
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/form.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "support/ui/layout_checks.h"
#include "support/ui/window_helpers.h"
#include "../ui/ship_screen_support.h"

namespace vk {
namespace {

struct Opened {
    bool seen = false;
    test::Faults faults;
};

// Runs `open`; once the window named `name` is shown in its frame, its
// placement is checked and it is closed through its close box.
Opened OpenAndCheck(const char* name, const QWidget& opener, bool ownPlace, const std::function<void()>& open) {
    Opened result;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        platform::Form* form = FindLoadedForm(name);
        if (++ticks > 1000 && form) {  // never framed: closed all the same, and reported
            timer.stop();
            result.faults.push_back(std::string(name) + ": never shown in a frame " + test::RectText(form->geometry()) + " " + test::RectText(form->frameGeometry()) + (form->isVisible() ? " visible" : " hidden"));
            form->close();
            return;
        }
        if (!form || !form->isVisible() || !form->windowHandle() || form->windowHandle()->frameMargins().isNull()) return;
        timer.stop();
        result.seen = true;
        const auto faults = [&] {
            test::Faults found = test::FrameOffScreen(*form);
            if (!ownPlace) {
                const test::Faults away = test::OpensOutsideParent(*form, opener);
                found.insert(found.end(), away.begin(), away.end());
            }
            return found;
        };
        // The frame settles: a busy window manager reports the frame's place
        // a while after the margins.
        test::WaitFor([&] { return faults().empty(); });
        result.faults = faults();
        form->close();
    });
    timer.start(5);
    open();
    test::WaitFor([&] { return result.seen; });
    if (platform::Form* form = FindLoadedForm(name)) form->Unload();
    test::ProcessEvents();
    return result;
}

class DialogPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe::Small(3));
        CurrentRecords().CurrentShipId = 7;
    }
    void TearDown() override {
        for (platform::Form* form : platform::LoadedForms()) form->Unload();
        test::ProcessEvents();
        loaded_.reset();
        test::ResetProgramState();
    }

    // The ship screen at the top of the screen, the way a player leaves it.
    static frmShip& ShipScreenAtTheTop() {
        frmShip& screen = test::OpenShipScreen();
        screen.Move(600, 0);
        EXPECT_TRUE(test::WaitForFrame(screen));
        screen.activateWindow();
        EXPECT_TRUE(test::WaitFor([&] { return screen.isActiveWindow(); }));
        return screen;
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(DialogPlacement, DialogsOpenOnTheScreenAndOverTheirOpener) {
    frmShip& screen = ShipScreenAtTheTop();
    struct Case {
        const char* name;
        bool ownPlace;  // placed beside its asker or by its own rule
        std::function<void()> open;
    };
    const Case cases[] = {
        {"frmFcode", true, [&] { ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", &screen); }},
        {"frmMIssion", false, [] { ships::AskMission(); }},
        {"frmXY", false, [] { ships::AskCoordinates(); }},
        {"frmWarning", true, [] { shell::ShowWarningWindow("Careful!"); }},
        {"frmNewPass", true, [] { shell::AskNewPassword(); }},
        {"frmOptionMap", false, [] { shell::ShowMapOptions(); }},
        {"frmColor", false, [] { shell::ShowColourPalette(shell::PaletteFor::MapOptions); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.activateWindow();
        ASSERT_TRUE(test::WaitFor([&] { return screen.isActiveWindow(); }));
        const Opened opened = OpenAndCheck(c.name, screen, c.ownPlace, c.open);
        EXPECT_TRUE(opened.seen);
        EXPECT_EQ(test::Lines(opened.faults), "");
    }
}

}  // namespace
}  // namespace vk
