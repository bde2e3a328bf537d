// One press is one act, over every repeating control of every window whose
// action asks or warns: the player's one press on it, held past its repeat
// delay while the question waits, then answered and let go, opens exactly
// one question, which names what its answer does; the records change by
// exactly that one step (none after No or a refusal); and the control then
// shows the state as it is.
//
// The controls: the starbase screen's four tech bars (their right arrows
// and their tracks buy a level after a question, or warn when the money
// does not reach). The other repeating controls (the steppers of the ship,
// planet, starbase, structures, survey and mineral windows, the tax spins
// and bars, the message, chart and option bars) neither ask nor warn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/message_box.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/demo_game.h"
#include "support/ui/held_press.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace one_press_test {

using platform::MsgAnswer;

constexpr int kRace = 1;

// A tech kind of the starbase screen: its record field, bar and level label.
struct TechRow {
    const char* name;
    std::int16_t StarbaseRecord::*level;
    platform::HScrollBar* frmSbase::*bar;
    platform::Label* frmSbase::*label;
    const char* notEnoughMoney;
};

constexpr TechRow kTechRows[] = {
    {"engine", &StarbaseRecord::EngineTech, &frmSbase::scrollEngines, &frmSbase::lblEtech, "Not enough money."},
    {"hull", &StarbaseRecord::HullTech, &frmSbase::scrollHulls, &frmSbase::lblHtech, "Not enough money"},
    {"beam", &StarbaseRecord::BeamTech, &frmSbase::scrollWeapon, &frmSbase::lblWtech, "Not enough money."},
    {"torpedo", &StarbaseRecord::TorpedoTech, &frmSbase::scrollTorpedoes, &frmSbase::lblTtech, "Not enough money."},
};

// One press: on a tech bar's part, at a level and with money, answered.
struct Case {
    const TechRow& tech;
    test::BarPart part;
    std::int16_t level;
    std::int32_t money;
    MsgAnswer answer;

    std::int32_t cost() const { return level * 100; }
    bool affordable() const { return money >= cost(); }
    bool buys() const { return affordable() && answer == MsgAnswer::Yes; }
    std::string question() const {
        if (!affordable()) return tech.notEnoughMoney;
        return "Tech Upgrade Cost  " + std::to_string(cost()) + "mc  Do you wish to spend this?";
    }
    std::string name() const {
        const char* where = part == test::BarPart::AddArrow ? "right arrow" : "track";
        const char* reply = !affordable() ? "warned" : answer == MsgAnswer::Yes ? "Yes" : "No";
        return std::string(tech.name) + " tech bar's " + where + " at level " + std::to_string(level) + ", " +
               std::to_string(money) + " MC, " + reply;
    }
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const TechRow& tech : kTechRows) {
        cases.push_back({tech, test::BarPart::AddArrow, 2, 5000, MsgAnswer::Yes});
        cases.push_back({tech, test::BarPart::AddArrow, 2, 5000, MsgAnswer::No});
        cases.push_back({tech, test::BarPart::AddTrack, 6, 5000, MsgAnswer::Yes});
        cases.push_back({tech, test::BarPart::AddArrow, 4, 399, MsgAnswer::Ok});
    }
    return cases;
}

// The demo race with its home base at the case's level and its home planet
// holding the case's money.
test::Universe UniverseOf(const Case& c) {
    test::Universe u = test::DemoUniverse(kRace);
    const std::int16_t home = test::DemoHomePlanet(kRace);
    for (StarbaseRecord& base : u.starbases)
        if (base.Id == home) base.*c.tech.level = c.level;
    for (PlanetRecord& planet : u.planets)
        if (planet.Id == home) planet.Megacredits = c.money;
    return u;
}

// The home base and planet as their data files hold them.
std::pair<StarbaseRecord, PlanetRecord> HomeOnDisk() {
    const PlanetEntry& entry = CurrentRaceTables().planets[static_cast<std::size_t>(test::DemoHomePlanet(kRace))];
    ReadBase2(entry.BaseRecordIndex);
    ReadPlanetB(entry.PlanetRecordIndex);
    return {CurrentRecords().WorkBase2, CurrentRecords().WorkPlanet2};
}

class OnePressTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { LeaveRace(); }

    // Every window unloaded, then the race's files closed.
    void LeaveRace() {
        test::ResetProgramState();
        race_.reset();
    }

    // The race window's Starbase button with the home planet current.
    frmSbase& OpenBaseScreen(const Case& c) {
        LeaveRace();
        test::ResetProgramState();
        race_ = std::make_unique<test::LoadedUniverse>(UniverseOf(c));
        planets::MakePlanetCurrent(test::DemoHomePlanet(kRace));
        starbases::ShowBaseScreen();
        frmSbase& screen = frmSbase::Default();
        test::ActivateWindow(screen);
        return screen;
    }

    std::unique_ptr<test::LoadedUniverse> race_;
};

TEST_F(OnePressTest, OnePressAsksOnceAndActsOnce) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name());
        frmSbase& screen = OpenBaseScreen(c);
        platform::HScrollBar& bar = *(screen.*c.tech.bar);
        ASSERT_EQ(bar.Value(), c.level);

        const test::PressOutcome outcome = test::PressAndHold(bar, test::BarPartSpot(bar, c.part), {c.answer});

        EXPECT_EQ(outcome.questions, std::vector<std::string>{c.question()});
        EXPECT_EQ(outcome.windowsOpened, 1);
        const std::int16_t level = static_cast<std::int16_t>(c.level + (c.buys() ? 1 : 0));
        const std::int32_t money = c.money - (c.buys() ? c.cost() : 0);
        const RecordState& records = CurrentRecords();
        EXPECT_EQ(records.WorkBase.*c.tech.level, level);
        EXPECT_EQ(records.WorkPlanet.Megacredits, money);
        const auto [base, planet] = HomeOnDisk();
        EXPECT_EQ(base.*c.tech.level, level);
        EXPECT_EQ(planet.Megacredits, money);
        EXPECT_EQ(bar.Value(), level) << "the bar shows another level than the base's";
        EXPECT_EQ(platform::ToAnsi((screen.*c.tech.label)->Caption()), StrForm(level));
        EXPECT_EQ(platform::ToAnsi(screen.lblMoney->Caption()), "MC: " + ThousandsForm(money));
    }
}

}  // namespace one_press_test
}  // namespace vk
