// The structures window's rules without a window: purchases that stop at the
// first unaffordable unit, supply sales, the undo snapshot that follows
// changes made by other windows, the build forecast with its own words, and
// the goal boxes' number check, clamp and rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "planets/structures.h"
#include "support/comma_locale.h"

namespace vk {
namespace {

// Fields not named here keep the record's defaults, and the tests below count on that: a planet
// made here starts with no structures, so three mines bought on it read as 3.
PlanetRecord Planet(std::int32_t clans, std::int32_t money, std::int32_t supplies) {
    PlanetRecord p;
    p.Colonists = clans;
    p.Megacredits = money;
    p.Supplies = supplies;
    return p;
}

TEST(StructurePurchase, StopsAtTheFirstUnaffordableUnit) {
    struct Case {
        const char* what;
        StructureKind kind;
        std::int32_t clans, money, supplies;
        std::int16_t count;
        int n;
        int bought;
        std::int32_t moneyLeft, suppliesLeft;
    };
    // A unit costs money and one supply: a mine 4 mc, a factory 3, a defence post 10. In the first
    // row 250 clans allow 207 mines, which is 200 plus the root of the 50 clans above 200, rounded
    // down. From 205 only two of the ten asked for fit, so 100 − 8 = 92 mc and 50 − 2 = 48
    // supplies remain. A count already above the maximum, as with 50 mines on 10 clans, is left
    // alone and not cut back.
    const Case cases[] = {
        {"maximum 207", StructureKind::Mines, 250, 100, 50, 205, 10, 2, 92, 48},
        {"9 mc: no defence", StructureKind::DefensePosts, 250, 9, 1000, 0, 10, 0, 9, 1000},
        {"9 mc: 3 factories", StructureKind::Factories, 250, 9, 1000, 0, 5, 3, 0, 997},
        {"9 mc: 2 mines", StructureKind::Mines, 250, 9, 1000, 0, 5, 2, 1, 998},
        {"no supplies", StructureKind::Mines, 250, 1000, 0, 0, 10, 0, 1000, 0},
        {"no supplies", StructureKind::Factories, 250, 1000, 0, 0, 10, 0, 1000, 0},
        {"no supplies", StructureKind::DefensePosts, 250, 1000, 0, 0, 10, 0, 1000, 0},
        {"supplies run out", StructureKind::Factories, 250, 1000, 4, 0, 10, 4, 988, 0},
        {"all ten", StructureKind::DefensePosts, 250, 1000, 100, 0, 10, 10, 900, 90},
        {"above the maximum already", StructureKind::Mines, 10, 1000, 100, 50, 1, 0, 1000, 100},
        {"nothing asked", StructureKind::Mines, 250, 1000, 100, 0, 0, 0, 1000, 100},
    };
    for (const Case& c : cases) {
        PlanetRecord p = Planet(c.clans, c.money, c.supplies);
        // StructureCount gives a reference to the field for that kind, so the same call sets the
        // starting count here and reads the result below.
        StructureCount(p, c.kind) = c.count;
        EXPECT_EQ(BuyStructures(p, c.kind, c.n), c.bought) << c.what;
        EXPECT_EQ(StructureCount(p, c.kind), c.count + c.bought) << c.what;
        EXPECT_EQ(p.Megacredits, c.moneyLeft) << c.what;
        EXPECT_EQ(p.Supplies, c.suppliesLeft) << c.what;
    }
}

TEST(SupplySale, SellsOnlyWhatIsOnHand) {
    PlanetRecord p = Planet(100, 5, 99);
    // A sale is all or nothing: 100 asked with 99 on hand sells none, rather than the 99. One
    // supply brings 1 mc.
    EXPECT_FALSE(SellSupplies(p, 100));
    EXPECT_EQ(p.Megacredits, 5);
    EXPECT_EQ(p.Supplies, 99);
    EXPECT_TRUE(SellSupplies(p, 10));
    EXPECT_EQ(p.Megacredits, 15);
    EXPECT_EQ(p.Supplies, 89);
    EXPECT_TRUE(SellSupplies(p, 89));
    EXPECT_EQ(p.Supplies, 0);
    EXPECT_FALSE(SellSupplies(p, 1));
    EXPECT_FALSE(SellSupplies(p, -5));  // never buys supplies
    // The money already stands at the top of the 32-bit range, so even one more mc would overflow.
    // The refusal must also leave the supplies untouched, or they would be lost without payment.
    PlanetRecord rich = Planet(1, 2147483647, 10);
    EXPECT_FALSE(SellSupplies(rich, 1));  // no money past 32 bits
    EXPECT_EQ(rich.Supplies, 10);
}

TEST(StructuresUndo, PutsBackAllSevenValuesOfTheLastRefresh) {
    PlanetRecord p = Planet(250, 500, 100);
    p.ColonistTax = 10;
    p.NativeTax = 20;
    std::int32_t sold = 7;
    StructuresUndo undo;
    undo.Take(12, p, sold);
    const PlanetRecord before = p;
    // Follow answers false while planet and figures are those last seen, so the snapshot from Take
    // stays the one that Undo goes back to.
    ASSERT_FALSE(undo.Follow(12, p, sold));
    BuyStructures(p, StructureKind::Mines, 5);
    BuyStructures(p, StructureKind::Factories, 5);
    BuyStructures(p, StructureKind::DefensePosts, 5);
    SellSupplies(p, 10);
    p.ColonistTax = 40;
    p.NativeTax = 1;
    // Note marks the present figures as the window's own work. Without it Restore would take them
    // for a change made elsewhere and put nothing back. The purchases cost 85 mc and 15 supplies
    // and the sale moved ten more, so Restore has to lead from 425 mc and 75 supplies back to 500
    // and 100.
    undo.Note(p, sold);
    undo.Restore(12, p, sold);
    EXPECT_EQ(p, before);
    EXPECT_EQ(sold, 7);
}

TEST(StructuresUndo, AChangeMadeElsewhereIsNeverUndone) {
    PlanetRecord p = Planet(250, 100, 50);
    std::int32_t sold = 0;
    StructuresUndo undo;
    undo.Take(12, p, sold);
    BuyStructures(p, StructureKind::Mines, 1);  // the window: 96 mc, 49 supplies
    undo.Note(p, sold);

    // The planet screen sells ten supplies and remembers the sale.
    SellSupplies(p, 10);
    sold += 10;
    // The window's Undo now reaches nothing: it must not turn the sale's
    // money back into supplies while the planet screen can still undo the sale.
    undo.Restore(12, p, sold);
    EXPECT_EQ(p.Megacredits, 106);
    EXPECT_EQ(p.Supplies, 39);
    // The mine bought in the window stays as well: once a foreign change is found, the old
    // snapshot is given up as a whole, not just its money and supplies.
    EXPECT_EQ(p.Mines, 1);
    EXPECT_EQ(sold, 10);

    // Money spent elsewhere after a purchase here is not given back either.
    BuyStructures(p, StructureKind::Factories, 2);  // the window: 100 mc, 37 supplies
    // This makes 100 mc the figure last seen. The order below lowers it to 50 without a Note, and
    // that mismatch is how Restore recognises a change from outside.
    undo.Note(p, sold);
    p.Megacredits -= 50;  // a starbase order
    undo.Restore(12, p, sold);
    EXPECT_EQ(p.Megacredits, 50);
    EXPECT_EQ(p.Factories, 2);
}

TEST(StructuresUndo, AnotherCurrentPlanetTakesAFreshSnapshot) {
    PlanetRecord first = Planet(250, 100, 50);
    std::int32_t sold = 0;
    StructuresUndo undo;
    undo.Take(12, first, sold);
    PlanetRecord second = Planet(250, 100, 50);  // the same figures on another planet
    BuyStructures(second, StructureKind::Mines, 3);
    // Follow answers true because the planet is another one, and the fresh snapshot already holds
    // the three mines and 100 − 12 = 88 mc. Restore therefore changes nothing. Had planet 12's
    // snapshot survived, it would have wiped out the mines and set 100 mc on the wrong planet.
    EXPECT_TRUE(undo.Follow(13, second, sold));
    EXPECT_EQ(undo.planetId(), 13);
    undo.Restore(13, second, sold);
    EXPECT_EQ(second.Mines, 3);
    EXPECT_EQ(second.Megacredits, 88);
}

TEST(StructuresUndo, TheSuppliesSoldComeBackWithTheSnapshot) {
    PlanetRecord p = Planet(250, 100, 50);
    std::int32_t sold = 3;
    // These two functions work without the check for foreign changes that StructuresUndo adds:
    // whatever happened in between is overwritten. The count of supplies sold has to return
    // together with the supplies. If it stayed at 13, the planet screen could take back ten
    // supplies that are already on the planet again.
    const StructuresSnapshot s = TakeStructuresSnapshot(p, sold);
    sold = 13;
    p.Supplies = 40;
    p.Megacredits = 110;
    RestoreStructuresSnapshot(s, p, sold);
    EXPECT_EQ(sold, 3);
    EXPECT_EQ(p.Supplies, 50);
    EXPECT_EQ(p.Megacredits, 100);
}

TEST(BuildForecast, IncomesBandsAndWords) {
    PlanetRecord p;
    p.Owner = 2;
    p.Colonists = 1000;
    p.ColonistHappiness = 70;
    p.Temperature = 50;
    p.NativeHappiness = 80;
    // 1000 clans taxed at 10 percent pay 1000 × 10 / 1000 = 10 mc. The next call passes 1 as the
    // last argument and gets double, although the record's Owner is still 2: the rate follows the
    // argument.
    BuildForecastView v = DescribeBuildForecast(p, 10, 0, 2);
    EXPECT_EQ(v.lblCEst.caption, " 10 mc");
    EXPECT_EQ(DescribeBuildForecast(p, 10, 0, 1).lblCEst.caption, " 20 mc");
    EXPECT_EQ(v.lblCHappy.caption, "H. Pts.:  70");
    EXPECT_EQ(v.lblNHappy.caption, "H. Pts.:  80");
    // Too unhappy to pay: at 29 points the tax that brought 10 mc at 70 points brings nothing.
    p.ColonistHappiness = 29;
    EXPECT_EQ(DescribeBuildForecast(p, 10, 0, 2).lblCEst.caption, " 0 mc");

    // No natives: the native part hidden, the colonist part shown.
    EXPECT_EQ(v.lblNTR.visible, false);
    EXPECT_EQ(v.lblNLove.visible, false);
    EXPECT_EQ(v.lblNEst.visible, false);
    EXPECT_EQ(v.lblNHappy.visible, false);
    EXPECT_EQ(v.Label12.visible, false);
    EXPECT_EQ(v.vsbNTR.visible, false);
    EXPECT_TRUE(v.lblCLove.caption.has_value());

    // Each band's words and colour, on both labels.
    struct Band {
        std::int16_t tax;
        const char* words;
        int colour;
    };
    PlanetRecord calm;
    calm.Colonists = 10000;  // score 1000 − 100 − 80 × tax
    calm.Temperature = 50;
    // By the formula above the taxes give scores of 820, 420, 20, −140 and −700, one for each
    // band. The last two share colour 12, so there only the words tell anger from hate.
    const Band bands[] = {{1, "Love you!", 10},  {6, "Like your leadership", 11}, {11, "Are undecided about you", 14},
                          {13, "Are angry at you!", 12}, {20, "Hate you!", 12}};
    for (const Band& b : bands) {
        const BuildForecastView f = DescribeBuildForecast(calm, b.tax, 0, 2);
        EXPECT_EQ(f.lblCLove.caption, b.words) << b.tax;
        EXPECT_EQ(f.lblCLove.foreColour, ChartColor::Console(b.colour)) << b.tax;
        EXPECT_EQ(f.lblCTR.foreColour, ChartColor::Console(b.colour)) << b.tax;
    }
}

TEST(BuildForecast, NativeIncomeCappedDoubledAndDoubledAgain) {
    PlanetRecord p;
    p.Owner = 1;
    p.Natives = 5000;
    p.NativeGovernment = 5;
    p.Colonists = 50;
    p.NativeRace = 6;
    p.NativeHappiness = 80;
    p.ColonistHappiness = 80;
    // The natives' tax would be 5000 × 20 / 1000 = 100 mc, but 50 clans can collect no more than
    // 50. Race 1 doubles that and native race 6 doubles it again, which makes 200. The cap has to
    // come before the doublings; applied last it would leave 50.
    const BuildForecastView v = DescribeBuildForecast(p, 0, 20, 1);
    EXPECT_EQ(v.lblNEst.caption, " 200 mc");
    for (const ControlState* s : {&v.lblNEst, &v.lblNLove, &v.lblNHappy, &v.Label12, &v.lblNTR, &v.vsbNTR})
        EXPECT_EQ(s->visible, true);
    EXPECT_EQ(v.vsbNTR.enabled, true);
    EXPECT_TRUE(v.lblNLove.caption.has_value());
    EXPECT_EQ(v.lblNLove.foreColour, v.lblNTR.foreColour);
}

TEST(BuildForecast, MoreStructuresChangeTheForecastAtOnce) {
    PlanetRecord p = Planet(10000, 0, 0);
    p.Temperature = 50;
    // The lambda holds p by reference and describes it anew on every call, so counts written
    // straight into the record show up without a purchase.
    const auto words = [&] { return DescribeBuildForecast(p, 11, 0, 2).lblCLove.caption; };
    EXPECT_EQ(words(), "Are undecided about you");  // score 1000 − 100 − 880 = 20
    // Three structures cost one point: 60 of them take 20 and 360 take 120. Score 0 still counts
    // as undecided.
    p.Mines = 30;
    p.Factories = 30;  // − 20: score 0
    EXPECT_EQ(words(), "Are undecided about you");
    p.Mines = 330;  // − 120: score −100
    EXPECT_EQ(words(), "Are angry at you!");
}

// While typing, a goal box keeps a number half typed or being edited as
// it is; a letter makes the text "0".
TEST(GoalBoxes, TypingKeepsANumberInTheMaking) {
    struct Case {
        const char* typed;
        bool number;  // reads as a number
        const char* kept;
    };
    // The two answers are independent: "5-" and "1 2" are no numbers, yet they stay because they
    // hold nothing but characters a number may contain, the exponent's e included. "inf", "nan"
    // and "0x10" become "0" although the C library's strtod would accept them, and so does a
    // decimal comma.
    const Case cases[] = {
        {"12", true, "12"},     {" 12 ", true, " 12 "}, {"1e3", true, "1e3"},   {"12.5", true, "12.5"},
        {".5", true, ".5"},     {"-3", true, "-3"},     {"+4", true, "+4"},     {"7.", true, "7."},
        {"1e999", true, "1e999"}, {"", false, ""},      {" ", false, " "},      {"-", false, "-"},
        {"+", false, "+"},      {"1e", false, "1e"},    {"1e-", false, "1e-"},  {".", false, "."},
        {"5-", false, "5-"},    {"--1", false, "--1"},  {"1 2", false, "1 2"},  {"E", false, "E"},
        {"m", false, "0"},      {"12m", false, "0"},    {"inf", false, "0"},    {"nan", false, "0"},
        {"0x10", false, "0"},   {"1,5", false, "0"},    {"-x", false, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadsAsNumber(c.typed), c.number) << '"' << c.typed << '"';
        EXPECT_EQ(TypedGoalText(c.typed), c.kept) << '"' << c.typed << '"';
    }
}

// The goal set from a box's text: a number rounded half to even and held
// within 0..900, whatever its size; anything else 0.
TEST(GoalBoxes, TheCommitClampsAndRoundsHalvesToEven) {
    struct Case {
        // A std::string, since some rows are put together at run time with 400 zeros.
        std::string typed;
        std::int16_t goal;
    };
    // The clamp must come before the narrowing to 16 bits: cut down first, 65540 would turn into 4
    // and 32768 into a negative number. Halves go to the even neighbour, so 12.5 gives 12 but 13.5
    // gives 14. Neither the length of the text nor an exponent too big for any integer may decide
    // the result: 400 zeros before "12" still read as 12.
    const Case cases[] = {
        {"1e3", 900},        {"901", 900},       {"900", 900},          {"899.5", 900},       {"12.5", 12},
        {"13.5", 14},        {"0.5", 0},         {"1.5", 2},            {"-1", 0},            {"-0.4", 0},
        {"-4", 0},           {"-900", 0},        {"abc", 0},            {"", 0},              {"  ", 0},
        {"1e999", 900},      {"1e+999", 900},    {"-1e999", 0},         {"1e-999", 0},        {"250", 250},
        {"  7 ", 7},         {" 17 ", 17},       {"+4", 4},             {".5", 0},            {"7.", 7},
        {"4-", 0},           {"5-", 0},          {"-", 0},              {"+", 0},             {"1e", 0},
        {"1e-", 0},          {".", 0},           {"03", 3},             {"32768", 900},       {"65540", 900},
        {"99999999999999999999", 900},           {"1" + std::string(400, '0'), 900},
        {"-1" + std::string(400, '0'), 0},       {"0." + std::string(400, '0') + "1", 0},
        {std::string(400, '0') + "12", 12},      {"0.0001e4", 1},      {"1e99999999999999999999", 900},
        {"1e-99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GoalFromText(c.typed), c.goal) << '"' << c.typed << '"';
}

TEST(GoalBoxes, GoalsReadAlikeUnderADecimalCommaLocale) {
    // The C library's number functions follow the locale and would stop at the point in "12.5"
    // where a comma is expected. The tuple joins the three readings into one value that can be
    // compared.
    test::ExpectReadAlikeUnderCommaLocale([](const std::string& text) {
        return std::tuple{ReadsAsNumber(text), TypedGoalText(text), GoalFromText(text)};
    });
}

TEST(StructuresTexts, MoneySuppliesAndId) {
    // Spacing is part of these texts: a blank before the amounts, two between "ID" and the number,
    // and a comma between thousands.
    EXPECT_EQ(StructuresMoneyText(12345), " 12,345 mc");
    EXPECT_EQ(StructuresSuppliesText(950), " 950 kt");
    EXPECT_EQ(StructuresIdText(7), "ID  7");
}

}  // namespace
}  // namespace vk
