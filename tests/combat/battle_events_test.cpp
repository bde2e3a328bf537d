// What a running battle reports for the player window to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/battle.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

// Events with the step in which they came.
class StepLog : public CombatObserver {
public:
    explicit StepLog(const CombatState& state) : state_(state) {}
    // The step is read as the event comes in, so an event is filed under the StepCount the battle
    // holds at that moment.
    void onCombatEvent(const CombatEvent& e) override { events.push_back({state_.StepCount, e}); }
    // The whole event has to match, numbers included, while the overload below looks at kind and
    // side alone. A step is listed once for each matching event, so the exact lists in the tests
    // also rule out repeats.
    std::vector<int> stepsOf(const CombatEvent& wanted) const {
        std::vector<int> steps;
        for (const auto& [step, e] : events)
            if (e == wanted) steps.push_back(step);
        return steps;
    }
    std::vector<int> stepsOf(CombatEventKind kind, Side side) const {
        std::vector<int> steps;
        for (const auto& [step, e] : events)
            if (e.kind == kind && e.side == side) steps.push_back(step);
        return steps;
    }
    std::vector<std::pair<int, CombatEvent>> events;

private:
    // A reference, so that the running count is read; the state has to outlive the log, which is
    // why the tests declare it first.
    const CombatState& state_;
};

// The end belongs to the list: Range(1, 12, 1) gives 1 to 12. The value of by has to be above
// zero, or i never passes to.
std::vector<int> Range(int from, int to, int by) {
    std::vector<int> v;
    for (int i = from; i <= to; i += by) v.push_back(i);
    return v;
}

TEST(BattleEvents, HiddenSidesComeIntoViewAtSteps60And80) {
    CombatRules rules = test::TestCombatRules();
    rules.cloakPictures = {44};
    CombatState state;
    state.record = test::ShipBattleRecord(1, VcrSideBuilder().picture(44), VcrSideBuilder().picture(44));
    StepLog log(state);
    ASSERT_TRUE(SetUpBattle(state, rules, &log));
    while (state.StepCount < 100) PlayNextStep(state, rules, &log);
    EXPECT_EQ(log.stepsOf(CombatEventKind::SideRevealed, Side::Left), std::vector<int>{60});
    EXPECT_EQ(log.stepsOf(CombatEventKind::SideRevealed, Side::Right), std::vector<int>{80});
    // Both sounds carry Side::Left, even the one at the right side's reveal; they differ in the
    // last number, 1 at step 60 and 0 at step 80.
    EXPECT_EQ(log.stepsOf({CombatEventKind::Sound, Side::Left, 46, 1}), std::vector<int>{60});
    EXPECT_EQ(log.stepsOf({CombatEventKind::Sound, Side::Left, 46, 0}), std::vector<int>{80});
}

TEST(BattleEvents, ChatterOnlyWithFightersOut) {
    const CombatRules rules = test::TestCombatRules();
    for (std::int16_t fighters : {0, 10}) {
        CombatState state;
        // The loop below also ends when the battle does, so the right side has to last past step
        // 110 for the second sound to come; its mass and crew are large enough for that.
        state.record = test::ShipBattleRecord(1, VcrSideBuilder().fighters(20, fighters), VcrSideBuilder().mass(2000).crew(3000));
        state.view.Chatter = -1;
        StepLog log(state);
        ASSERT_TRUE(SetUpBattle(state, rules, &log));
        while (state.BattleRunning == 1 && state.StepCount < 120) PlayNextStep(state, rules, &log);
        const std::vector<int> expected = fighters > 0 ? std::vector<int>{4, 110} : std::vector<int>{};
        std::vector<int> chatter = log.stepsOf({CombatEventKind::Sound, Side::Left, 47, 1});
        const std::vector<int> at110 = log.stepsOf({CombatEventKind::Sound, Side::Left, 49, 1});
        // The lists are joined and not sorted: sound 47 at step 4 and 49 at step 110 give {4,
        // 110}, the other way round {110, 4}.
        chatter.insert(chatter.end(), at110.begin(), at110.end());
        EXPECT_EQ(chatter, expected) << fighters;
    }
}

TEST(BattleEvents, ChargeBarsFollowTheSpeed) {
    const CombatRules rules = test::TestCombatRules();
    struct Case {
        std::int16_t speed;
        std::vector<int> steps;
    };
    // Speeds 2 and 3 repeat after six steps: 1 and 3 come again as 7 and 9, and 5 comes again as
    // 11.
    const Case cases[] = {{1, Range(1, 12, 1)}, {3, {5, 11}}, {2, {1, 3, 7, 9}}};
    for (const Case& c : cases) {
        CombatState state;
        state.record = test::ShipBattleRecord(1, VcrSideBuilder().beams(1, 2), VcrSideBuilder());
        state.view = {c.speed, -1, 0, false};
        state.StepCycle = 0;
        StepLog log(state);
        ASSERT_TRUE(SetUpBattle(state, rules, &log));
        while (state.StepCount < 12) PlayNextStep(state, rules, &log);
        EXPECT_EQ(log.stepsOf(CombatEventKind::ChargeBars, Side::Left), c.steps) << c.speed;
        EXPECT_TRUE(log.stepsOf(CombatEventKind::ChargeBars, Side::Right).empty()) << "no beams, no bars";
    }
}

TEST(BattleEvents, OneStepPicturesGoWithTheNextStep) {
    CombatRules rules = test::TestCombatRules();
    rules.beams[10] = {"Lance", 1, 1};
    CombatState state;
    state.record = test::ShipBattleRecord(1, VcrSideBuilder().beams(10, 1).shield(100),
                                          VcrSideBuilder().beams(10, 1).shield(100).mass(2000));
    StepLog log(state);
    ASSERT_TRUE(SetUpBattle(state, rules, &log));
    while (state.BattleRunning == 1 && state.StepCount < 400) PlayNextStep(state, rules, &log);
    const std::vector<int> shown = log.stepsOf(CombatEventKind::ShieldShown, Side::Right);
    // Without a shown shield the loop below would pass without checking anything.
    ASSERT_FALSE(shown.empty());
    const std::vector<int> cleared = log.stepsOf({CombatEventKind::PictureCleared, Side::Right, 1});
    // A shield shown in step n needs a clearing in step n + 1, so one shown in the last step
    // played would fail here. Further clearings do no harm.
    for (int step : shown) EXPECT_NE(std::find(cleared.begin(), cleared.end(), step + 1), cleared.end()) << step;
    EXPECT_EQ(log.stepsOf(CombatEventKind::Distance, Side::Left).front(), 1);
}

}  // namespace
}  // namespace vk
