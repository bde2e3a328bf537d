// Each ship window keeps its own object: the fleet window its point and the
// visual scan its ship, whatever number another window left in the shared
// dialog values meanwhile (a planet found on the chart, a planet in the
// mineral report, a number the player typed) and however the window is
// refreshed afterwards (the current ship changed, the window activated).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/ui/chart_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/race_tables.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace window_objects_test {
namespace {

constexpr int kRace = 3;
constexpr std::int16_t kFirst = 50, kSecond = 51;  // the fleet, at planet 10
constexpr std::int16_t kScanned = 52;              // alone at planet 20
constexpr std::int16_t kElsewhere = 7;             // an own ship at planet 30, and planet 7 of the player

test::Universe ObjectsUniverse() {
    test::Universe u(kRace);
    for (std::int16_t planet : {std::int16_t{7}, std::int16_t{10}, std::int16_t{20}, std::int16_t{30}})
        u.addPlanet(planet);
    const auto at = [&u](std::int16_t planet, std::int16_t id) {
        const test::PlanetXY p = u.planetPosition(planet);
        u.addShip(id, p.X, p.Y);
    };
    at(10, kFirst);
    at(10, kSecond);
    at(20, kScanned);
    at(30, kElsewhere);
    for (const ShipRecord& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    return u;
}

// Another window leaves the number 7 behind in the shared dialog values.
struct Writer {
    const char* name;
    std::function<void()> write;
};
const Writer kWriters[] = {
    {"a number left in the shared dialog values",
     [] {
         Shell().Dialog.PickedId = kElsewhere;
         Shell().Dialog.DialogNumber = 1;
         Shell().Dialog.DialogText = "7";
     }},
    {"planet 7 found on the chart", [] { chart::FindOnChart(2, kElsewhere); }},
    {"planet 7 in the mineral report", [] { planets::ShowMineralDetection(kElsewhere); }},
};

class WindowObjects : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(ObjectsUniverse());
        ASSERT_TRUE(ships::MakeShipCurrent(kFirst));
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(WindowObjects, TheFleetAndTheScanKeepTheirObjectsWhateverAnotherWindowLeftBehind) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TearDown();
        SetUp();
        ShowFleetScreen(kFirst);
        frmFleet& fleet = frmFleet::Default();
        ASSERT_EQ(fleet.FleetOrder, (std::vector<std::int16_t>{kFirst, kSecond}));
        ships::ShowVisualScan(kScanned);
        frmVScan& scan = frmVScan::Default();
        ASSERT_EQ(scan.ScannedShipId, kScanned);

        writer.write();
        ASSERT_TRUE(ships::MakeShipCurrent(kSecond));  // the fleet window is built again
        EXPECT_EQ(fleet.FleetOrder, (std::vector<std::int16_t>{kFirst, kSecond})) << "the fleet's point";
        ASSERT_TRUE(test::ActivateWindow(scan));
        test::ProcessEvents();
        EXPECT_EQ(scan.ScannedShipId, kScanned) << "the ship scanned";
        EXPECT_EQ(scan.lblIDnum->Caption().toStdString(), "ID: " + std::to_string(kScanned));
    }
}

}  // namespace
}  // namespace window_objects_test
}  // namespace vk
