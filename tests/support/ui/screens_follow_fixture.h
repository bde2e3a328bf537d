// The fixture of the tests that every way of making another planet current
// keeps the open planet and starbase screens on it: a race of three own
// planets (10 and 20 with a starbase each, 30 without), an unarmed ship and a
// warship at 20 and at 30, incoming messages about both; the screens opened
// on planet 10; the checks that each screen shows the current planet and
// that its orders are paid by the planet it shows, read from the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
#include "support/ui/planet_switches.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::test::screens_follow {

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
inline Stock StartOf(std::int16_t id) {
    switch (id) {
        case kHome: return {1000, 30};
        case kWithBase: return {700, 50};
        default: return {500, 40};
    }
}
// One defence post (10 megacredits, 1 kt duranium) and one hull tech level (100).
constexpr Stock kOrderPrice{110, 1};

// An unarmed ship and a warship at each of the two other planets.
inline std::int16_t ShipAt(std::int16_t planet) { return planet == kWithBase ? 50 : 51; }
inline std::int16_t WarshipAt(std::int16_t planet) { return planet == kWithBase ? 52 : 53; }

inline Universe FollowUniverse() {
    Universe u(kRace);
    const PlanetXY home = u.planetPosition(kHome);
    const auto at = [&](int dx, int dy) {
        return PlanetXY{static_cast<std::int16_t>(home.X + dx), static_cast<std::int16_t>(home.Y + dy)};
    };
    u.spec.planetXY[kWithBase] = at(40, 30);
    u.spec.planetXY[kWithout] = at(-40, -30);
    for (std::int16_t id : kPlanets) {
        PlanetRecord& planet = u.addPlanet(id);
        planet.Megacredits = StartOf(id).megacredits;
        planet.Duranium = StartOf(id).duranium;
        planet.Supplies = kSupplies;
        planet.Tritanium = planet.Molybdenum = 10;  // for a fighter (3 kt and 2 kt)
    }
    for (std::int16_t id : kBases) u.addStarbase(id);
    for (std::int16_t planet : {kWithBase, kWithout}) {
        const PlanetXY p = u.planetPosition(planet);
        u.addShip(ShipAt(planet), p.X, p.Y);
        ShipRecord& warship = u.addShip(WarshipAt(planet), p.X, p.Y);
        warship.TorpedoType = 1;
        warship.TorpedoLaunchers = 2;
    }
    for (const ShipRecord& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    return u;
}

inline std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }
inline bool HasBase(std::int16_t id) { return CurrentRaceTables().planets[static_cast<std::size_t>(id)].BaseRecordIndex > 0; }
inline std::string Text(const platform::Label& label) { return label.Caption().toStdString(); }

inline const std::vector<std::int16_t> kMessagePlanets{kWithBase, kWithout};

inline PlanetSwitchCast Cast() {
    return {kMessagePlanets, ShipAt, WarshipAt};
}

// The screens open as a switch starts.
struct OpenScreens {
    bool planet = false;
    bool base = true;
};

// A message box no step asks for (a way gone wrong: the cargo transporter
// opened away from the planet) fails the test and is answered as its Escape
// would, instead of waiting for a player who never comes. A step that
// expects one answers it with its own ScriptedMsgBox meanwhile.
class UnexpectedMessageBoxes {
public:
    UnexpectedMessageBoxes()
        : previous_(platform::SetMsgBoxResponder([](const platform::MsgBoxRequest& request) {
              ADD_FAILURE() << "a message box no step asked for: \"" << request.prompt.toStdString() << "\"";
              return platform::EscapeAnswer(request.buttons);
          })) {}
    ~UnexpectedMessageBoxes() { platform::SetMsgBoxResponder(std::move(previous_)); }
    UnexpectedMessageBoxes(const UnexpectedMessageBoxes&) = delete;
    UnexpectedMessageBoxes& operator=(const UnexpectedMessageBoxes&) = delete;

private:
    platform::MsgBoxResponder previous_;
};

class ScreensFollowTest : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    // The race loaded with `home` current and `screens` open on it.
    void Load(OpenScreens screens = {}, std::int16_t home = kHome) {
        ResetProgramState();
        loaded_ = std::make_unique<LoadedUniverse>(FollowUniverse());
        WritePlanetSwitchMessages(loaded_->gameFolder(), kRace, kMessagePlanets);
        ASSERT_TRUE(planets::MakePlanetCurrent(home));
        if (screens.planet) {
            planets::ShowPlanetScreen();
            ProcessEvents();
            ASSERT_TRUE(IsOpen(Screen::Planet));
            ASSERT_EQ(Text(*frmPlanet::Default().lblID), "# " + StrForm(home));
        }
        if (!screens.base) return;
        starbases::ShowBaseScreen();
        ProcessEvents();
        ASSERT_TRUE(IsOpen(Screen::Starbase));
        ASSERT_EQ(Text(*frmSbase::Default().lblID), "# " + StrForm(home));
    }
    void Unload() {
        UnloadAllWindows();
        loaded_.reset();
        ResetProgramState();
    }

    // A record of the race's file, as the file holds it.
    template <class Record>
    Record Stored(const char* stem, int index) const {
        const Bytes file = ReadFile(loaded_->gameFolder() / DataFileName(stem, kRace));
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
        TypeChar(screen, '1');
        ScriptedMsgBox yes({platform::MsgAnswer::Yes});
        TypeChar(screen, 'h');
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

    // The race loaded afresh with `screens` open, then `way` towards
    // `target`: the planet then current is the target when the way reaches it.
    void SwitchBy(const PlanetSwitch& way, std::int16_t target, OpenScreens screens = {}) {
        Unload();
        Load(screens);
        if (HasFatalFailure()) return;
        way.go(target);
        ProcessEvents();
        const bool reaches = target == kWithBase || way.reachesPlanetWithoutBase;
        EXPECT_EQ(Current(), reaches ? target : kHome);
    }

    // `way` with the starbase screen open: the screen then shows the current
    // planet's base or is hidden, and its orders are paid by the planet whose
    // base it shows.
    void ExpectBaseScreenFollows(const PlanetSwitch& way, std::int16_t target) {
        SwitchBy(way, target);
        if (HasFatalFailure()) return;
        ExpectScreenOnCurrentPlanet();
        const std::int16_t shown = ShownBase();
        if (shown != 0) OrderOnTheScreen();
        ExpectPaidBy(shown);
    }

    // `way` with the planet screen open (and the starbase screen too when
    // `withBaseScreen`): the planet screen then shows the current planet, and
    // its sale sells the supplies of the planet it shows.
    void ExpectPlanetScreenFollows(const PlanetSwitch& way, std::int16_t target, bool withBaseScreen) {
        SwitchBy(way, target, {.planet = true, .base = withBaseScreen});
        if (HasFatalFailure()) return;
        ExpectPlanetScreenOnCurrentPlanet();
        const std::int16_t shown = ShownPlanet();
        if (shown != 0) frmPlanet::Default().cmdSellAll->Press();
        ExpectSoldBy(shown);
    }

    // `check(way, target)` for every way whose name starts with `prefix`
    // ("" for all), towards both other planets.
    template <class Check>
    void ForEveryWay(std::string_view prefix, Check check) {
        int ways = 0;
        for (const PlanetSwitch& way : PlanetSwitches(Cast())) {
            if (!std::string_view(way.name).starts_with(prefix)) continue;
            ++ways;
            for (std::int16_t target : {kWithBase, kWithout}) {
                SCOPED_TRACE(std::string(way.name) + ", to planet " + std::to_string(target));
                check(way, target);
            }
        }
        EXPECT_GT(ways, 0) << "no way is named \"" << prefix << "...\"";
    }

    // The planet screen's checks with the starbase screen closed and open.
    void ExpectPlanetScreenFollowsBesideEither(const PlanetSwitch& way, std::int16_t target) {
        for (bool withBaseScreen : {false, true}) {
            SCOPED_TRACE(withBaseScreen ? "the starbase screen open too" : "the starbase screen closed");
            ExpectPlanetScreenFollows(way, target, withBaseScreen);
        }
    }

    // Both screens' checks for every way whose name starts with `prefix`.
    void ExpectScreensFollowEvery(std::string_view prefix) {
        ForEveryWay(prefix, [this](const PlanetSwitch& way, std::int16_t target) {
            ExpectBaseScreenFollows(way, target);
            ExpectPlanetScreenFollowsBesideEither(way, target);
        });
    }

    std::unique_ptr<LoadedUniverse> loaded_;
    platform::HandClock hand_;  // no timer ticks by itself meanwhile
    UnexpectedMessageBoxes unexpected_;
};

}  // namespace vk::test::screens_follow
