// Mining yields with their formula texts, the built-in race names behind the
// mining-rate keys, configured rates read from config2.txt, and the resource
// panel's formation and density texts.
#include <gtest/gtest.h>

#include "planets/planet_resources.h"
#include "store/config.h"
#include "store/session.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// The yield is mines, up to the maximum, times density, rate and native factor, divided by 10000,
// and never more than the ground holds.
TEST(MiningYield, TheWorkedNumbersAndFormulas) {
    struct Case {
        double maxMines, density, mines, ground, rate, nativeRace;
        double yield;
        const char* formula;
    };
    // In the fifth row 300 mines are cut to 207: 207 * 50 * 100 / 10000 = 103.5, shown as 104. In
    // the last row the yield stays at 149417.52 while its text stops at 32767, so the 16-bit limit
    // belongs to the text and not to the number.
    const Case cases[] = {
        {228, 50, 100, 10000, 100, 0, 50, "( 100* 50* 100* 1)/10000= 50"},
        {228, 50, 100, 10000, 200, 0, 100, "( 100* 50* 200* 1)/10000= 100"},      // race 2 without config
        {228, 50, 100, 10000, 100, 3, 100, "( 100* 50* 100* 2)/10000= 100"},      // native race 3 doubles
        {228, 50, 100, 10000, 100, -1, 0, "( 100* 50* 100* 0)/10000= 0"},
        {207, 50, 300, 10000, 100, 0, 103.5, "( 207* 50* 100* 1)/10000= 104"},   // mines above the maximum
        {228, 50, 100, 30, 100, 0, 30, "( 100* 50* 100* 1)/10000= 50 -->  30"},  // the ground runs out
        {228, 25, 100, 10000, 100, 0, 25, "( 100* 25* 100* 1)/10000= 25"},
        {228, 5, 50, 10000, 100, 0, 2.5, "( 50* 5* 100* 1)/10000= 2"},           // halves to even
        {228, 7, 50, 10000, 100, 0, 3.5, "( 50* 7* 100* 1)/10000= 4"},
        {228, 100, 228, 1e9, 32767, 3, 149417.52, "( 228* 100* 32767* 2)/10000= 32767"},
    };
    for (const Case& c : cases) {
        const MiningYieldResult r = MiningYield(c.maxMines, c.density, c.mines, c.ground, c.rate, c.nativeRace);
        EXPECT_NEAR(r.yield, c.yield, 0.05) << c.formula;
        if (c.formula) {
            EXPECT_EQ(r.formula, c.formula);
        }
    }
    // Ties go to the even neighbour, so 2.5 and 3.5 become 2 and 4. The leading blank is part of
    // the text.
    EXPECT_EQ(YieldText(2.5), " 2");
    EXPECT_EQ(YieldText(3.5), " 4");
    EXPECT_EQ(YieldText(1234.6), " 1,235");
    EXPECT_EQ(YieldText(30.71), " 31");
    EXPECT_EQ(YieldText(1e9), " 32,767");  // beyond 16 bits: held at the largest
}

TEST(MiningRate, BuiltInNamesKeysAndDefaults) {
    // The index is the race number; race 0 has the empty name, like numbers outside the table.
    const char* names[] = {"",           "The Feds",          "The Lizards",     "The Bird Men",
                           "The Fascists", "The Privateers",  "The Cyborg",      "The Crystal People",
                           "The Evil Empire", "The Robots",   "The Rebels",      "The Colonies"};
    for (std::int16_t race = 0; race <= 11; ++race) EXPECT_EQ(RaceFullNameDefault(race), names[race]);
    EXPECT_EQ(RaceFullNameDefault(12), "");
    EXPECT_EQ(RaceFullNameDefault(-1), "");
    EXPECT_EQ(MiningRateKey(2), "MMR.The Lizards");
    // Without a name the key is just the prefix, which still makes a valid call.
    EXPECT_EQ(MiningRateKey(0), "MMR.");
    // Defaults are text, like values from the file; MiningRate turns them into numbers.
    EXPECT_EQ(MiningRateDefault(1), "70");
    EXPECT_EQ(MiningRateDefault(2), "200");
    EXPECT_EQ(MiningRateDefault(7), "100");
}

// Session and configuration are shared by the whole program, so each test starts with an empty
// configuration and puts the session back afterwards.
class ConfiguredRates : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CurrentSession();
        // Clears what an earlier test may have loaded; otherwise its rates could answer instead of
        // this test's file.
        CurrentConfig() = ConfigState{};
    }
    void TearDown() override {
        CurrentConfig() = ConfigState{};
        CurrentSession() = saved;
    }
    // Call this before the first rate is asked for, so that the file is in place when the
    // configuration is read.
    void UseConfig(const std::string& text) {
        test::WriteFile(dir / "config2.txt", text);
        CurrentSession().gameFolder = dir.path();
    }
    // A member, so the folder lasts as long as the test that points gameFolder at it.
    test::TempDir dir;
    Session saved;
};

TEST_F(ConfiguredRates, WithoutTheFileTheDefaults) {
    // The folder exists but holds no config2.txt.
    CurrentSession().gameFolder = dir.path();
    EXPECT_EQ(MiningRate(1), 70);
    EXPECT_EQ(MiningRate(2), 200);
    EXPECT_EQ(MiningRate(9), 100);
    EXPECT_EQ(MutationRate(), 5);
    EXPECT_EQ(CurrentConfig().Config2Present, 0);
}

TEST_F(ConfiguredRates, KeysOfTheBuiltInNames) {
    // The lines cover a plain value, blanks around and inside a number, a fraction, a value beyond
    // 16 bits and a word instead of a number.
    UseConfig("MMR.The Lizards=150\r\nMMR.The Feds = 3 0\r\nRR1.Isotope Trans-uranium Mutation rate=7.5\r\n"
              "MMR.The Robots=99999\r\nMMR.The Rebels=fast\r\n");
    EXPECT_EQ(MiningRate(2), 150);
    EXPECT_EQ(MiningRate(1), 30);      // blanks inside are skipped
    EXPECT_EQ(MiningRate(9), 32767);   // saturated before the conversion
    // A key that is present but unreadable gives 0, not the default of 100 that a missing key
    // gives.
    EXPECT_EQ(MiningRate(10), 0);      // no number
    EXPECT_EQ(MiningRate(6), 100);     // not configured
    EXPECT_EQ(MutationRate(), 8);      // 7.5 to the even 8
    EXPECT_NE(CurrentConfig().Config2Present, 0);
}

TEST(ResourceTexts, FormationAndDensity) {
    // Density times rate divided by 100: 45 * 5 / 100 = 2.25. Fractions below 1 are written
    // without the zero before the point.
    EXPECT_EQ(FormationText(45, 5), " 2.25");
    EXPECT_EQ(FormationText(100, 5), " 5");
    EXPECT_EQ(FormationText(10, 5), " .5");
    EXPECT_EQ(FormationText(1, 5), " .05");
    EXPECT_EQ(FormationText(0, 5), " 0");
    EXPECT_EQ(FormationText(45, 0), " 0");
    EXPECT_EQ(FormationText(32767, 32767), " 10736762.89");  // the product is wider than 16 bits
    EXPECT_EQ(FormationToolTip(45, 5), " 45* .05");
    EXPECT_EQ(FormationToolTip(45, 100), " 45* 1");
    EXPECT_EQ(DensityText(45), " 45%");
    // The minus sign takes the place of the leading blank.
    EXPECT_EQ(DensityText(-3), "-3%");
    EXPECT_EQ(ResourceFrameCaption(true).caption, "Resources");
    EXPECT_FALSE(ResourceFrameCaption(true).defaults);
    EXPECT_EQ(ResourceFrameCaption(false).caption, "Resources - Calculated using default config settings");
    EXPECT_TRUE(ResourceFrameCaption(false).defaults);
}

}  // namespace
}  // namespace vk
