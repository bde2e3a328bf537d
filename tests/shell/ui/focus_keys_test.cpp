// Tab and Shift+Tab move the focus through a window's controls, forward and
// back, in the game list, the options window and the planet screen: each key
// sent to the focused control as the system sends it (Shift+Tab arrives as
// Backtab with Shift held and no text), whatever the window's key map does
// with the keys it types.
#include <gtest/gtest.h>

#include <QApplication>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmOptions.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/ui/key_table.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::focus_keys_test {

using test::CheckModelessKeys;
using test::KeyRow;
using test::NamedKey;

constexpr int kRace = 3;

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

template <class Window>
QWidget& Control(Window& window, const char* name) {
    auto* control = window.template findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control ? *control : static_cast<QWidget&>(window);
}

// Tab from `from` lands on `next`, and Shift+Tab from `next` goes back to `from`.
template <class Window>
std::vector<KeyRow<Window>> TabBothWays(const char* from, const char* next) {
    const auto focusOn = [](const char* name) {
        return [name](Window& window) { Control(window, name).setFocus(); };
    };
    const auto focused = [](const char* name) {
        return [name](Window& window) {
            const bool there = QApplication::focusWidget() == &Control(window, name);
            if (!there) ADD_FAILURE() << "the focus is on " << FocusName().toStdString() << ", not " << name;
            return there;
        };
    };
    return {
        {std::string("Tab from ") + from, NamedKey(Qt::Key_Tab), focused(next), focusOn(from)},
        {std::string("Shift+Tab from ") + next, test::ShiftTab(), focused(from), focusOn(next)},
    };
}

class FocusKeys : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded = std::make_unique<test::LoadedUniverse>(test::Universe::Small(kRace));
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded.reset();
        test::ResetProgramState();
    }

    template <class Window>
    static Window& Shown() {
        Window& window = Window::Default();
        if (!window.isVisible()) window.Show();
        return window;
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(FocusKeys, GameList) {
    CheckModelessKeys<frmGLIST>(&FocusKeys::Shown<frmGLIST>, TabBothWays<frmGLIST>("cmdHelp", "cmdExit"));
}

TEST_F(FocusKeys, Options) {
    CheckModelessKeys<frmOptions>(&FocusKeys::Shown<frmOptions>,
                                  TabBothWays<frmOptions>("cmdMapOptions", "cmdClose"));
}

// The planet screen's key map swallows every key that types a character,
// Tab's own among them, yet Tab moves on.
TEST_F(FocusKeys, PlanetScreen) {
    const auto open = []() -> frmPlanet& {
        if (!frmPlanet::IsLoaded() || !frmPlanet::Default().isVisible()) {
            CurrentPreferences().LastPlanetShown = 20;
            planets::ShowPlanetScreen();
        }
        return frmPlanet::Default();
    };
    CheckModelessKeys<frmPlanet>(open, TabBothWays<frmPlanet>("cmdHelp", "cmdChart"));
}

}  // namespace vk::focus_keys_test
