// "Enter (x,y)": a planet number typed into its box and entered with Return
// locks the point onto that planet, 1 and 500 included; a number beyond
// 1..500, however large, locks onto nothing: the boxes and the list stay as
// they were.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <memory>
#include <string>

#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/race_tables.h"
#include "store/records.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace coordinate_dialog_lock_test {

struct Typed {
    const char* planet;
    int locked;  // the planet locked onto, 0 for none
};

// What the dialog shows of the point: X, Y, the planet box and the line chosen.
struct Point {
    std::string x, y;
    int line;
    bool operator==(const Point&) const = default;
};

void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ") line " << p.line; }

Point PointIn(frmXY& dialog) {
    return {dialog.numX->Text().toStdString(), dialog.numY->Text().toStdString(), dialog.lstPlanet->ListIndex()};
}

TEST(CoordinateDialogLock, APlanetNumberLocksOnlyWithinOneToFiveHundred) {
    test::ResetProgramState();
    const test::LoadedUniverse loaded(test::Universe::Small(3));
    const Typed typed[] = {
        {"1", 1}, {"500", 500}, {"10", 10},
        {"501", 0}, {"600", 0}, {"0", 0}, {"-1", 0}, {"99999999999", 0},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.planet);
        Point before, after;
        test::WhenShown<frmXY>([&](frmXY& dialog) {
            ASSERT_TRUE(test::ActivateWindow(dialog));
            before = PointIn(dialog);
            QTest::mouseClick(dialog.numPlanet, Qt::LeftButton);  // the player clicks into the planet box
            test::ProcessEvents();
            for (const char* c = t.planet; *c != '\0'; ++c) test::TypeChar(dialog, *c);
            test::PressKey(dialog, Qt::Key_Return);
            test::ProcessEvents();
            after = PointIn(dialog);
            dialog.cmdCancel->Press();
        });
        EXPECT_EQ(ships::AskCoordinates(), std::nullopt);
        if (t.locked == 0) {
            EXPECT_EQ(after, before) << "locked onto a planet";
        } else {
            const auto& planet = CurrentRaceTables().planets[static_cast<std::size_t>(t.locked)];
            EXPECT_EQ(after, (Point{std::to_string(planet.X), std::to_string(planet.Y), t.locked - 1}));
        }
        frmXY::UnloadDefault();
    }
    test::UnloadAllWindows();
}

}  // namespace coordinate_dialog_lock_test
}  // namespace vk
