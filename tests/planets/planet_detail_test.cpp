// The mineral report's texts for fixture planets, its own stepping with
// wrap (and no end of the program when nothing has a record), the text
// scale of its layout and the texts cargo moves write into it.
#include <gtest/gtest.h>

#include "planets/planet_detail.h"

namespace vk {
namespace {

// A planet with a figure for every label. The values sit on edges of the formatting: 999 and 1000
// lie on either side of the first thousands comma, 1234567 needs two commas, and the zeros must
// still print. Tests that need an odd planet change single fields of a copy.
PlanetRecord Settled() {
    PlanetRecord p;
    p.Id = 17;
    p.Neutronium = 1234;
    p.Duranium = 5;
    p.Tritanium = 67890;
    p.Molybdenum = 0;
    p.GroundNeutronium = 12000;
    p.GroundDuranium = 999;
    p.GroundTritanium = 1000;
    p.GroundMolybdenum = 1234567;
    p.DensityNeutronium = 45;
    p.DensityDuranium = 100;
    p.DensityTritanium = 7;
    p.DensityMolybdenum = 0;
    p.Colonists = 123;
    p.ColonistHappiness = 95;
    p.ColonistTax = 12;
    p.Natives = 25000;
    p.NativeHappiness = 60;
    p.NativeGovernment = 6;
    p.NativeTax = 3;
    p.NativeRace = 4;
    p.Megacredits = 10500;
    p.Supplies = 333;
    p.Temperature = 28;
    p.Mines = 16;
    p.Factories = 120;
    p.DefensePosts = 0;
    return p;
}

TEST(MineralReport, EveryValueLabelOfASettledPlanet) {
    // Some texts are not the stored figure. People are kept in hundreds, so 123 colonists read
    // 12,300 and 25000 natives read 2,500,000. The climate is 100 less the stored temperature: 100
    // - 28 = 72. A figure that is not negative has a blank in front, and the government and race
    // names have two.
    const DetailTexts texts = DescribeDetectedPlanet(Settled());
    const std::pair<DetailValue, const char*> expected[] = {
        {kDetailNeutronium, " 1,234"},       {kDetailGroundNeutronium, " 12,000"},   {kDetailDensityNeutronium, " 45"},
        {kDetailDuranium, " 5"},             {kDetailGroundDuranium, " 999"},        {kDetailDensityDuranium, " 100"},
        {kDetailTritanium, " 67,890"},       {kDetailGroundTritanium, " 1,000"},     {kDetailDensityTritanium, " 7"},
        {kDetailMolybdenum, " 0"},           {kDetailGroundMolybdenum, " 1,234,567"}, {kDetailDensityMolybdenum, " 0"},
        {kDetailColonists, " 12,300"},       {kDetailColonistHappiness, " happy ( 95 )"},
        {kDetailColonistTax, " 12 %"},       {kDetailNatives, " 2,500,000"},         {kDetailNativeHappiness, " unhappy ( 60 )"},
        {kDetailGovernment, "  Monarchy"},   {kDetailNativeTax, " 3 %"},             {kDetailNativeRace, "  Avian"},
        {kDetailMegacredits, " 10,500 mc"},  {kDetailSupplies, " 333 kt"},           {kDetailClimate, " 72"},
        {kDetailMines, " 16"},               {kDetailFactories, " 120"},             {kDetailDefense, " 0"},
    };
    for (const auto& [label, text] : expected) EXPECT_EQ(texts[label], text) << kDetailValueNames[label];
}

TEST(MineralReport, PlanetWithoutNativesAndOddFigures) {
    PlanetRecord p = Settled();
    // Only the count is cleared; happiness, tax, government and race keep their settled values.
    // The None and N/A texts below therefore depend on the count alone, not on the other native
    // fields being empty.
    p.Natives = 0;
    p.Temperature = 105;  // a climate below zero keeps its sign
    p.ColonistHappiness = -5;
    p.Colonists = 0;
    const DetailTexts none = DescribeDetectedPlanet(p);
    EXPECT_EQ(none[kDetailGovernment], "None");
    EXPECT_EQ(none[kDetailNatives], "None");
    EXPECT_EQ(none[kDetailNativeHappiness], "N/A");
    EXPECT_EQ(none[kDetailNativeTax], "N/A");
    EXPECT_EQ(none[kDetailNativeRace], "None");
    // 100 - 105 = -5. The minus sign takes the place of the leading blank, and does so inside the
    // brackets of the happiness text as well.
    EXPECT_EQ(none[kDetailClimate], "-5");
    EXPECT_EQ(none[kDetailColonistHappiness], " fighting! (-5 )");
    // Zero colonists read as three zeros, not one, so a change to how the hundreds are written has
    // to keep this case in mind.
    EXPECT_EQ(none[kDetailColonists], " 000");
    p.Natives = -3;  // a damaged count counts as none
    EXPECT_EQ(DescribeDetectedPlanet(p)[kDetailNativeRace], "None");
}

TEST(MineralReport, RowsNameTheirCaptionsAndLabels) {
    EXPECT_EQ(kDetailRows[0].caption, std::string("Surface"));
    EXPECT_EQ(kDetailRows[1].caption, std::string("In Ground"));
    EXPECT_EQ(kDetailRows[14].caption, std::string("MegaCredits"));
    EXPECT_EQ(kDetailRows[17].caption, std::string("Mineral Mines"));
    EXPECT_EQ(kDetailRows[19].caption, std::string("Defense"));
    // Every value label stands in exactly one row.
    std::array<int, kDetailValueCount> seen{};
    // Counts how often each label is used over all rows. A count of 0 would be a label missing
    // from the layout, and 2 one placed twice. Each row's captionIndex must also equal its
    // position in the table.
    for (std::size_t i = 0; i < kDetailRows.size(); ++i) {
        EXPECT_EQ(kDetailRows[i].captionIndex, static_cast<int>(i));
        for (const auto& value : kDetailRows[i].values)
            if (value) ++seen[*value];
    }
    for (std::size_t v = 0; v < kDetailValueCount; ++v) EXPECT_EQ(seen[v], 1) << kDetailValueNames[v];
    EXPECT_EQ(kDetailValueNames[kDetailDefense], std::string("lblDefense"));
    EXPECT_EQ(kDetailValueNames[kDetailMegacredits], std::string("lblmc"));
    EXPECT_EQ(DetectedPlanetIdText(17), "ID  17");
}

// The planet id is used directly as the index into the table, without subtracting 1. The listed
// planets get record numbers 1, 2, 3 and so on in the order given; the others keep the default
// entry, which the step treats as having no record.
PlanetTable WithRecords(std::initializer_list<int> ids) {
    PlanetTable table{};
    std::int16_t record = 1;
    for (int id : ids) table[static_cast<std::size_t>(id)].PlanetRecordIndex = record++;
    return table;
}

TEST(MineralReportStep, WrapsBothWaysThroughPlanetsWithARecord) {
    const PlanetTable table = WithRecords({3, 17, 250});
    EXPECT_EQ(StepDetectedPlanet(table, 17, +1), 250);
    EXPECT_EQ(StepDetectedPlanet(table, 250, +1), 3);  // past 500
    EXPECT_EQ(StepDetectedPlanet(table, 3, +1), 17);
    EXPECT_EQ(StepDetectedPlanet(table, 3, -1), 250);  // below 1
    EXPECT_EQ(StepDetectedPlanet(table, 250, -1), 17);
    EXPECT_EQ(StepDetectedPlanet(WithRecords({500}), 1, +1), 500);
    EXPECT_EQ(StepDetectedPlanet(WithRecords({1}), 500, +1), 1);
    // The walk goes below 1, wraps to 500 and comes down to 1 again, so the starting planet has to
    // be tried last instead of being left out.
    EXPECT_EQ(StepDetectedPlanet(WithRecords({1}), 1, -1), 1) << "a single planet comes back to itself";
    EXPECT_EQ(StepDetectedPlanet(WithRecords({42}), 0, -1), 42) << "from no planet at all";
}

TEST(MineralReportStep, NoPlanetWithARecordFindsNothing) {
    // With no record anywhere the walk must still end after one round and report nothing, in both
    // directions; a loop that stops only at a record would never return.
    EXPECT_EQ(StepDetectedPlanet(PlanetTable{}, 17, +1), std::nullopt);
    EXPECT_EQ(StepDetectedPlanet(PlanetTable{}, 17, -1), std::nullopt);
}

TEST(MineralReportScale, SmallerFactorInQuartersTimesThePercent) {
    struct Case {
        int width, height, percent;
        bool rescales;
        double scale;
    };
    // The smaller factor wins: 544x750 gives 2.0, and 544x375 falls back to 1.0 because of its
    // height. The percent then multiplies it, as in 1.0 * 150 % = 1.5. A tiny 20x20 window gives
    // 0.1 and not 0, so text sizes stay above zero. The rescales flag matters at 272x375 and 50 %:
    // 1.0 with it, 0.5 without.
    const Case cases[] = {
        {272, 375, 100, false, 1.0},  {544, 750, 100, false, 2.0},  // width factor 2.25, height 2
        {544, 375, 100, false, 1.0},  {272, 375, 50, false, 0.5},   {272, 375, 50, true, 1.0},
        {272, 375, 150, false, 1.5},  {272, 375, 200, false, 2.0},  {20, 20, 100, false, 0.1},
        {300, 480, 100, false, 1.25}, {544, 750, 50, true, 1.0},    {1200, 2000, 60, true, 3.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DetailTextScale(c.width, c.height, c.percent, c.rescales), c.scale)
            << c.width << "x" << c.height << " at " << c.percent;
    // At scale 2.0 these sizes come from 9.75 points for values and 8.25 for captions.
    EXPECT_DOUBLE_EQ(kDetailValuePoints * DetailTextScale(544, 750, 100, false), 19.5);
    EXPECT_DOUBLE_EQ(kDetailCaptionPoints * DetailTextScale(544, 750, 100, false), 16.5);
}

TEST(MineralReportCargo, EachTransporterRowWritesItsLabel) {
    struct Case {
        int row;
        DetailValue label;
        const char* text;
    };
    const Case cases[] = {
        {1, kDetailNeutronium, " 1,500"}, {2, kDetailDuranium, " 20"},      {3, kDetailTritanium, " 0"},
        {4, kDetailMolybdenum, " 7,000"}, {5, kDetailSupplies, " 1,200 kt"}, {6, kDetailColonists, " 4,500"},
        {7, kDetailMegacredits, " 9,876 mc"},
    };
    // Rows count from 1 and this array from 0, hence the row - 1 below. Colonists are again in
    // hundreds: 45 moved in row 6 reads 4,500.
    const std::int32_t amounts[] = {1500, 20, 0, 7000, 1200, 45, 9876};
    for (const Case& c : cases) {
        const auto written = DescribeDetailCargo(c.row, amounts[c.row - 1]);
        // An ASSERT, because the next lines read through the optional and must not run when it is
        // empty.
        ASSERT_TRUE(written) << c.row;
        EXPECT_EQ(written->label, c.label) << c.row;
        EXPECT_EQ(written->text, c.text) << c.row;
    }
    // Rows 0 and 8 lie just outside the range 1 to 7 and give no text at all, so a caller has to
    // check the result before writing a label.
    EXPECT_EQ(DescribeDetailCargo(0, 5), std::nullopt);
    EXPECT_EQ(DescribeDetailCargo(8, 5), std::nullopt);  // ammunition is not shown
}

}  // namespace
}  // namespace vk
