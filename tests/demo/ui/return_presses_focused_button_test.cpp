// Return presses the focused button: in every window of the program, opened
// as the player opens it, each button the player can reach by Tab is given
// the focus by Tab and Return is pressed there. Exactly that button is
// pressed: its click is the one the key gave (a button its handler presses
// in turn comes inside it), and no key map of the window presses another.
//
// Where a window's own keys give Return a meaning of their own over a
// focused button, that meaning stands, and the table below says what Return
// presses there instead.
//
// A button whose press leaves the window (its Close, Back) or changes which
// buttons can be reached is tried on the window opened afresh; a window a
// press opens modally is closed by its close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/detached_start.h"
#include "platform/form.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace return_presses_focused_button_test {

// A window whose own keys take Return before its focused button: what
// Return presses there (empty: no button).
struct OwnReturn {
    const char* form;
    const char* presses;
    const char* why;
};

constexpr OwnReturn kOwnReturns[] = {
    {"frmPickShip", "cmdOK", "Return is OK anywhere in the picker"},
    {"frmPickOBJ", "cmdOK", "Return is OK in the map-object picker"},
    {"frmHyper", "cmdEnter", "Return counts as \"s\", Set Course"},
    {"frmPEnemy", "", "every key chooses an enemy, Return none"},
    {"frmPlanet", "", "every key is the planet screen's, none reaches a control"},
};

const OwnReturn* OwnReturnOf(const std::string& form) {
    for (const OwnReturn& own : kOwnReturns)
        if (form == own.form) return &own;
    return nullptr;
}

// The window's buttons in the order the window made them: the same order in
// every fresh opening.
std::vector<platform::CommandButton*> Buttons(platform::Form& window) {
    const QList<platform::CommandButton*> buttons = window.findChildren<platform::CommandButton*>();
    return {buttons.begin(), buttons.end()};
}

// A button's name, with its place among buttons of the same name (a control
// array's members share one).
std::string ButtonName(platform::Form& window, const platform::CommandButton& button) {
    int same = 0, place = 0;
    for (const platform::CommandButton* other : Buttons(window)) {
        if (other->objectName() != button.objectName()) continue;
        if (other == &button) place = same;
        ++same;
    }
    const std::string name = button.objectName().toStdString();
    return same > 1 ? name + "[" + std::to_string(place) + "]" : name;
}

// A button the player reaches by Tab and presses.
bool Reachable(const platform::CommandButton& button) {
    return button.isVisible() && button.isEnabled() && (button.focusPolicy() & Qt::TabFocus);
}

// Tab until the focus is on the button, at most once round the window.
bool TabTo(platform::Form& window, QWidget& button) {
    const int controls = static_cast<int>(window.findChildren<QWidget*>().size()) + 2;
    for (int tab = 0; tab < controls; ++tab) {
        if (QApplication::focusWidget() == &button) return true;
        test::PressKey(window, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == &button;
}

// Once started, every window shown modally over the window kept (or over
// none when that one is not modal) is closed by its close box, or hidden
// when it refuses: a press's question or dialog gets no answer here, also
// one that comes once the window kept has closed.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == keep_) return;
            modal->close();
            if (QApplication::activeModalWidget() == modal && modal->isVisible()) modal->hide();
        });
    }
    void Start(const QWidget& keep) {
        keep_ = &keep;
        if (!timer_.isActive()) timer_.start(10);
    }

private:
    QTimer timer_;
    QPointer<const QWidget> keep_;
};

// The buttons clicked while a key was delivered, in the order their clicks
// ended (a click its handler made inside another ends first).
class ClickLog {
public:
    ClickLog() {
        for (platform::Form* form : platform::LoadedForms())
            for (platform::CommandButton* button : form->findChildren<platform::CommandButton*>())
                QObject::connect(button, &QPushButton::clicked, &context_, [this, button = QPointer(button)] {
                    if (listening_ && button) clicked_.push_back(button);
                });
    }
    void Stop() { listening_ = false; }
    const std::vector<QPointer<platform::CommandButton>>& Clicked() const { return clicked_; }

private:
    QObject context_;
    bool listening_ = true;
    std::vector<QPointer<platform::CommandButton>> clicked_;
};

std::string Describe(const std::vector<QPointer<platform::CommandButton>>& clicked) {
    if (clicked.empty()) return "no button";
    std::string names;
    for (const QPointer<platform::CommandButton>& button : clicked) {
        if (!names.empty()) names += ", ";
        names += button ? button->window()->objectName().toStdString() + "." + button->objectName().toStdString()
                        : std::string("a button since gone");
    }
    return names;
}

// Return pressed on the focused button; what went wrong, or nothing.
std::string ReturnOn(ModalCloser& closer, platform::Form& window, platform::CommandButton& button,
                     const std::string& name) {
    const OwnReturn* own = OwnReturnOf(window.objectName().toStdString());
    QPointer<platform::CommandButton> expected(&button);
    if (own) expected = *own->presses ? window.findChild<platform::CommandButton*>(own->presses) : nullptr;
    closer.Start(window);
    ClickLog log;
    test::PressKey(window, Qt::Key_Return);
    log.Stop();
    // Read before the events run: a window the press unloaded goes then.
    const auto& clicked = log.Clicked();
    const auto times = std::count(clicked.begin(), clicked.end(), expected);
    const bool pressed = expected ? !clicked.empty() && clicked.back() == expected && times == 1 : clicked.empty();
    std::string fault;
    if (!pressed)
        fault = "  Return on " + name + " pressed " + Describe(clicked) +
                (own ? std::string(" (") + own->why + ")" : "") + "\n";
    test::ProcessEvents();
    return fault;
}

// Whether the window is still there for the next button: shown, and (a
// modal one) still waiting for the player.
bool StillOpen(const QPointer<platform::Form>& window, bool modal) {
    if (!window || window->IsUnloaded() || !window->isVisible()) return false;
    return !modal || test::WaitsModal(*window);
}

// Opens the window as often as needed to press Return on each of its
// reachable buttons; returns what went wrong.
std::string EveryButtonOf(test::DemoRace& demo, const test::StartingState& state, const test::WindowEntry& entry) {
    std::string faults;
    std::size_t next = 0;
    std::optional<std::size_t> count;
    for (int opening = 0; !count || next < *count; ++opening) {
        if (count && opening > static_cast<int>(*count)) {
            faults += "  opened " + std::to_string(opening) + " times without reaching every button\n";
            break;
        }
        demo.Load(state);
        ModalCloser closer;
        const bool shown = test::Visit(entry, [&](platform::Form& shownWindow) {
            QPointer<platform::Form> window(&shownWindow);
            test::ActivateWindow(*window);  // the buttons as the window's activation leaves them
            test::ProcessEvents();
            const std::vector<platform::CommandButton*> buttons = Buttons(*window);
            count = buttons.size();
            bool fresh = true;  // no Return pressed yet in this opening
            for (; next < buttons.size(); ++next) {
                if (!StillOpen(window, entry.modal)) break;
                platform::CommandButton& button = *buttons[next];
                if (!Reachable(button)) {
                    if (fresh) continue;  // one the player cannot press by Return
                    break;                // try it on the window opened afresh
                }
                const std::string name = ButtonName(*window, button);
                if (!TabTo(*window, button)) {
                    if (!fresh) break;  // a press left the focus where Tab stays (a text box)
                    faults += "  " + name + " is never reached by Tab\n";
                    continue;
                }
                faults += ReturnOn(closer, *window, button, name);
                fresh = false;
            }
            if (window && entry.modal && test::WaitsModal(*window)) window->Hide();  // ends its loop
        });
        if (!shown) {
            faults += "  never shown\n";
            break;
        }
        if (!count) break;
    }
    return faults;
}

class ReturnPressesTheFocusedButton : public ::testing::Test {
protected:
    void SetUp() override {
        starts_ = platform::SetDetachedStarter([](const platform::DetachedStart&) { return true; });
    }
    void TearDown() override { platform::SetDetachedStarter(std::move(starts_)); }

    // Each window in the first starting state that lets the player open it.
    std::string EveryWindow(bool (*inGroup)(const test::WindowEntry&)) {
        test::DemoRace demo;
        const std::vector<test::StartingState> states = test::StartingStates();
        std::string faults;
        for (const test::WindowEntry& entry : test::WindowCatalogue()) {
            if (!inGroup(entry)) continue;
            for (const test::StartingState& state : states) {
                if (!state.Concerns(entry.form)) continue;
                demo.Load(state);
                if (entry.available && !entry.available()) continue;
                const std::string found = EveryButtonOf(demo, state, entry);
                if (!found.empty()) faults += entry.form + ", " + state.name + ":\n" + found;
                break;
            }
        }
        return faults;
    }

private:
    platform::DetachedStarter starts_;
};

TEST_F(ReturnPressesTheFocusedButton, InEveryModelessWindow) {
    EXPECT_EQ(EveryWindow([](const test::WindowEntry& entry) { return !entry.modal; }), "");
}

TEST_F(ReturnPressesTheFocusedButton, InEveryModalWindow) {
    EXPECT_EQ(EveryWindow([](const test::WindowEntry& entry) { return entry.modal; }), "");
}

}  // namespace return_presses_focused_button_test
}  // namespace vk
