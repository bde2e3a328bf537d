// A control that repeats while the mouse holds it (a scroll bar's arrows and
// track, a spin button's arrows) acts once for a press held past its repeat
// delay when its action opens a window, a modal question or any other; while
// its action opens none, the repeat goes on as the player expects.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "support/ui/held_press.h"
#include "support/ui/window_helpers.h"

namespace vk::platform {
namespace held_repeat_test {

constexpr int kStart = 50;

// A window with a scroll bar and a spin button; every act of either is
// counted and then does what the test asks.
class Window : public FormClass<Window> {
public:
    Window() : FormClass("frmRepeat") {
        resize(320, 160);
        bar = new HScrollBar(this, QStringLiteral("hsbRepeat"));
        bar->SetRange(0, 100);
        bar->SetSmallChange(1);
        bar->SetLargeChange(10);
        bar->SetValue(kStart);
        bar->setGeometry(10, 10, 300, 20);
        spin = new SpinButton(this, QStringLiteral("spnRepeat"));
        spin->setGeometry(10, 50, 30, 60);
        connect(bar, &ScrollBar::Change, this, &Window::Act);
        connect(spin, &SpinButton::SpinUp, this, &Window::Act);
        connect(spin, &SpinButton::SpinDown, this, &Window::Act);
    }

    HScrollBar* bar;
    SpinButton* spin;
    std::function<void()> action;
    int acts = 0;

private:
    void Act() {
        ++acts;
        if (action) action();
    }
};

struct Spot {
    const char* name;
    std::function<QWidget*(Window&)> control;
    std::function<QPoint(Window&)> spot;  // in the control's coordinates
    int barStep;                          // how far one act moves the bar
};

std::vector<Spot> Spots() {
    const auto barPart = [](test::BarPart part) {
        return [part](Window& w) { return test::BarPartSpot(*w.bar, part); };
    };
    const auto arrow = [](Qt::ArrowType type) {
        return [type](Window& w) -> QWidget* { return test::SpinArrow(*w.spin, type); };
    };
    const auto middle = [](Qt::ArrowType type) {
        return [type](Window& w) { return test::SpinArrow(*w.spin, type)->rect().center(); };
    };
    const auto bar = [](Window& w) -> QWidget* { return w.bar; };
    return {
        {"the scroll bar's right arrow", bar, barPart(test::BarPart::AddArrow), 1},
        {"the scroll bar's left arrow", bar, barPart(test::BarPart::SubArrow), -1},
        {"the scroll bar's track", bar, barPart(test::BarPart::AddTrack), 10},
        {"the spin's up arrow", arrow(Qt::UpArrow), middle(Qt::UpArrow), 0},
        {"the spin's down arrow", arrow(Qt::DownArrow), middle(Qt::DownArrow), 0},
    };
}

class HeldRepeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = &Window::Default();
        window_->Show();
        ASSERT_TRUE(test::ActivateWindow(*window_));
    }
    void TearDown() override {
        Window::UnloadDefault();
        test::ProcessEvents();
    }

    // Sets the window back for the next press.
    void Reset(std::function<void()> action) {
        window_->action = {};
        window_->bar->SetValue(kStart);
        window_->acts = 0;
        window_->action = std::move(action);
        test::ActivateWindow(*window_);
    }

    Window* window_ = nullptr;
};

TEST_F(HeldRepeatTest, AnActionThatOpensAWindowActsOncePerPress) {
    QWidget other;
    other.setObjectName(QStringLiteral("frmOther"));
    other.resize(100, 80);
    const struct {
        const char* name;
        std::function<void()> action;
        std::size_t questions;
    } opens[] = {
        {"a question", [] { MsgBox(QStringLiteral("Go on?"), MsgButtons::YesNo, MsgIcon::Question); }, 1},
        {"another window", [&other] { other.show(); }, 0},
    };
    for (const auto& open : opens) {
        for (const Spot& spot : Spots()) {
            SCOPED_TRACE(std::string(spot.name) + " opening " + open.name);
            other.hide();
            Reset(open.action);
            QWidget* control = spot.control(*window_);
            ASSERT_NE(control, nullptr);
            const test::PressOutcome outcome =
                test::PressAndHold(*control, spot.spot(*window_), {MsgAnswer::Yes});
            EXPECT_EQ(window_->acts, 1);
            EXPECT_EQ(outcome.windowsOpened, 1);
            EXPECT_EQ(outcome.questions.size(), open.questions);
            EXPECT_EQ(window_->bar->Value(), kStart + spot.barStep);
        }
    }
    other.hide();
}

// Held without a window opening, each control repeats its act; let go, it
// stops.
TEST_F(HeldRepeatTest, AnActionThatOpensNoWindowRepeatsWhileHeld) {
    for (const Spot& spot : Spots()) {
        SCOPED_TRACE(spot.name);
        Reset({});
        QWidget* control = spot.control(*window_);
        ASSERT_NE(control, nullptr);
        QWindow* window = window_->windowHandle();
        const QPoint at = window->mapFromGlobal(control->mapToGlobal(spot.spot(*window_)));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        // (The track's repeat ends where the box reaches the pointer.)
        EXPECT_TRUE(test::WaitFor([&] { return window_->acts >= 2; })) << "the held control did not repeat";
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        const int acts = window_->acts;
        test::ProcessEvents();
        EXPECT_EQ(window_->acts, acts) << "the control went on after its release";
    }
}

}  // namespace held_repeat_test
}  // namespace vk::platform
