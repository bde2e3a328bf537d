// The survey report worked out from fixture planets: its exact texts for
// natives, colonists, minerals, yields, formation, density words, climate
// and id, the spinner's visibility and the pictures it asks for.
#include <gtest/gtest.h>

#include "planets/picture_loaders.h"
#include "planets/planet_resources.h"
#include "planets/planet_rules.h"
#include "planets/survey_report.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

// Builds a small planet record in memory, runs it through DescribeSurvey with a fixed set of
// sources and compares the resulting texts character for character, leading spaces and padding
// included. OwnPlanet and Sources supply the ordinary case, and each test changes just the fields
// or rates it is about. Row picks one mineral's texts out of the report. A few tests call the
// helpers for race stems, the formation rate and cargo rows directly. No test depends on another,
// as each makes its own record.
constexpr std::int16_t kSurveyPlayer = 3;
// The picture fields are compared as path texts, so the tests need no picture file on disk.
const std::filesystem::path kPictures = "/no/such/pictures";

// The last two values are the formation rate, 5, and the mining rate, 100. At a mining rate of
// 100, a mine yields its density in hundredths of a kiloton, which keeps the expected figures easy
// to work out by hand.
SurveySources Sources(std::int16_t id = 57) {
    return {id, kSurveyPlayer, "Fixture Prime", kPictures, 5, 100};
}

// An own planet with plenty of colonists and no natives.
PlanetRecord OwnPlanet() {
    PlanetRecord p;
    p.Id = 57;
    p.Owner = kSurveyPlayer;
    p.FriendlyCode = "a1z";
    p.Colonists = 1234;  // room for 232 mines
    p.Temperature = 50;
    return p;
}

// The mineral's enum value is the index into the report's rows, so the two orders must agree. The
// result refers into the report, so a caller may use it only while that report lives; with a
// temporary report, that means within the same expression.
const SurveyMineralTexts& Row(const SurveyReport& r, SurveyMineral m) { return r.minerals[static_cast<std::size_t>(m)]; }

TEST(SurveyReport, NamesIdColonistsMinesClimateAndCode) {
    PlanetRecord p = OwnPlanet();
    p.Mines = 42;
    const SurveyReport r = DescribeSurvey(p, Sources());
    EXPECT_EQ(r.planet, "Fixture Prime");
    EXPECT_EQ(r.id, "ID  57");
    // Colonists are held in hundreds: 1234 reads as 123,400. A positive number carries a leading
    // space.
    EXPECT_EQ(r.colonists, " 123,400");
    EXPECT_EQ(r.mines, " 42");
    EXPECT_EQ(r.climate, " 50 deg");
    EXPECT_EQ(r.friendlyCode, "a1z");

    p.Colonists = 0;
    // The 50 above reads the same whether the stored value or 100 minus it is shown. 120 tells
    // them apart: 100 - 120 gives -20.
    p.Temperature = 120;
    const SurveyReport empty = DescribeSurvey(p, Sources());
    // Zero colonists read as a bare "0", without the leading space of a positive number.
    EXPECT_EQ(empty.colonists, "0");
    EXPECT_EQ(empty.climate, "-20 deg");
    p.Colonists = 1;
    EXPECT_EQ(DescribeSurvey(p, Sources()).colonists, " 100");
}

TEST(SurveyReport, NativesOrNoNativeLifeAndTheRacePicture) {
    PlanetRecord p = OwnPlanet();
    const SurveyReport none = DescribeSurvey(p, Sources());
    EXPECT_FALSE(none.natives);
    EXPECT_EQ(none.nativeLife, "No Native Life");
    // Without natives the race picture is this bare text, with neither folder nor extension.
    EXPECT_EQ(none.racePicture, "x");
    EXPECT_EQ(none.planetPicture, PlanetPicturePath(kPictures, 57).string());

    p.Natives = 1;
    p.NativeRace = 2;
    p.NativeGovernment = 5;
    const SurveyReport one = DescribeSurvey(p, Sources());
    EXPECT_TRUE(one.natives);
    EXPECT_EQ(one.nativeLife, "Native Life");
    EXPECT_EQ(one.nativePopulation, " 100");
    EXPECT_EQ(one.nativeRace, NativeRaceName(2));
    // The comparison above would also hold if both names were empty; this rules that out.
    EXPECT_FALSE(one.nativeRace.empty());
    EXPECT_EQ(one.nativeGovernment, NativeGovName(5));
    EXPECT_EQ(one.racePicture, (kPictures / "nrbov.bmp").string());

    p.Natives = 45678;
    p.NativeRace = 12;  // outside the table: a path that names no picture
    const SurveyReport odd = DescribeSurvey(p, Sources());
    EXPECT_EQ(odd.nativePopulation, " 4,567,800");
    EXPECT_EQ(odd.nativeRace, "");
    EXPECT_EQ(odd.racePicture, (kPictures / ".bmp").string());
}

TEST(SurveyReport, RacePictureStems) {
    // The index is the race number, so the loop's upper bound of 10 must match the last entry.
    // Both ends, and -1 below, give an empty stem.
    const char* stems[] = {"", "nrhuman", "nrbov", "nrliz", "nrav", "nramor", "nrin", "nramph", "nrgymp", "nrsil", ""};
    for (int race = 0; race <= 10; ++race) EXPECT_EQ(NativeRaceStem(static_cast<std::int16_t>(race)), stems[race]);
    EXPECT_EQ(NativeRaceStem(-1), "");
}

TEST(SurveyReport, DensityWordsAndTheirBrackets) {
    struct Case {
        std::int16_t density;
        const char* text;
    };
    // The cases sit on both sides of a limit where a word changes: 9 and 10, 69 and 70. Zero and
    // negative densities get the bracket alone, and thousands are grouped inside it.
    const Case cases[] = {
        {0, "( 0% )"},
        {-3, "( -3% )"},
        {1, "Very Scattered( 1% )"},
        {9, "Very Scattered( 9% )"},
        {10, "Scattered     ( 10% )"},
        {30, "Dispersed     ( 30% )"},
        {55, "Concentrated  ( 55% )"},
        {69, "Concentrated  ( 69% )"},
        {70, "Large Masses  ( 70% )"},
        {1500, "Large Masses  ( 1,500% )"},
    };
    for (const Case& c : cases) {
        PlanetRecord p = OwnPlanet();
        p.DensityDuranium = c.density;
        EXPECT_EQ(Row(DescribeSurvey(p, Sources()), SurveyMineral::Duranium).density, c.text) << c.density;
    }
    // Shorter words are padded to 14 characters, so the bracket starts in the same column
    // whichever word precedes it.
    for (const char* word : {"Very Scattered", "Scattered     ", "Dispersed     ", "Concentrated  ", "Large Masses  "})
        EXPECT_EQ(std::string(word).size(), 14u);
}

TEST(SurveyReport, FormationFollowsTheConfiguredRate) {
    struct Case {
        std::int16_t density;
        double rate;
        const char* text;
    };
    // The amount is density times rate over 100: 45 * 5 / 100 = 2.25. It is not rounded to whole
    // kilotons, and a value below one has no zero before the point.
    const Case cases[] = {
        {100, 5, " 5 kt to be formed"},     {45, 5, " 2.25 kt to be formed"},   {10, 5, " .5 kt to be formed"},
        {0, 5, " 0 kt to be formed"},       {3000, 5, " 150 kt to be formed"}, {50, 2.5, " 1.25 kt to be formed"},
        {50, 0, " 0 kt to be formed"},
    };
    for (const Case& c : cases) {
        PlanetRecord p = OwnPlanet();
        p.DensityMolybdenum = c.density;
        SurveySources s = Sources();
        s.formationRate = c.rate;
        EXPECT_EQ(Row(DescribeSurvey(p, s), SurveyMineral::Molybdenum).formation, c.text) << c.density << " " << c.rate;
    }
    // The number at the start counts: blanks around it and words after it are ignored, and a text
    // without a number gives 0.
    EXPECT_EQ(SurveyFormationRate("5"), 5);
    EXPECT_EQ(SurveyFormationRate("  2.5 \r"), 2.5);
    EXPECT_EQ(SurveyFormationRate("7 percent"), 7);
    EXPECT_EQ(SurveyFormationRate("none"), 0);
    EXPECT_EQ(SurveyFormationRate(""), 0);
}

TEST(SurveyReport, YieldsRoundHalvesToEvenAndShowThousands) {
    struct Case {
        std::int16_t density, mines, rate, nativeRace;
        std::int32_t ground;
        const char* text;
    };
    // The yield is mines * density * rate / 10000. Race 3's doubling comes before the rounding: 10
    // * 100 * 6173 / 10000 = 617.3, doubled 1234.6, gives 1,235, while rounding first would give
    // 1,234. The last case reaches 65,534 and doubles to 131,068.
    const Case cases[] = {
        {37, 83, 100, 0, 10000, " 31 kt to be mined"},      // 30.71
        {50, 25, 100, 0, 10000, " 12 kt to be mined"},      // 12.5: half to even
        {70, 25, 100, 0, 10000, " 18 kt to be mined"},      // 17.5
        {100, 10, 6173, 3, 10000, " 1,235 kt to be mined"}, // 1234.6, doubled by native race 3
        {100, 232, 100, 0, 40, " 40 kt to be mined"},       // no more than the ground holds
        {100, 300, 100, 0, 10000, " 232 kt to be mined"},   // mines beyond the colonists' maximum do not mine
        {100, 200, 32767, 3, 1000000, " 131,068 kt to be mined"},  // wider than 16 bits
    };
    for (const Case& c : cases) {
        PlanetRecord p = OwnPlanet();
        p.DensityTritanium = c.density;
        p.Mines = c.mines;
        p.NativeRace = c.nativeRace;
        p.GroundTritanium = c.ground;
        SurveySources s = Sources();
        s.miningRate = c.rate;
        EXPECT_EQ(Row(DescribeSurvey(p, s), SurveyMineral::Tritanium).yield, c.text) << c.density << " " << c.mines;
    }
}

TEST(SurveyReport, EachRowShowsItsOwnMineral) {
    PlanetRecord p = OwnPlanet();
    // With 100 mines at rate 100 the yield equals the density figure, so each row's yield differs
    // unless the ground holds less, as with Duranium: 20 worked out, 5 in the ground.
    p.Mines = 100;
    p.Neutronium = 1;
    p.Duranium = 22;
    p.Tritanium = 3333;
    p.Molybdenum = 44444;
    p.GroundNeutronium = 1234;
    p.GroundDuranium = 5;
    p.GroundTritanium = 66;
    p.GroundMolybdenum = 7777;
    p.DensityNeutronium = 10;
    p.DensityDuranium = 20;
    p.DensityTritanium = 40;
    p.DensityMolybdenum = 80;
    const SurveyReport r = DescribeSurvey(p, Sources());
    struct Expected {
        SurveyMineral mineral;
        const char *surface, *yield, *residual, *formation, *density;
    };
    // The amounts differ from row to row, so a swapped mineral would show. The residual has no
    // thousands separator, unlike the surface amount: 1234 beside 3,333.
    const Expected rows[] = {
        {SurveyMineral::Neutronium, " 1 kt", " 10 kt to be mined", "Residual=1234", " .5 kt to be formed",
         "Scattered     ( 10% )"},
        {SurveyMineral::Duranium, " 22 kt", " 5 kt to be mined", "Residual=5", " 1 kt to be formed",
         "Scattered     ( 20% )"},
        {SurveyMineral::Tritanium, " 3,333 kt", " 40 kt to be mined", "Residual=66", " 2 kt to be formed",
         "Concentrated  ( 40% )"},
        {SurveyMineral::Molybdenum, " 44,444 kt", " 80 kt to be mined", "Residual=7777", " 4 kt to be formed",
         "Large Masses  ( 80% )"},
    };
    for (const Expected& e : rows) {
        const SurveyMineralTexts& row = Row(r, e.mineral);
        EXPECT_EQ(row.surface, e.surface);
        EXPECT_EQ(row.yield, e.yield);
        EXPECT_EQ(row.residual, e.residual);
        EXPECT_EQ(row.formation, e.formation);
        EXPECT_EQ(row.density, e.density);
    }
    // The last yield worked out is Molybdenum's.
    EXPECT_EQ(r.formulaText, MiningYield(232, 80, 100, 7777, 100, 0).formula);
}

TEST(SurveyReport, TheSpinnerShowsForOwnPlanetsOnly) {
    PlanetRecord p = OwnPlanet();
    EXPECT_TRUE(DescribeSurvey(p, Sources()).spinner);
    p.Owner = kSurveyPlayer + 1;
    EXPECT_FALSE(DescribeSurvey(p, Sources()).spinner);
    // Owner 0 is tested apart from another player's number, as neither may count as the survey
    // player's own.
    p.Owner = 0;
    EXPECT_FALSE(DescribeSurvey(p, Sources()).spinner);
}

// A cargo move's row reaches the field the survey shows; the rows it does
// not show (supplies, megacredits, ammunition, none) change nothing.
TEST(SurveyReport, TakesTheCargoRowsItShows) {
    const struct {
        int row;
        std::int32_t PlanetRecord::*field;  // nullptr: nothing changes
    } rows[] = {
        {0, nullptr},
        {1, &PlanetRecord::Neutronium},
        {2, &PlanetRecord::Duranium},
        {3, &PlanetRecord::Tritanium},
        {4, &PlanetRecord::Molybdenum},
        {5, nullptr},
        {6, &PlanetRecord::Colonists},
        {7, nullptr},
        {8, nullptr},
        {-1, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        PlanetRecord planet;
        // The starting 10 differs from the 77 handed over, so a field that was written can be told
        // from one left alone.
        planet.Neutronium = planet.Duranium = planet.Tritanium = planet.Molybdenum = 10;
        planet.Colonists = planet.Supplies = planet.Megacredits = 10;
        PlanetRecord expected = planet;
        if (r.field) expected.*r.field = 77;
        EXPECT_EQ(TakeSurveyCargo(planet, r.row, 77), r.field != nullptr);
        // Comparing whole records also catches a write to a field other than the row's own, which
        // the returned flag would not reveal.
        EXPECT_EQ(planet, expected);
    }
}

}  // namespace
}  // namespace vk
