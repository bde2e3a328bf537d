// What the planet screen shows, worked out without a window: the panels'
// captions, tool tips and colours, the forecast with the tax labels, the
// whole refresh, the ships at the planet and the scan-map point.
#include <gtest/gtest.h>

#include <optional>

#include "planets/planet_screen.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

constexpr std::int16_t kScreenPlayer = 3;
constexpr ChartColor Console(int i) { return ChartColor::Console(i); }

// The values make the colonist forecast easy to follow: √10000 = 100 and 80 * 10 = 800 leave 100
// of 1000 points, a change of 1. Temperature 50 costs nothing, and the income is 10000 * 10 / 1000
// = 100. Tests change single fields from there.
PlanetRecord SettledScreenPlanet() {
    PlanetRecord p;
    p.Owner = kScreenPlayer;
    p.Id = 17;
    p.FriendlyCode = "xyz";
    p.Colonists = 10000;
    p.ColonistTax = 10;
    p.ColonistHappiness = 85;
    p.Temperature = 50;
    return p;
}

// Adds a small native population whose tax of 5 % still leaves a positive forecast. With 10000
// colonist clans the cap on native income is out of reach.
PlanetRecord WithNatives() {
    PlanetRecord p = SettledScreenPlanet();
    p.Natives = 123;
    p.NativeRace = 4;
    p.NativeGovernment = 5;
    p.NativeTax = 5;
    p.NativeHappiness = 60;
    return p;
}

TEST(PlanetPanels, StructuresAgainstTheirMaxima) {
    struct Case {
        std::int32_t clans;
        std::int16_t mines;
        const char* caption;
        ChartColor colour;
    };
    // 250 clans allow 200 + √50 = 207 mines. Above the maximum the label is red, exactly at it
    // green and below it yellow; 0 of 0 counts as reached and so is green.
    const Case cases[] = {
        {250, 210, " 210/ 207", Console(12)},
        {250, 207, " 207/ 207", kScreenGreen},
        {250, 0, " 0/ 207", kScreenYellow},
        {0, 0, " 0/ 0", kScreenGreen},
    };
    for (const Case& c : cases) {
        PlanetRecord p;
        p.Colonists = c.clans;
        p.Mines = c.mines;
        // A new view for each case, because the fields of a view stay unset until something writes
        // them, and a value left from the case before would hide a missing one.
        PlanetScreenView view;
        DescribeStructures(p, view);
        EXPECT_EQ(view.lblMines.caption, c.caption);
        EXPECT_EQ(view.lblMines.toolTip, c.caption);
        EXPECT_EQ(view.lblMines.foreColour, c.colour) << c.caption;
    }
    PlanetRecord p;
    // The same 250 clans allow 100 + √150 = 112 factories and 50 + √200 = 64 defence posts, so one
    // of these is above and the other below its maximum.
    p.Colonists = 250;
    p.Factories = 113;
    p.DefensePosts = 10;
    PlanetScreenView view;
    DescribeStructures(p, view);
    EXPECT_EQ(view.lblFactories.caption, " 113/ 112");
    EXPECT_EQ(view.lblFactories.foreColour, Console(12));
    EXPECT_EQ(view.lblDefense.caption, " 10/ 64");
    EXPECT_EQ(view.lblDefense.foreColour, kScreenYellow);
}

// The values 999 and 1000 stand on both sides of the point where the thousands separator begins.
// Money alone carries a unit.
TEST(PlanetPanels, MineralsMoneyAndSupplies) {
    PlanetRecord p;
    p.Neutronium = 1234567;
    p.Tritanium = 999;
    p.Duranium = 1000;
    p.Molybdenum = 0;
    p.Supplies = 12345;
    p.Megacredits = 950;
    PlanetScreenView view;
    DescribeMinerals(p, view);
    // Writes into the same view as the minerals, as the two fill different labels.
    DescribeCash(p, view);
    EXPECT_EQ(view.lblEleN.caption, " 1,234,567");
    EXPECT_EQ(view.lblEleT.caption, " 999");
    EXPECT_EQ(view.lblEleD.caption, " 1,000");
    EXPECT_EQ(view.lblEleM.caption, " 0");
    EXPECT_EQ(view.lblEleS.caption, " 12,345");
    EXPECT_EQ(view.lblMoney.caption, " 950 MC");
}

TEST(PlanetPanels, PopulationWithoutNativesReadsNotAvailable) {
    PlanetRecord p = SettledScreenPlanet();
    PlanetScreenView view;
    DescribePopulation(p, kScreenPlayer, false, view);
    for (const ControlState* label : {&view.lblNRace, &view.lblNGov, &view.lblNPop, &view.lblNTaxRate,
                                      &view.lblNHappy, &view.lblTaxAmountNat})
        EXPECT_EQ(label->caption, "N.A.");
    // The forecast writes the native points, then finds no native race.
    EXPECT_EQ(view.lblHappyPointsNat.caption, "N.A.");
    // With no natives there is no native tax to save, so the button is expressly disabled, not
    // just left unset.
    EXPECT_EQ(view.buttonSaveNativeTaxRate.enabled, false);
    // The record counts clans of 100 people: 10000 clans are shown as 1,000,000.
    EXPECT_EQ(view.lblPop.caption, " 1,000,000");
    EXPECT_EQ(view.lblTaxRate.caption, " 10 %");
    // The forecast's word replaces the happiness word: 1000 - 100 - 800 = 100.
    EXPECT_EQ(view.lblHappy.caption, "Like you");
    EXPECT_EQ(view.lblHappy.foreColour, Console(11));
    EXPECT_EQ(view.lblTaxRate.foreColour, Console(11));
    // 10000 clans at 10 % pay 10000 * 10 / 1000 = 100.
    EXPECT_EQ(view.lblTaxAmountCol.caption, " 100 mc");
    EXPECT_EQ(view.lblHappyPointsCol.caption, " 85");
    // This colour follows the present 85 points, while the happiness word and the tax rate take
    // the colour of the forecast; the two can differ.
    EXPECT_EQ(view.lblHappyPointsCol.foreColour, kScreenGreen);
}

TEST(PlanetPanels, PopulationWithNatives) {
    PlanetRecord p = WithNatives();
    PlanetScreenView view;
    DescribePopulation(p, kScreenPlayer, false, view);
    EXPECT_EQ(view.buttonSaveNativeTaxRate.enabled, true);
    EXPECT_EQ(view.lblNRace.caption, "Avian");
    EXPECT_EQ(view.lblNGov.caption, "Feudal");
    EXPECT_EQ(view.lblNPop.caption, " 12,300");
    EXPECT_EQ(view.lblNTaxRate.caption, " 5 %");
    // Natives: 1000 - √123 - 425 - 0 - 250 = 313.9: change 3.
    EXPECT_EQ(view.lblNHappy.caption, "Like you");
    EXPECT_EQ(view.lblNHappy.foreColour, Console(11));
    EXPECT_EQ(view.lblNTaxRate.foreColour, Console(11));
    // ⌊123 × 5 × 5 ÷ 5000⌋ = 0.
    EXPECT_EQ(view.lblTaxAmountNat.caption, " 0 mc");
    // An income of 0 is still shown; it is not the same as having no natives.
    EXPECT_EQ(view.lblTaxAmountNat.visible, true);
    EXPECT_EQ(view.lblHappyPointsNat.caption, " 60");
    // 60 points lie below 80, so they are yellow although the forecast beside them is favourable.
    EXPECT_EQ(view.lblHappyPointsNat.foreColour, kScreenYellow);
}

TEST(PlanetForecast, WordsColoursAndIncomes) {
    struct Case {
        std::int16_t mines;
        std::int16_t tax;
        const char* word;
        int colour;
    };
    // The scores are 100, 0, -140, -700 and 500, giving changes of 1, 0, -1, -7 and 5: one row for
    // each of the five bands. In the second row the 300 mines cost 300 / 3 = 100 points, which
    // uses up what was left.
    const Case cases[] = {
        {0, 10, "Like you", 11}, {300, 10, "undecided", 14}, {0, 13, "Angry!", 12}, {0, 20, "Hate you!", 12},
        {0, 5, "Love you!", 10},
    };
    for (const Case& c : cases) {
        PlanetRecord p = SettledScreenPlanet();
        p.Mines = c.mines;
        p.ColonistTax = c.tax;
        PlanetScreenView view;
        // The flag tells that the screen is open; with it the forecast also writes the tax rate
        // label.
        DescribeForecast(p, kScreenPlayer, true, view);
        EXPECT_EQ(view.lblHappy.caption, c.word);
        EXPECT_EQ(view.lblHappy.foreColour, Console(c.colour)) << c.word;
        EXPECT_EQ(view.lblTaxRate.foreColour, Console(c.colour)) << c.word;
        EXPECT_EQ(view.lblTaxRate.caption, TaxRateText(c.tax));
    }
    PlanetRecord p = SettledScreenPlanet();
    // An unset caption means that the control is left as it is, which differs from writing an
    // empty text. The checks below rely on that.
    PlanetScreenView closed;
    DescribeForecast(p, kScreenPlayer, false, closed);
    EXPECT_FALSE(closed.lblTaxRate.caption) << "the tax label is written only while the screen is open";
    EXPECT_FALSE(closed.lblNHappy.caption) << "no natives: the native part is skipped";
    EXPECT_FALSE(closed.lblTaxAmountNat.caption);

    // Below 30 points colonists pay nothing; 29 is the highest value for which that holds.
    p.ColonistHappiness = 29;
    PlanetScreenView unhappy;
    DescribeForecast(p, kScreenPlayer, true, unhappy);
    EXPECT_EQ(unhappy.lblTaxAmountCol.caption, " 0 mc");
    p.ColonistHappiness = 70;
    PlanetScreenView feds;
    // Race 1 collects double, 2 * 100. The planet's owner is still 3, so the player passed in
    // decides and not the owner in the record.
    DescribeForecast(p, 1, true, feds);
    EXPECT_EQ(feds.lblTaxAmountCol.caption, " 200 mc");
}

// Colonists and natives follow the same colour rule, so one value is put in both fields.
TEST(PlanetForecast, HappinessPointColours) {
    struct Case {
        std::int16_t happiness;
        std::optional<ChartColor> colour;
    };
    // Green runs from 80 to 100 and yellow from 0 to 79. Outside 0 to 100 no colour is written at
    // all, so the label keeps the one it had.
    const Case cases[] = {
        {100, kScreenGreen}, {80, kScreenGreen}, {79, kScreenYellow}, {60, kScreenYellow}, {31, kScreenYellow},
        {30, kScreenYellow}, {0, kScreenYellow},  {-1, std::nullopt},  {101, std::nullopt},
    };
    for (const Case& c : cases) {
        PlanetRecord p = WithNatives();
        p.ColonistHappiness = c.happiness;
        p.NativeHappiness = c.happiness;
        PlanetScreenView view;
        ColourHappinessPoints(p, view);
        EXPECT_EQ(view.lblHappyPointsCol.foreColour, c.colour) << c.happiness;
        EXPECT_EQ(view.lblHappyPointsNat.foreColour, c.colour) << c.happiness;
    }
}

TEST(PlanetForecast, WordsAndPointsToggle) {
    PlanetRecord p = WithNatives();
    PlanetScreenView view;
    DescribeHappiness(p, true, view);
    EXPECT_EQ(view.lblHappy.caption, " 85 Points");
    EXPECT_EQ(view.lblNHappy.caption, " 60 Points");
    // The same view is used again on purpose: going back to words must overwrite the points
    // written before.
    DescribeHappiness(p, false, view);
    EXPECT_EQ(view.lblHappy.caption, HappinessText(85));
    EXPECT_EQ(view.lblNHappy.caption, HappinessText(60));
    PlanetScreenView none;
    DescribeHappiness(SettledScreenPlanet(), true, none);
    // Without natives this function leaves the label unset and does not write N.A.; the population
    // panel does that.
    EXPECT_FALSE(none.lblNHappy.caption);
}

TEST(PlanetForecast, TaxLabelsShowTheOneIncomeRule) {
    // 230 clans at 100 %: 23 MC exactly (the floating-point wording gives 22),
    // and a refresh's later tax panel writes the same text as the forecast.
    PlanetRecord p = SettledScreenPlanet();
    p.Colonists = 230;
    p.ColonistTax = 100;
    p.Natives = 230;
    p.NativeTax = 100;
    // With government 5 the natives pay 230 * 100 * 5 / 5000 = 23, the same as the colonists' 230
    // * 100 / 1000, so both labels meet the rounding case.
    p.NativeGovernment = 5;
    p.NativeRace = 1;
    p.NativeHappiness = 50;
    PlanetScreenView forecast;
    DescribeForecast(p, kScreenPlayer, true, forecast);
    PlanetScreenView taxes;
    DescribeTaxes(p, kScreenPlayer, taxes);
    EXPECT_EQ(forecast.lblTaxAmountCol.caption, " 23 mc");
    // Compared with the forecast's caption and not just with a fixed text, so the two functions
    // cannot drift apart unnoticed.
    EXPECT_EQ(taxes.lblTaxAmountCol.caption, forecast.lblTaxAmountCol.caption);
    EXPECT_EQ(forecast.lblTaxAmountNat.caption, " 23 mc");
    EXPECT_EQ(taxes.lblTaxAmountNat.caption, forecast.lblTaxAmountNat.caption);
    p.Natives = 0;
    PlanetScreenView without;
    DescribeTaxes(p, kScreenPlayer, without);
    // Here the missing natives are written as N.A., whereas the forecast alone leaves these labels
    // unset.
    EXPECT_EQ(without.lblTaxAmountNat.caption, "N.A.");
    EXPECT_EQ(without.lblHappyPointsNat.caption, "N.A.");
}

TEST(PlanetResources, PanelTextsAndFormulas) {
    PlanetRecord p = SettledScreenPlanet();
    p.Owner = 2;
    p.Mines = 100;
    // With room for 228 mines all 100 of them count, so the maximum plays no part in the yields
    // below.
    p.Colonists = 1000;  // up to 228 mines
    p.GroundNeutronium = 10000;
    // Less than the 100 that the mines could bring up, so the ground sets the limit.
    p.GroundDuranium = 30;
    p.GroundTritanium = 1234;
    p.GroundMolybdenum = 0;
    p.DensityNeutronium = 50;
    p.DensityDuranium = 50;
    p.DensityTritanium = 45;
    p.DensityMolybdenum = 10;
    PlanetScreenView view;
    // The values are the formation rate, the mining rate and whether a configuration was found.
    // The mining rate comes from here, so the panel can be checked without a configuration file.
    DescribeResources(p, {5, 200, false}, view);
    EXPECT_EQ(view.frResources.caption, "Resources - Calculated using default config settings");
    EXPECT_EQ(view.frResources.foreColour, kScreenRed);
    const auto& n = view.resources[kGroundNeutronium];
    // Ground amounts are written without a thousands separator, unlike the minerals on the
    // surface.
    EXPECT_EQ(n.ground.caption, " 10000");
    EXPECT_EQ(n.density.caption, " 50%");
    // 50 * 5 / 100 = 2.5, while the tool tip shows the rate already divided by 100.
    EXPECT_EQ(n.formation.caption, " 2.5");
    EXPECT_EQ(n.formation.toolTip, " 50* .05");
    EXPECT_EQ(n.mining.caption, " 100");
    EXPECT_EQ(n.mining.toolTip, "( 100* 50* 200* 1)/10000= 100");
    const auto& d = view.resources[kGroundDuranium];
    EXPECT_EQ(d.mining.caption, " 30");
    EXPECT_EQ(d.mining.toolTip, "( 100* 50* 200* 1)/10000= 100 -->  30");
    EXPECT_EQ(view.resources[kGroundTritanium].formation.caption, " 2.25");
    // The formula gives 100 * 10 * 200 / 10000 = 20, but there is nothing in the ground.
    EXPECT_EQ(view.resources[kGroundMolybdenum].mining.caption, " 0");
    // Each yield replaces the formula text, so the order of the minerals matters: molybdenum has
    // to come last.
    EXPECT_EQ(view.formulaText, view.resources[kGroundMolybdenum].mining.toolTip) << "the last yield's formula";

    PlanetScreenView configured;
    DescribeResources(p, {5, 100, true}, configured);
    EXPECT_EQ(configured.frResources.caption, "Resources");
    EXPECT_EQ(configured.frResources.foreColour, kScreenGreen);
}

// Own planet 17 and foreign planet 18 lie 100 light years apart on one line. Tests add ships and
// contacts and must raise shipCount themselves.
struct Scene {
    RaceTables tables{};
    ContactTable contacts{};

    Scene() {
        tables.planets[17] = {1000, 1000, kScreenPlayer, 4, 0, 0};
        tables.planets[18] = {1100, 1000, 6, 0, 0, 0};
    }
};

TEST(PlanetRefresh, TheWholeScreen) {
    Scene s;
    // An existing starbase shows its own button and hides the one for building a base.
    s.tables.planets[17].BaseRecordIndex = 2;
    s.tables.planets[17].SuppliesSold = 5;
    // An own ship at the planet's exact position is what enables cmdT.
    s.tables.ships[40] = {1000, 1000, kScreenPlayer};
    s.tables.shipCount = 40;
    PlanetRecord p = WithNatives();
    p.Temperature = 15;
    p.BuildBase = 0;
    const PlanetScreenSources sources{17, kScreenPlayer, s.tables, "Vorlon Prime", "pics/qrx1.BMP", true, false, true, {}};
    const PlanetScreenView view = DescribePlanetScreen(p, sources);
    EXPECT_EQ(view.lblName.caption, "Vorlon Prime");
    EXPECT_EQ(view.lblID.caption, "#  17");
    EXPECT_EQ(view.lblFcode.caption, " xyz");
    // The stored temperature is turned round for display, 100 - 15 = 85, and the gauge follows the
    // displayed number.
    EXPECT_EQ(view.lblTemp.caption, "85");
    EXPECT_EQ(view.gaugeValue, 85);
    EXPECT_EQ(view.gaugeColour, kScreenRed);
    EXPECT_EQ(view.picturePath, "pics/qrx1.BMP");
    EXPECT_EQ(view.cmdBase.visible, true);
    EXPECT_EQ(view.cmdBase.enabled, true);
    EXPECT_EQ(view.cmdSBase.visible, false);
    EXPECT_EQ(view.cmdUNDOSELL.visible, true);
    EXPECT_EQ(view.spnNTR.enabled, true);
    EXPECT_EQ(view.cmdT.enabled, true);
    EXPECT_EQ(view.ledNOTE.visible, true);
    // The score is 1000 - 100 - 800 - 35 * 3 = -5, and division by 100 drops the fraction to give
    // 0.
    EXPECT_EQ(view.lblHappy.caption, "undecided") << "the forecast's word stands after the refresh (35 degrees from 50)";
    EXPECT_EQ(view.lblHappyPointsNat.caption, " 60") << "the tax panel writes the points last";
    EXPECT_EQ(view.lblTaxAmountCol.caption, " 100 mc");
}

TEST(PlanetRefresh, TemperatureBuildButtonAndOrbit) {
    struct Temperature {
        std::int16_t stored;
        const char* shown;
        ChartColor colour;
    };
    // Colours go by the displayed value: 85 is red, 15 is blue and 16 is already green. A stored
    // 120 gives -20 and is not held at 0.
    for (const Temperature& t : {Temperature{15, "85", kScreenRed}, Temperature{85, "15", kScreenBlue},
                                 Temperature{84, "16", kScreenGreen}, Temperature{120, "-20", kScreenBlue}}) {
        Scene s;
        PlanetRecord p = SettledScreenPlanet();
        p.Temperature = t.stored;
        const auto view = DescribePlanetScreen(p, {17, kScreenPlayer, s.tables, "", "", false, false, true, {}});
        EXPECT_EQ(view.lblTemp.caption, t.shown);
        EXPECT_EQ(view.gaugeColour, t.colour) << t.shown;
    }

    Scene s;
    s.tables.ships[3] = {1000, 1000, 6};  // a foreign ship at the planet does not enable the transfer
    s.tables.shipCount = 3;
    PlanetRecord p = SettledScreenPlanet();
    // An ordered base keeps the button visible but disabled and changes its caption; once the
    // order is gone the button can be used again.
    p.BuildBase = 1;
    auto view = DescribePlanetScreen(p, {17, kScreenPlayer, s.tables, "", "", false, false, true, {}});
    EXPECT_EQ(view.cmdSBase.caption, "Building SB");
    EXPECT_EQ(view.cmdSBase.enabled, false);
    EXPECT_EQ(view.cmdSBase.visible, true);
    EXPECT_EQ(view.cmdT.enabled, false);
    EXPECT_EQ(view.cmdUNDOSELL.visible, false);
    // Follows the natives: this planet has none, while the planet in the whole-screen test does.
    EXPECT_EQ(view.spnNTR.enabled, false);
    EXPECT_EQ(view.ledNOTE.visible, false);
    p.BuildBase = 0;
    view = DescribePlanetScreen(p, {17, kScreenPlayer, s.tables, "", "", false, false, true, {}});
    EXPECT_EQ(view.cmdSBase.caption, "B&uild SB");
    EXPECT_EQ(view.cmdSBase.enabled, true);
    EXPECT_EQ(view.cmdSBase.visible, true);
    EXPECT_EQ(view.cmdBase.visible, false);
}

// Reading a ship record is passed in as a function, so each test can supply its own records
// without game files.
ShipLookup LookupOf(const Scene& s, std::function<std::optional<ShipRecord>(std::int16_t)> read) {
    return {s.tables.ships, s.contacts, kScreenPlayer, std::move(read), [](std::int16_t) { return std::string("Alien"); }};
}

TEST(ShipsAtPlanet, OwnOnlyOrEveryShipWithItsOwner) {
    Scene s;
    // The fourth value appears at the end of the list entry. The fifth is nonzero where the player
    // has a record of the ship, as for ships 4 and 12 here.
    s.tables.ships[4] = {1000, 1000, kScreenPlayer, 1234, 1};
    s.tables.ships[9] = {1000, 1000, 6, 80, 0};
    s.tables.ships[12] = {1000, 1000, kScreenPlayer, 95, 2};
    // One unit off is enough to be left out; the position has to match exactly.
    s.tables.ships[13] = {1000, 1001, kScreenPlayer, 95, 3};  // next door
    s.tables.ships[20] = {1000, 1000, kScreenPlayer, 50, 4};  // beyond ShipCount
    s.tables.shipCount = 13;
    // Ship 9 is foreign and has no record of the player's, so its name in the list comes from this
    // contact.
    s.contacts.entries[1] = {9, 6, 0, 1000, 1000, 15, -1, "Raider (7)          "};
    s.contacts.count = 1;
    const auto read = [](std::int16_t id) -> std::optional<ShipRecord> {
        ShipRecord ship;
        // The names are padded to 20 characters, which lines up the columns. Hope's name contains
        // (12), the id of another ship in this list, so an entry must carry its id separately and
        // not have it read back from the text.
        ship.Name = id == 4 ? "Hope (12)           " : "Tug                 ";
        return ship;
    };
    // Mode 1 lists own ships without an owner; mode 2, used below, lists every ship there with the
    // owner's number in front. Both go by rising id.
    const ShipList own = ListShipsAtPoint(LookupOf(s, read), s.tables.shipCount, 1000, 1000, 1);
    ASSERT_EQ(own.entries.size(), 2u);
    EXPECT_EQ(own.entries[0], (ShipListEntry{"Hope (12)            ( 4 )  1,234", 4}));
    EXPECT_EQ(own.entries[1], (ShipListEntry{"Tug                  ( 12 )  95", 12}));
    EXPECT_EQ(own.caption, "Show all  |  Ships in orbit :  2");

    const ShipList all = ListShipsAtPoint(LookupOf(s, read), s.tables.shipCount, 1000, 1000, 2);
    ASSERT_EQ(all.entries.size(), 3u);
    EXPECT_EQ(all.entries[0].text, "[3] Hope (12)            ( 4 )  1,234");
    EXPECT_EQ(all.entries[1], (ShipListEntry{"[6] Raider (7)           ( 9 )  80", 9}));
    EXPECT_EQ(all.entries[2].id, 12);
    EXPECT_EQ(all.caption, "Show all  |  Ships in orbit :  3");

    // Mode 1 stays as it is, while 0 and 2 change places.
    EXPECT_EQ(ShowAllMode(1), 1);
    EXPECT_EQ(ShowAllMode(0), 2);
    EXPECT_EQ(ShowAllMode(2), 0);
}

// The names come with blanks around them on purpose; the expected texts have none, so the
// description must trim them.
PointSources PointsOf(const Scene& s) {
    return {s.tables, s.contacts, kScreenPlayer, [](int id) { return "Planet " + std::to_string(id) + "  "; },
            [](std::int16_t race) { return race == 6 ? std::string("Cyborg") : std::string("Fed"); },
            [](std::int16_t id) { return "  Own " + std::to_string(id) + "   "; }};
}

TEST(ScanPoint, WhatLiesThereAndHowFar) {
    Scene s;
    // Lies on planet 18, so the case (100, 0) can show that a planet goes before a ship.
    s.tables.ships[5] = {1100, 1000, kScreenPlayer, 100, 7};
    s.tables.ships[6] = {1030, 1040, kScreenPlayer, 100, 8};
    s.tables.ships[8] = {1030, 1040, 6, 100, 0};
    s.tables.ships[9] = {1003, 1004, kScreenPlayer, 100, 9};
    // Ships 9 and 10 share a position and differ in the last value, the record: the higher id
    // decides, and with 0 there is no name to read.
    s.tables.ships[10] = {1003, 1004, kScreenPlayer, 100, 0};  // own without a record: not read
    s.tables.shipCount = 10;
    // Id 77 lies beyond the ship count of 10, so this one can be found through the contacts alone.
    s.contacts.entries[1] = {77, 6, 0, 1050, 1000, 15, -1, "Stranger            "};
    s.contacts.count = 1;
    const PointSources sources = PointsOf(s);
    struct Case {
        std::int32_t dx, dy;
        PointDescription expected;
    };
    // Distances are straight lines written with two decimals: (30, 40) gives 50.00 and (1, 1)
    // gives √2 = 1.41. When several ships share the point the last one is described, so foreign
    // ship 8 stands before own ship 6.
    const Case cases[] = {
        {0, 0, {"Planet 17", "0.00 Light Years"}},
        {100, 0, {"Planet 18", "100.00 Light Years"}},       // a planet and an own ship: the planet
        {30, 40, {"A Cyborg ship", "50.00 Light Years"}},     // own ship, then a foreign one with a higher id
        {50, 0, {"Stranger", "50.00 Light Years"}},           // a contact
        {3, 4, {"A Fed ship", "5.00 Light Years"}},           // the last ship there has no record
        {1, 1, {"Deep Space", "1.41 Light Years"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribePlanetPoint(sources, 1000, 1000, c.dx, c.dy), c.expected) << c.dx;
    // With ship 10 out of the way the description falls back to ship 9, which has a record and so
    // is shown by its trimmed name.
    s.tables.ships[10].Owner = 0;  // an unknown owner is no ship there
    EXPECT_EQ(DescribePlanetPoint(PointsOf(s), 1000, 1000, 3, 4).scan, "Own 9");
}

}  // namespace
}  // namespace vk
