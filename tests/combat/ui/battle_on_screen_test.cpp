// What the combat player puts on the screen, step by step: the window's
// pixels as the platform holds them (what was painted and presented, not
// the battle area's own image), grabbed right after the tick that ran a
// chosen step and compared with the engine's state then, and with the
// area's own drawing (nothing drawn is left unshown). Fighters in flight,
// the charge bars, the launcher lamps from the moment a battle is chosen, a
// clean area for the next battle, and the capture line gone.
#include <QImage>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/ui/combat_window_fixture.h"
#include "support/ui/battle_screen.h"

namespace vk {
namespace {

namespace battle_on_screen_test {

constexpr int kGreen = 10, kRed = 12, kYellow = 14, kWhite = 15;

// The colour of a launcher lamp as the set-up and the torpedo phase give it.
int LampColour(std::int16_t charge) {
    if (charge < 15) return kRed;
    return charge >= 29 ? kGreen : kYellow;
}

// The lamp colour shown for launcher `i` of the left side: the one lamp
// colour found below the lamp's centre row, or -1 (none, or several).
int LampOnScreen(const QImage& area, int i) {
    const int centre = 100 + 13 * i;
    int found = -1;
    for (int y = 211; y <= 215; ++y)
        for (int x = centre - 5; x <= centre + 5; ++x)
            for (int colour : {kGreen, kRed, kYellow})
                if (area.pixel(x, y) == test::ConsolePixel(colour)) {
                    if (found >= 0 && found != colour) return -1;
                    found = colour;
                }
    return found;
}

}  // namespace battle_on_screen_test

using namespace battle_on_screen_test;
using test::ConsolePixel;
using test::VcrSideBuilder;

class BattleOnScreenTest : public test::CombatWindowTest {
protected:
    // Picks the first battle afresh, chooses the speed by its key and plays.
    static void PlayFirstAt(frmVCR& w, char speed) {
        w.lstVCR->SetListIndex(-1);
        w.lstVCR->SetListIndex(0);
        Type(w, QString(QChar(speed)));
        Type(w, QStringLiteral("p"));
    }
};

// Each fighter in space shows where the engine has it, in the step it flies
// there: at Fast and at Very Slow, long before any fighter strikes.
TEST_F(BattleOnScreenTest, FightersInFlightShowInTheirStep) {
    frmVCR& w = OpenOn({test::CarrierAgainstUnarmedShip()});
    for (char speed : {'f', 'v'}) {
        SCOPED_TRACE(speed);
        PlayFirstAt(w, speed);
        for (int step : {20, 45, 85}) {
            ASSERT_NO_FATAL_FAILURE(TickToStep(w, step));
            const test::FightersOnScreen fighters = test::LeftFightersOnScreen(w);
            EXPECT_EQ(fighters.missing, std::vector<int>{}) << "fighter slots not shown at step " << step;
            ASSERT_GT(fighters.inOpenSpace, 0) << "the fixture has no fighter in open space at step " << step;
            EXPECT_EQ(test::UnshownPoints(w), 0) << "step " << step;
        }
        Type(w, QStringLiteral("t"));
    }
}

// With "Charge" ticked, the bars show each beam's charge in the step that
// drew them: every sixth step at Fast, every step at Very Slow.
TEST_F(BattleOnScreenTest, ChargeBarsShowInTheStepThatDrewThem) {
    frmVCR& w = OpenOn({test::TurnBattles()[0]});
    Type(w, QStringLiteral("c"));
    for (char speed : {'f', 'v'}) {
        SCOPED_TRACE(speed);
        PlayFirstAt(w, speed);
        ASSERT_NO_FATAL_FAILURE(TickToStep(w, 60));
        while (speed == 'f' && Engine(w).StepCycle != 5) ASSERT_TRUE(Tick(w));
        const QImage area = test::BattleAreaOnScreen(w);
        EXPECT_EQ(test::UnshownPoints(w), 0) << "step " << Engine(w).StepCount;
        for (Side s : {Side::Left, Side::Right}) {
            const int left = s == Side::Left ? 100 : 420;
            for (int i = 1; i <= Engine(w).record.side(s).BeamCount; ++i) {
                const int charge = Engine(w).side(s).BeamCharge[i];
                const int y = 219 + 3 * i;
                SCOPED_TRACE(testing::Message() << "side " << Index(s) << " beam " << i << " charge " << charge
                                                << " step " << Engine(w).StepCount);
                EXPECT_EQ(area.pixel(left + std::max(charge - 1, 0), y), ConsolePixel(kGreen));
                if (charge <= 99) {
                    EXPECT_EQ(area.pixel(left + charge + 1, y), ConsolePixel(kRed));
                }
            }
        }
        Type(w, QStringLiteral("t"));
    }
}

// The lamps show as soon as a battle is chosen, and a launcher's lamp turns
// red in the step its torpedo leaves, as the engine's charges say.
TEST_F(BattleOnScreenTest, LampsShowFromTheChoiceAndFollowTheLaunchers) {
    frmVCR& w = OpenOn({test::ShipBattleRecord(25, VcrSideBuilder("Boat").picture(20).torpedoes(8, 3, 1).shield(100),
                                               VcrSideBuilder("Barge").picture(40).mass(2000).crew(3000))});
    w.lstVCR->SetListIndex(0);
    const auto lampsShown = [&](const char* when) {
        const QImage area = test::BattleAreaOnScreen(w);
        EXPECT_EQ(test::UnshownPoints(w), 0) << when;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(LampOnScreen(area, i), LampColour(Engine(w).side(Side::Left).LauncherCharge[i]))
                << when << ", launcher " << i << ", step " << Engine(w).StepCount;
    };
    lampsShown("chosen");
    Type(w, QStringLiteral("p"));
    while (Engine(w).record.Left.Ammo > 0) ASSERT_TRUE(Tick(w));
    ASSERT_EQ(std::count(Engine(w).side(Side::Left).LauncherCharge.begin() + 1,
                         Engine(w).side(Side::Left).LauncherCharge.begin() + 4, 1),
              1)
        << "one launcher has just fired";
    lampsShown("fired");
    ASSERT_TRUE(Tick(w));
    lampsShown("a step later");
}

// After Stop, the next battle chosen shows on a clean area: its stars and
// pictures only, nothing of the battle before (its charge bars).
TEST_F(BattleOnScreenTest, AnotherBattleShowsOnACleanArea) {
    const std::vector<VcrRecord> turn = test::TurnBattles();
    frmVCR& w = OpenOn({turn[0], turn[4]});
    Type(w, QStringLiteral("c"));
    w.lstVCR->SetListIndex(0);
    Type(w, QStringLiteral("p"));
    do ASSERT_TRUE(Tick(w));
    while (Engine(w).StepCycle != 5);
    ASSERT_EQ(test::BattleAreaOnScreen(w).pixel(101, 222), ConsolePixel(kGreen)) << "the first battle's bars show";
    Type(w, QStringLiteral("t"));
    w.lstVCR->SetListIndex(1);
    const QImage area = test::BattleAreaOnScreen(w);
    int leftovers = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb pixel = area.pixel(x, y);
            if (pixel == qRgb(0, 0, 0) || pixel == ConsolePixel(kWhite)) continue;
            if (test::UnderABattlePicture(*w.picBattle, {x, y})) continue;
            if (++leftovers <= 3) ADD_FAILURE() << "left over at " << x << "," << y;
        }
    EXPECT_EQ(leftovers, 0);
    EXPECT_EQ(test::UnshownPoints(w), 0);
}

// A crewless ship is taken in the first step: the capture line shows while
// its sound plays and is gone from the screen when the step ends.
TEST_F(BattleOnScreenTest, TheCaptureLineIsGoneWhenTheBattleEnds) {
    frmVCR& w = OpenOn({test::ShipBattleRecord(3, VcrSideBuilder("Taker").picture(20).beams(1, 1),
                                               VcrSideBuilder("Derelict").picture(40).crew(0))});
    w.lstVCR->SetListIndex(0);
    Type(w, QStringLiteral("p"));
    ASSERT_TRUE(Tick(w));
    ASSERT_EQ(Engine(w).BattleRunning, 0);
    ASSERT_NE(Engine(w).message.find("captured"), std::string::npos) << Engine(w).message;
    const int from = Engine(w).side(Side::Left).DrawX - 20, to = Engine(w).side(Side::Right).DrawX - 20;
    const QImage area = test::BattleAreaOnScreen(w);
    int run = 0, longest = 0;
    for (int x = from; x <= to; ++x) {
        const bool white =
            area.pixel(x, 110) == ConsolePixel(kWhite) && !test::UnderABattlePicture(*w.picBattle, {x, 110});
        run = white ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 3) << "the capture line's row is white from " << from << " to " << to;
    EXPECT_EQ(test::UnshownPoints(w), 0);
}

}  // namespace
}  // namespace vk
