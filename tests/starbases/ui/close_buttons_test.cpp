// The close buttons of the starbase's windows that show a picture instead of
// a caption, as the player meets them: the part pickers and factories of the
// build order, torpedo and fighter building, and Load Fighters/Torps. Each
// shows the close mark, says "Close" in the tool tip that comes up under the
// pointer and to a screen reader, and closes its window when pressed.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <string>

#include "ships/ui/ship_screen_ops.h"
#include "starbases/base_fixture.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmLoadTorp.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/override.h"
#include "support/ui/picture_buttons.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace close_buttons_test {

// When `Window` shows, its close button is looked at and pressed; what is
// wrong with it lands in `faults` ("never shown" until then).
template <class Window>
void LookAtCloseButtonWhenShown(std::string& faults) {
    faults = "never shown";
    test::WhenShown<Window>([&faults](Window& window) {
        faults = test::CloseButtonFaults(*window.cmdClose);
        window.cmdClose->click();
        if (Window::IsLoaded() && Window::Default().isVisible()) faults += "stays open after its close button";
    });
}

// The build order window with the hull of slot 2 chosen, as the player
// clicks it: the part pickers are then offered.
frmMakeShip& BuildOrderWithAHull() {
    if (!frmMakeShip::IsLoaded() || !frmMakeShip::Default().isVisible()) starbases::ShowShipBuildOrder();
    frmMakeShip& order = frmMakeShip::Default();
    QTest::mouseClick(order.lblHull(2), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    return order;
}

struct Row {
    const char* form;
    void (*lookWhenShown)(std::string& faults);
    std::function<void()> open;  // as the player opens the window
};

class StarbaseCloseButtons : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        race_ = std::make_unique<test::CargoRace>(test::ShipBuildingUniverse());
        test::SelectBase(test::kHome);
        starbases::ShowBaseScreen();
    }
    void TearDown() override {
        test::UnloadAllWindows();
        race_.reset();
        test::ResetProgramState();
    }

private:
    std::unique_ptr<test::CargoRace> race_;
};

TEST_F(StarbaseCloseButtons, ShowTheCloseMarkSayCloseAndClose) {
    // Load Fighters/Torps asks which ship at the base: the player picks the freighter.
    auto pick = test::Override(&ships::PickShip,
                               [](std::string_view, std::int16_t) { return ships::ShipPick{test::kFreighter}; });
    const Row rows[] = {
        {"frmPickEngine", &LookAtCloseButtonWhenShown<frmPickEngine>, [] { BuildOrderWithAHull().cmdEngine->Press(); }},
        {"frmPickBeam", &LookAtCloseButtonWhenShown<frmPickBeam>, [] { BuildOrderWithAHull().cmdBeam->Press(); }},
        {"frmPickTorp", &LookAtCloseButtonWhenShown<frmPickTorp>, [] { BuildOrderWithAHull().cmdTorp->Press(); }},
        {"frmMakeHull", &LookAtCloseButtonWhenShown<frmMakeHull>, [] { BuildOrderWithAHull().cmdMakeHull->Press(); }},
        {"frmMakeEng", &LookAtCloseButtonWhenShown<frmMakeEng>, [] { BuildOrderWithAHull().cmdMakeEngine->Press(); }},
        {"frmMakeWeap", &LookAtCloseButtonWhenShown<frmMakeWeap>, [] { BuildOrderWithAHull().cmdMakeBeam->Press(); }},
        {"frmMakeTorp", &LookAtCloseButtonWhenShown<frmMakeTorp>, [] { test::TypeChar(frmSbase::Default(), 'b'); }},
        {"frmLoadTorp", &LookAtCloseButtonWhenShown<frmLoadTorp>, [] { starbases::ShowLoadTorpedoes(); }},
    };
    for (const Row& row : rows) {
        std::string faults;
        row.lookWhenShown(faults);
        row.open();
        test::ProcessEvents();
        EXPECT_EQ(faults, "") << row.form;
    }
}

}  // namespace close_buttons_test
}  // namespace vk
