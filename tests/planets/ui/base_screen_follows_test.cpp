// Whichever way another planet becomes current while the starbase screen is
// open (the mineral report's "p", the planet screen's steps and scan-map
// jump, the ship screen's planet, base, cargo, structures and survey buttons
// and its opening beside a warship, the chart panel's jumps, the finder, the
// message reader's jumps), the starbase screen then shows the current
// planet's base or is hidden; and the orders given on it (a defence post and
// a hull tech level) are paid by that base's own planet alone. An order the
// screen is given while the base it shows is not the current planet's
// spends nothing.
//
// Likewise an open planet screen: every way (the starbase screen's own steps
// and jump, and its opening beside a planet without a base, among them)
// leaves it showing the current planet, whose supplies its sale sells.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/bytes.h"
#include "store/number_text.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/override.h"
#include "support/ui/planet_switches.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace base_screen_follows_test {

constexpr int kRace = 3;
constexpr std::int16_t kHome = 10;      // with a starbase: the screen opens on it
constexpr std::int16_t kWithBase = 20;  // with a starbase of its own
constexpr std::int16_t kWithout = 30;   // without one
constexpr std::int16_t kPlanets[] = {kHome, kWithBase, kWithout};
constexpr std::int16_t kBases[] = {kHome, kWithBase};

// What each planet holds at the start; the bases start with no defence and
// tech level 1 (a level costs 100 megacredits).
struct Stock {
    std::int32_t megacredits = 0;
    std::int32_t duranium = 0;
};
// Every planet's supplies; the planet screen's sale sells all but 100.
constexpr std::int32_t kSupplies = 300;
constexpr std::int32_t kSuppliesKept = 100;
Stock StartOf(std::int16_t id) {
    switch (id) {
        case kHome: return {1000, 30};
        case kWithBase: return {700, 50};
        default: return {500, 40};
    }
}
// One defence post (10 megacredits, 1 kt duranium) and one hull tech level (100).
constexpr Stock kOrderPrice{110, 1};

// An unarmed ship and a warship at each of the two other planets.
std::int16_t ShipAt(std::int16_t planet) { return planet == kWithBase ? 50 : 51; }
std::int16_t WarshipAt(std::int16_t planet) { return planet == kWithBase ? 52 : 53; }

test::Universe FollowUniverse() {
    test::Universe u(kRace);
    const test::PlanetXY home = u.planetPosition(kHome);
    const auto at = [&](int dx, int dy) {
        return test::PlanetXY{static_cast<std::int16_t>(home.X + dx), static_cast<std::int16_t>(home.Y + dy)};
    };
    u.spec.planetXY[kWithBase] = at(40, 30);
    u.spec.planetXY[kWithout] = at(-40, -30);
    for (std::int16_t id : kPlanets) {
        PlanetRecord& planet = u.addPlanet(id);
        planet.Megacredits = StartOf(id).megacredits;
        planet.Duranium = StartOf(id).duranium;
        planet.Supplies = kSupplies;
    }
    for (std::int16_t id : kBases) u.addStarbase(id);
    for (std::int16_t planet : {kWithBase, kWithout}) {
        const test::PlanetXY p = u.planetPosition(planet);
        u.addShip(ShipAt(planet), p.X, p.Y);
        ShipRecord& warship = u.addShip(WarshipAt(planet), p.X, p.Y);
        warship.TorpedoType = 1;
        warship.TorpedoLaunchers = 2;
    }
    for (const ShipRecord& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    return u;
}

std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }
bool HasBase(std::int16_t id) { return CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex > 0; }
std::string Text(const platform::Label& label) { return label.Caption().toStdString(); }

const std::vector<std::int16_t> kMessagePlanets{kWithBase, kWithout};

test::PlanetSwitchCast Cast() {
    return {kMessagePlanets, ShipAt, WarshipAt};
}

// The screens open as a switch starts.
struct OpenScreens {
    bool planet = false;
    bool base = true;
};

class BaseScreenFollows : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    // The race loaded with `home` current and `screens` open on it.
    void Load(OpenScreens screens = {}, std::int16_t home = kHome) {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(FollowUniverse());
        test::WritePlanetSwitchMessages(loaded_->gameFolder(), kRace, kMessagePlanets);
        ASSERT_TRUE(planets::MakePlanetCurrent(home));
        if (screens.planet) {
            planets::ShowPlanetScreen();
            test::ProcessEvents();
            ASSERT_TRUE(IsOpen(Screen::Planet));
            ASSERT_EQ(Text(*frmPlanet::Default().lblID), "# " + StrForm(home));
        }
        if (!screens.base) return;
        starbases::ShowBaseScreen();
        test::ProcessEvents();
        ASSERT_TRUE(IsOpen(Screen::Starbase));
        ASSERT_EQ(Text(*frmSbase::Default().lblID), "# " + StrForm(home));
    }
    void Unload() {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    // A record of the race's file, as the file holds it.
    template <class Record>
    Record Stored(const char* stem, int index) const {
        const Bytes file = test::ReadFile(loaded_->gameFolder() / test::DataFileName(stem, kRace));
        const std::size_t size = RecordTraits<Record>::kSize;
        return RecordTraits<Record>::Decode(std::span<const std::uint8_t>(file).subspan(RecordPosition(size, index) - 1, size));
    }
    PlanetRecord StoredPlanet(std::int16_t id) const {
        return Stored<PlanetRecord>("PDATA", CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex);
    }
    StarbaseRecord StoredBase(std::int16_t id) const {
        return Stored<StarbaseRecord>("BDATA", CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex);
    }

    // The starbase screen shows the current planet's base, or is hidden when
    // the current planet has none.
    static void ExpectScreenOnCurrentPlanet() {
        const std::int16_t id = Current();
        frmSbase& screen = frmSbase::Default();
        if (!HasBase(id)) {
            EXPECT_FALSE(IsOpen(Screen::Starbase)) << "planet " << id << " has no base";
            EXPECT_FALSE(screen.isVisible()) << "planet " << id << " has no base";
            return;
        }
        EXPECT_TRUE(IsOpen(Screen::Starbase));
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(Text(*screen.lblID), "# " + StrForm(id));
        EXPECT_EQ(Text(*screen.lblPlanet), "Star base " + GetPlanetName(id));
    }

    // The open planet screen shows the current planet, its records the
    // working ones; nothing to check once a way has closed it.
    static void ExpectPlanetScreenOnCurrentPlanet() {
        const std::int16_t id = Current();
        frmPlanet& screen = frmPlanet::Default();
        if (!IsOpen(Screen::Planet) || !screen.isVisible()) return;
        EXPECT_EQ(Text(*screen.lblID), "# " + StrForm(id));
        EXPECT_EQ(Text(*screen.lblName), GetPlanetName(id));
        EXPECT_EQ(screen.vsbPlanet->Value(), id);
        EXPECT_EQ(CurrentRecords().WorkPlanet.Id, id);
    }

    // The planet the open planet screen names; 0 while it is hidden.
    static std::int16_t ShownPlanet() {
        frmPlanet& screen = frmPlanet::Default();
        if (!IsOpen(Screen::Planet) || !screen.isVisible()) return 0;
        for (std::int16_t id : kPlanets)
            if (Text(*screen.lblID) == "# " + StrForm(id)) return id;
        ADD_FAILURE() << "the screen names no planet: " << Text(*screen.lblID);
        return 0;
    }

    // Only `selling` (0: none) sold its supplies.
    void ExpectSoldBy(std::int16_t selling) const {
        for (std::int16_t id : kPlanets)
            EXPECT_EQ(StoredPlanet(id).Supplies, id == selling ? kSuppliesKept : kSupplies) << "planet " << id;
    }

    // The planet whose base the open screen names; 0 while it is hidden.
    static std::int16_t ShownBase() {
        frmSbase& screen = frmSbase::Default();
        if (!IsOpen(Screen::Starbase) || !screen.isVisible()) return 0;
        for (std::int16_t id : kBases)
            if (Text(*screen.lblID) == "# " + StrForm(id)) return id;
        ADD_FAILURE() << "the screen names no base: " << Text(*screen.lblID);
        return 0;
    }

    // A defence post and a hull tech level, as the player orders them.
    static void OrderOnTheScreen() {
        frmSbase& screen = frmSbase::Default();
        test::TypeChar(screen, '1');
        test::ScriptedMsgBox yes({platform::MsgAnswer::Yes});
        test::TypeChar(screen, 'h');
    }

    // Only `paying` (0: none) paid for the orders, and only its base got them.
    void ExpectPaidBy(std::int16_t paying) const {
        for (std::int16_t id : kPlanets) {
            const PlanetRecord planet = StoredPlanet(id);
            const Stock start = StartOf(id);
            const bool pays = id == paying;
            EXPECT_EQ(planet.Megacredits, start.megacredits - (pays ? kOrderPrice.megacredits : 0)) << "planet " << id;
            EXPECT_EQ(planet.Duranium, start.duranium - (pays ? kOrderPrice.duranium : 0)) << "planet " << id;
        }
        for (std::int16_t id : kBases) {
            const StarbaseRecord base = StoredBase(id);
            const bool gets = id == paying;
            EXPECT_EQ(base.Defense, gets ? 1 : 0) << "base " << id;
            EXPECT_EQ(base.HullTech, gets ? 2 : 1) << "base " << id;
        }
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
    platform::HandClock hand_;  // no timer ticks by itself meanwhile
};

TEST_F(BaseScreenFollows, EveryPlanetSwitchKeepsTheScreenOnTheCurrentPlanetAndItsOrdersOnItsOwnPlanet) {
    for (const test::PlanetSwitch& way : test::PlanetSwitches(Cast())) {
        for (std::int16_t target : {kWithBase, kWithout}) {
            SCOPED_TRACE(std::string(way.name) + ", to planet " + std::to_string(target));
            Unload();
            Load();
            if (HasFatalFailure()) return;
            way.go(target);
            test::ProcessEvents();
            const bool reaches = target == kWithBase || way.reachesPlanetWithoutBase;
            EXPECT_EQ(Current(), reaches ? target : kHome);
            ExpectScreenOnCurrentPlanet();
            // The orders are paid by the planet whose base the screen shows.
            const std::int16_t shown = ShownBase();
            if (shown != 0) OrderOnTheScreen();
            ExpectPaidBy(shown);
        }
    }
}

// The screen left on a base that is no longer current (its following held
// back here): its orders spend nothing of either planet, whether the
// current planet has a base of its own or not.
TEST_F(BaseScreenFollows, AnOrderOnABaseThatIsNotTheCurrentPlanetsSpendsNothing) {
    for (std::int16_t target : {kWithBase, kWithout}) {
        SCOPED_TRACE(target);
        Unload();
        Load();
        if (HasFatalFailure()) return;
        auto held = test::Override(&starbases::FollowCurrentPlanet, [] {});
        ASSERT_TRUE(planets::MakePlanetCurrent(target));
        ASSERT_EQ(Text(*frmSbase::Default().lblID), "# " + StrForm(kHome)) << "the screen stayed";
        frmSbase& screen = frmSbase::Default();
        OrderOnTheScreen();
        screen.cmdD10->Press();
        screen.cmdSellAll->Press();
        ExpectPaidBy(0);
        EXPECT_EQ(CurrentRecords().WorkPlanet.Megacredits, StartOf(target).megacredits);
        EXPECT_EQ(CurrentRecords().WorkPlanet.Duranium, StartOf(target).duranium);
    }
}

}  // namespace base_screen_follows_test
}  // namespace vk

namespace vk {
namespace base_screen_follows_test {

TEST_F(BaseScreenFollows, EveryPlanetSwitchKeepsAnOpenPlanetScreenOnTheCurrentPlanet) {
    for (bool withBaseScreen : {false, true}) {
        for (const test::PlanetSwitch& way : test::PlanetSwitches(Cast())) {
            for (std::int16_t target : {kWithBase, kWithout}) {
                SCOPED_TRACE(std::string(way.name) + ", to planet " + std::to_string(target) +
                             (withBaseScreen ? ", the starbase screen open" : ""));
                Unload();
                Load({.planet = true, .base = withBaseScreen});
                if (HasFatalFailure()) return;
                way.go(target);
                test::ProcessEvents();
                const bool reaches = target == kWithBase || way.reachesPlanetWithoutBase;
                EXPECT_EQ(Current(), reaches ? target : kHome);
                ExpectPlanetScreenOnCurrentPlanet();
                // The screen's sale sells the supplies of the planet it shows.
                const std::int16_t shown = ShownPlanet();
                if (shown != 0) frmPlanet::Default().cmdSellAll->Press();
                ExpectSoldBy(shown);
            }
        }
    }
}

// The starbase screen opened beside a planet without a base shows the next
// own base: that planet becomes current, and the open planet screen follows.
TEST_F(BaseScreenFollows, TheStarbaseScreenOpenedOnTheNextBaseTakesThePlanetScreenAlong) {
    Unload();
    Load({.planet = true, .base = false}, kWithout);
    if (HasFatalFailure()) return;
    starbases::ShowBaseScreen();
    test::ProcessEvents();
    ASSERT_EQ(Current(), kHome);  // upwards from 30, round to 10
    ExpectScreenOnCurrentPlanet();
    ExpectPlanetScreenOnCurrentPlanet();
    frmPlanet::Default().cmdSellAll->Press();
    ExpectSoldBy(kHome);
}

}  // namespace base_screen_follows_test
}  // namespace vk
