// The recording player without its window: the list of the turn's battles,
// the replay clock and its speeds, Play, Pause and Stop, battles handed over
// by the simulator, and the replayed outcome against the headless engine.
#include <gtest/gtest.h>

#include "combat/combat_player.h"
#include "store/bytes.h"
#include "support/battle_output.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

// Fixture battles of every kind: beams, torpedoes, fighters, a planet, a
// cloaked ship, a crewless ship and one that nobody wins.
std::vector<VcrRecord> FixtureBattles() {
    return {
        test::ShipBattleRecord(7, VcrSideBuilder("Lancer").beams(6, 4).shield(100).mass(150),
                               VcrSideBuilder("Hauler").owner(2).beams(3, 2).mass(120).shield(60)),
        test::ShipBattleRecord(25, VcrSideBuilder("Boat").torpedoes(8, 3, 20).shield(100),
                               VcrSideBuilder("Barge").mass(200).crew(150).beams(2, 1)),
        test::ShipBattleRecord(60, VcrSideBuilder("Carrier").owner(4).fighters(8, 40).mass(400),
                               VcrSideBuilder("Escort").owner(5).fighters(4, 20).beams(5, 3).mass(300)),
        test::PlanetBattleRecord(90, VcrSideBuilder("Raider").beams(9, 3).torpedoes(4, 2, 10).shield(100),
                                 VcrSideBuilder("Homeworld").id(77).owner(6).beams(7, 4).fighters(6, 30).mass(400)),
        test::ShipBattleRecord(118, VcrSideBuilder("Ghost").picture(44).beams(4, 2).shield(100),
                               VcrSideBuilder("Watcher").beams(2, 2).picture(44)),
        test::ShipBattleRecord(3, VcrSideBuilder().beams(1, 1), VcrSideBuilder("Derelict").crew(0)),
        test::ShipBattleRecord(0, VcrSideBuilder("Rock").mass(3000).crew(3000), VcrSideBuilder("Stone").mass(3000)),
    };
}

CombatRules FixtureRules() {
    CombatRules rules = test::TestCombatRules();
    rules.cloakPictures = {44};
    rules.currentPlayer = 1;
    return rules;
}

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() : player(FixtureRules(), out, true) {}

    std::filesystem::path WriteBattles(const std::vector<VcrRecord>& records) {
        const std::filesystem::path file = dir / "VCR1.DAT";
        test::WriteVcrFile(file, records);
        return file;
    }
    // Ticks until the clock stops (at most `limit` ticks); the number of ticks.
    int TickToTheEnd(int limit = 20000) {
        int ticks = 0;
        while (player.Timer().ticking() && ticks < limit) {
            player.Tick();
            ++ticks;
        }
        return ticks;
    }

    test::TempDir dir;
    test::RecordingBattleOutput out;
    CombatPlayer player;
};

TEST_F(PlayerTest, ListsTheTurnsBattlesInFileOrder) {
    std::vector<VcrRecord> battles = FixtureBattles();
    battles.resize(4);
    player.LoadList(WriteBattles(battles));
    ASSERT_EQ(player.Lines().size(), 4u);
    EXPECT_EQ(player.Lines()[0], "Lancer               versus Hauler              ") << "names as stored";
    EXPECT_EQ(player.Lines()[3], "Raider               versus The Planet Homeworld           ");
    EXPECT_EQ(player.State().record.Left.Name, "Raider              ") << "the last record is the current one";
    EXPECT_EQ(player.State().BattleRunning, 0) << "nothing is set up until a line is picked";

    player.Pick(1);
    EXPECT_EQ(player.State().record.Left.Name, "Boat                ");
    EXPECT_EQ(player.State().BattleRunning, 1);
    EXPECT_FALSE(player.View().listVisible);
    EXPECT_FALSE(player.Timer().ticking()) << "the player presses Play";
}

TEST_F(PlayerTest, ListsOnlyWholeRecords) {
    const std::vector<VcrRecord> battles = FixtureBattles();
    struct Case {
        const char* what;
        std::int16_t count;
        std::size_t records;  // whole records written
        std::size_t cut;      // bytes of one more record
        std::size_t lines;
    };
    const Case cases[] = {
        {"count as held", 3, 3, 0, 3},          {"count beyond the records", 9, 3, 0, 3},
        {"cut last record", 3, 2, 60, 2},       {"count of 0", 0, 3, 0, 0},
        {"negative count", -2, 3, 0, 0},        {"count below the records", 1, 3, 0, 1},
    };
    for (const Case& c : cases) {
        Bytes data = EncodeVcrFile(std::span(battles).first(c.records + (c.cut > 0 ? 1 : 0)));
        data.resize(2 + 100 * c.records + c.cut);
        PutInt16(data, 1, c.count);
        const std::filesystem::path file = dir / "VCR1.DAT";
        test::WriteFile(file, data);
        player.LoadList(file);
        EXPECT_EQ(player.Lines().size(), c.lines) << c.what;
        const std::string current = player.State().record.Left.Name;
        player.Pick(static_cast<int>(c.lines));  // one past the whole records: the current record stays
        EXPECT_EQ(player.State().record.Left.Name, current) << c.what;
    }
}

TEST_F(PlayerTest, MissingFileGivesAnEmptyListAndIsCreatedEmpty) {
    const std::filesystem::path file = dir / "VCR2.DAT";
    player.LoadList(file);
    EXPECT_TRUE(player.Lines().empty());
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    player.Pick(0);
    EXPECT_EQ(player.State().BattleRunning, 1) << "set-up runs on the current record all the same";
}

// A recording file that stands there but cannot be read gives an empty list
// and says why, naming the file; it is neither created nor written.
TEST_F(PlayerTest, AnUnreadableFileIsNamedAndLeftAsItIs) {
    const std::filesystem::path file = WriteBattles(FixtureBattles());
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink,
                                    test::Odd::HugeSparse, test::Odd::Unreadable};
    test::ForEachOddForm(dir.path(), file, kForms, [&](test::Odd) {
        player.LoadList(file);
        EXPECT_TRUE(player.Lines().empty());
        EXPECT_EQ(player.ListProblem().find("VCR1.DAT"), 0u) << player.ListProblem();
        std::string problem;
        EXPECT_TRUE(ReadTurnBattles(file, &problem).empty());
        EXPECT_EQ(problem, player.ListProblem());
    });
    player.LoadList(file);
    EXPECT_EQ(player.Lines().size(), FixtureBattles().size());
    EXPECT_EQ(player.ListProblem(), "");
}

// Fast: a step on every tick; Slow on every 4th; Very Slow on every 7th.
TEST_F(PlayerTest, SpeedsSetTheTicksPerStep) {
    struct Case {
        ReplaySpeed speed;
        std::vector<int> stepsAfterTicks;  // after ticks 1..8
        std::int16_t speedClass;
    };
    const Case cases[] = {
        {ReplaySpeed::Fast, {1, 2, 3, 4, 5, 6, 7, 8}, 3},
        {ReplaySpeed::Slow, {0, 0, 0, 1, 1, 1, 1, 2}, 2},
        {ReplaySpeed::VerySlow, {0, 0, 0, 0, 0, 0, 1, 1}, 1},
    };
    player.LoadList(WriteBattles(FixtureBattles()));
    for (const Case& c : cases) {
        player.ChooseSpeed(c.speed);
        player.Pick(6);
        player.Play();
        EXPECT_EQ(player.State().view.SpeedClass, c.speedClass);
        EXPECT_TRUE(player.Timer().ticking());
        std::vector<int> steps;
        for (int t = 0; t < 8; ++t) {
            player.Tick();
            steps.push_back(player.State().StepCount);
        }
        EXPECT_EQ(steps, c.stepsAfterTicks);
    }
    EXPECT_EQ(player.View().clock, " [ 1 ]");
}

TEST_F(PlayerTest, SpeedChangeTakesEffectFromTheNextTick) {
    player.LoadList(WriteBattles(FixtureBattles()));
    player.Pick(6);
    player.Play();
    player.Tick();
    player.ChooseSpeed(ReplaySpeed::Slow);
    for (int t = 0; t < 3; ++t) player.Tick();
    EXPECT_EQ(player.State().StepCount, 1);
    player.Tick();
    EXPECT_EQ(player.State().StepCount, 2);
}

TEST_F(PlayerTest, PauseAndPlayContinueTheSameBattle) {
    player.LoadList(WriteBattles(FixtureBattles()));
    player.Pick(0);
    player.Play();
    EXPECT_EQ(out.music, (std::vector<int>{0, 1})) << "masses 150 and 120: side 1's music";
    for (int t = 0; t < 150; ++t) player.Tick();
    const CombatState before = player.State();
    player.Pause();
    EXPECT_FALSE(player.Timer().ticking());
    EXPECT_TRUE(player.View().listVisible);
    EXPECT_FALSE(player.View().side(Side::Left).icon.visible);
    EXPECT_EQ(out.music.back(), 0);
    player.Play();
    EXPECT_TRUE(player.Timer().ticking());
    EXPECT_FALSE(player.View().listVisible);
    EXPECT_TRUE(player.View().side(Side::Left).icon.visible);
    EXPECT_EQ(player.State().StepCount, before.StepCount);
    EXPECT_EQ(player.State().side(Side::Left).BeamCharge, before.side(Side::Left).BeamCharge);
    player.Stop();
    EXPECT_FALSE(player.Timer().ticking());
    EXPECT_TRUE(player.View().listVisible);
}

TEST_F(PlayerTest, PlayBeforeAnyPickOnlyStoresTheSettings) {
    player.ChooseSpeed(ReplaySpeed::VerySlow);
    player.SetChatter(false);
    player.Play();
    EXPECT_FALSE(player.Timer().ticking());
    EXPECT_EQ(player.State().view.SpeedClass, 1);
    EXPECT_EQ(player.State().view.Chatter, 0);
    EXPECT_TRUE(out.music.empty());
}

TEST_F(PlayerTest, PausingAHiddenSideShowsItsStatusButNotItsIcon) {
    player.LoadList(WriteBattles(FixtureBattles()));
    player.Pick(4);
    EXPECT_FALSE(player.View().side(Side::Left).statusVisible);
    player.Play();
    EXPECT_FALSE(player.View().side(Side::Left).icon.visible);
    for (int t = 0; t < 10; ++t) player.Tick();
    player.Pause();
    EXPECT_TRUE(player.View().side(Side::Left).statusVisible);
    player.Play();
    EXPECT_TRUE(player.View().side(Side::Left).statusVisible);
    EXPECT_FALSE(player.View().side(Side::Left).icon.visible) << "until the side comes into view";
    while (player.State().StepCount < 60) player.Tick();
    EXPECT_TRUE(player.View().side(Side::Left).icon.visible);
}

// A side that came into view stays in view: Pause or Stop and Play show its
// picture again, at once and in every later step; a side still hidden stays
// hidden. Side 1 comes into view at step 60, side 2 at step 80.
TEST_F(PlayerTest, ASideInViewStaysInViewAfterPauseOrStop) {
    struct Case {
        int step;
        bool stop;
        bool leftShown, rightShown;
    };
    const Case cases[] = {{59, false, false, false}, {60, false, true, false}, {61, true, true, false},
                          {79, true, true, false},   {80, false, true, true},  {81, true, true, true},
                          {170, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.stop ? ", Stop" : ", Pause"));
        player.LoadList(WriteBattles(FixtureBattles()));
        player.Pick(4);
        player.Play();
        while (player.State().StepCount < c.step && player.Timer().ticking()) player.Tick();
        ASSERT_EQ(player.State().StepCount, c.step);
        ASSERT_EQ(player.State().BattleRunning, 1);
        if (c.stop) player.Stop();
        else player.Pause();
        player.Play();
        EXPECT_EQ(player.View().side(Side::Left).icon.visible, c.leftShown) << "on Play";
        EXPECT_EQ(player.View().side(Side::Right).icon.visible, c.rightShown) << "on Play";
        while (player.State().StepCount == c.step && player.Timer().ticking()) player.Tick();
        EXPECT_EQ(player.View().side(Side::Left).icon.visible, c.leftShown || c.step + 1 == 60) << "a step later";
        EXPECT_EQ(player.View().side(Side::Right).icon.visible, c.rightShown || c.step + 1 == 80) << "a step later";
    }
}

// A refused record stops the clock: the battle before it never takes
// another step on the refused one's half-set state.
TEST_F(PlayerTest, RefusedRecordStopsTheClock) {
    player.LoadList(WriteBattles(FixtureBattles()));
    player.Pick(5);
    player.Play();
    EXPECT_EQ(TickToTheEnd(), 1);
    EXPECT_EQ(player.Timer().interval, 1) << "the clock keeps its interval after an end";

    VcrRecord bad = FixtureBattles()[0];
    bad.Seed = 120;
    player.ShowBattle(bad);
    EXPECT_EQ(out.messages, std::vector<std::string>{InvalidSeedText()});
    EXPECT_EQ(player.State().BattleRunning, 0);
    EXPECT_FALSE(player.Timer().ticking());
    player.Play();
    player.Tick();
    EXPECT_EQ(player.State().StepCount, 0);

    player.Pick(0);
    player.Play();
    player.Tick();
    bad.Seed = -1;
    player.ShowBattle(bad);
    EXPECT_FALSE(player.Timer().ticking()) << "a refusal while playing stops the clock";
    EXPECT_EQ(player.State().BattleRunning, 0);
}

// Every step ends by presenting what it drew, at every speed: after a tick
// that ran a step, and after a set-up, no figure waits for a later present;
// a tick that runs no step presents nothing.
TEST_F(PlayerTest, EveryStepShowsWhatItDrew) {
    player.LoadList(WriteBattles(FixtureBattles()));
    player.SetShowCharge(true);
    for (ReplaySpeed speed : {ReplaySpeed::Fast, ReplaySpeed::VerySlow})
        for (int line : {1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << "line " << line << " speed " << static_cast<int>(speed));
            player.ChooseSpeed(speed);
            player.Pick(line);
            ASSERT_FALSE(out.figuresAtPresent.empty());
            ASSERT_EQ(out.figuresAtPresent.back(), out.canvas.Figures().size()) << "set-up";
            player.Play();
            for (int t = 0; t < 700 && player.Timer().ticking(); ++t) {
                const int presents = out.presents;
                const std::int16_t step = player.State().StepCount;
                player.Tick();
                if (player.State().StepCount == step) {
                    ASSERT_EQ(out.presents, presents) << "tick " << t << ", no step";
                    continue;
                }
                ASSERT_GT(out.presents, presents) << "step " << step + 1;
                ASSERT_EQ(out.figuresAtPresent.back(), out.canvas.Figures().size()) << "step " << step + 1;
            }
        }
}

TEST_F(PlayerTest, ShowBattlePlaysAtOnce) {
    player.ShowBattle(FixtureBattles()[1]);
    EXPECT_TRUE(player.Timer().ticking());
    EXPECT_FALSE(player.View().listVisible);
    player.Tick();
    EXPECT_EQ(player.State().StepCount, 1);
}

TEST_F(PlayerTest, OptionsReachTheBattle) {
    EXPECT_EQ(player.State().view.Chatter, 1) << "sound on: chatter on when the window loads";
    EXPECT_TRUE(player.ChatterChecked());
    EXPECT_TRUE(player.HitSoundsChecked());
    EXPECT_FALSE(player.ShowChargeChecked());
    player.SetShowCharge(true);
    player.SetSilly(true);
    player.SetHitSounds(false);
    EXPECT_EQ(player.State().view.ShowCharge, -1);
    EXPECT_TRUE(player.State().view.silly);
    EXPECT_FALSE(player.HitSoundsChecked());

    test::RecordingBattleOutput quiet;
    CombatPlayer silent(FixtureRules(), quiet, false);
    EXPECT_EQ(silent.State().view.Chatter, 0);
}

// A battle whose second side is beaten exactly in the last step ends once:
// one explosion, one winner's sound, one end text.
TEST_F(PlayerTest, BeatenAtTheLastStepEndsOnce) {
    const VcrRecord record = test::ShipBattleRecord(
        99, VcrSideBuilder("Grinder").owner(4).mass(1667).damage(14).crew(1421).shield(17).torpedoes(2, 2, 244),
        VcrSideBuilder("Hulk").owner(4).mass(26887).damage(67).crew(221).shield(60).beams(7, 1));
    CombatState headless;
    headless.record = record;
    ASSERT_TRUE(SetUpBattle(headless, FixtureRules()));
    PlayBattleToEnd(headless, FixtureRules());
    ASSERT_EQ(headless.StepCount, kLastStep) << "the fixture no longer ends in the last step";
    ASSERT_GE(headless.record.Right.Damage, 100);

    player.ShowBattle(record);
    TickToTheEnd();
    EXPECT_EQ(player.State().StepCount, kLastStep);
    EXPECT_EQ(out.SoundCount(9), 1);
    EXPECT_EQ(out.SoundCount(4 + 54), 1);
    EXPECT_EQ(player.View().message, "The Battle is Over");
    EXPECT_EQ(player.State().record, headless.record);
}

// The replay through the player, at every speed and with a pause on the
// way, ends exactly as the headless engine's run of the same record.
TEST_F(PlayerTest, ReplayedOutcomeEqualsTheEngines) {
    const CombatRules rules = FixtureRules();
    const std::filesystem::path file = WriteBattles(FixtureBattles());
    const std::vector<VcrRecord> battles = ReadTurnBattles(file);
    player.LoadList(file);
    for (std::size_t i = 0; i < battles.size(); ++i) {
        CombatState headless;
        headless.record = battles[i];
        ASSERT_TRUE(SetUpBattle(headless, rules));
        PlayBattleToEnd(headless, rules);
        for (ReplaySpeed speed : {ReplaySpeed::Fast, ReplaySpeed::Slow, ReplaySpeed::VerySlow}) {
            player.ChooseSpeed(speed);
            player.SetShowCharge(speed == ReplaySpeed::VerySlow);
            player.Pick(static_cast<int>(i));
            player.Play();
            for (int t = 0; t < 37 && player.Timer().ticking(); ++t) player.Tick();
            player.Pause();
            player.Play();
            TickToTheEnd(50000);
            const CombatState& replayed = player.State();
            SCOPED_TRACE(battles[i].Left.Name + " at speed " + std::to_string(static_cast<int>(speed)));
            EXPECT_EQ(replayed.BattleRunning, 0);
            EXPECT_EQ(replayed.record, headless.record);
            EXPECT_EQ(replayed.StepCount, headless.StepCount);
            EXPECT_EQ(replayed.RandomIndex, headless.RandomIndex);
            EXPECT_EQ(replayed.message, headless.message);
            EXPECT_EQ(player.View().message, headless.message);
            for (Side s : {Side::Left, Side::Right}) {
                EXPECT_EQ(replayed.side(s).FighterState, headless.side(s).FighterState);
                EXPECT_EQ(replayed.side(s).BeamCharge, headless.side(s).BeamCharge);
            }
            EXPECT_FALSE(player.Timer().ticking());
        }
    }
}

}  // namespace
}  // namespace vk
