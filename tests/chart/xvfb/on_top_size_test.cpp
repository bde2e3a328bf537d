// The chart panel under a window manager keeps its size and its text size
// when "On Top" is switched off and on again, by clicks on the box or by its
// key o: the flag change shows the panel again as it was.
#include <QGuiApplication>
#include <dlfcn.h>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "store/preferences.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_focus.h"
#include "support/universe_builder.h"

namespace vk {
namespace on_top_size_test {

constexpr std::int16_t kLarge = 200;  // the options' largest text size, where the panel is 450x296
constexpr int kRounds = 3;

// What the player sees of the panel's size: the window and its text.
struct PanelLook {
    QSize size;
    double points = 0;
    bool operator==(const PanelLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PanelLook& look) {
    return out << look.size.width() << "x" << look.size.height() << " at " << look.points << " points";
}

PanelLook LookOf(const frmChartPan& panel) { return {panel.size(), panel.chkOntop->font().pointSizeF()}; }

// A click of the X server's own pointer (the XTEST extension), as the
// player's mouse makes it: the window manager sees it too.
bool ClickByTheServer(QWidget& widget) {
    using OpenDisplay = void* (*)(const char*);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    static void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    static void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    static void* display = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"))(nullptr);
    const auto motion = reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent"));
    const auto button = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent"));
    const auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
    if (!display || !motion || !button || !flush) return false;
    const QPoint at = widget.mapToGlobal(QPoint(8, widget.height() / 2));
    motion(display, -1, at.x(), at.y(), 0);
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    flush(display);
    return true;
}

struct SwitchCase {
    const char* what;
    std::function<void(frmChartPan&)> toggle;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.what; }

class OnTopSize : public ::testing::TestWithParam<SwitchCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        universe_ = std::make_unique<test::LoadedUniverse>(fixture_);
        CurrentPreferences().WindowPlacement[kSlotChart] = {600, 600, 15000, 12000, kWindowNormal};
        CurrentPreferences().WindowPlacement[kSlotChartPan] = {1200, 1200, 5250, 4800, kWindowNormal};
        CurrentPreferences().WindowScalePercents[5] = kLarge;
    }
    void TearDown() override {
        frmChart::UnloadDefault();
        test::ProcessEvents();
        universe_.reset();
    }

    test::Universe fixture_ = test::Universe::Small();
    std::unique_ptr<test::LoadedUniverse> universe_;
};

// Each switch is followed by the player's click into the panel (through
// the window manager), whose activation lays the panel out at its normal
// size again: the window manager's late answers to that layout's size
// requests leave the size and the text as they were.
TEST_P(OnTopSize, OffAndOnAgainLeavesTheSizeAndTheTextAsTheyWere) {
    auto& panel = frmChartPan::Default();
    frmChart::Default().Timer1->SetEnabled(false);
    panel.Show();
    ASSERT_TRUE(test::WaitForFrame(panel));
    ASSERT_TRUE(test::WaitForFrame(frmChart::Default()));
    ASSERT_TRUE(test::ClickIntoWindow(panel));
    ASSERT_TRUE(panel.chkOntop->Value());
    const PanelLook before = LookOf(panel);
    for (int round = 0; round < kRounds; ++round) {
        for (const bool ticked : {false, true}) {
            SCOPED_TRACE(ticked ? "ticked again" : "unticked");
            GetParam().toggle(panel);
            ASSERT_TRUE(test::WaitFor([&] { return (panel.chkOntop->Value() != 0) == ticked; }));
            ASSERT_TRUE(test::WaitForFrame(panel));
            ASSERT_TRUE(test::ClickIntoWindow(panel));
            test::WaitFor([&] { return LookOf(panel) != before; }, 300);  // a late answer's growth shows by then
            ASSERT_EQ(LookOf(panel), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, OnTopSize,
    ::testing::Values(SwitchCase{"clicks on the box", [](frmChartPan& panel) { ASSERT_TRUE(ClickByTheServer(*panel.chkOntop)); }},
                      SwitchCase{"its key o", [](frmChartPan& panel) { test::TypeChar(panel, 'o'); }}));

}  // namespace on_top_size_test
}  // namespace vk
