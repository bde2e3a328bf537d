/*
 * Checks how settings are looked up in the text of a config file, how that text is kept for the
 * run, and how value texts become numbers. The lookup yields raw text, and the number readers then
 * cope with its blanks and carriage returns. Some tests go through the program-wide session and
 * config state, so they set the game folder and reset the cache before asking for a value. The
 * rest covers character conversion, grouping of thousands, file lookup and the form counter.
 */
#include <gtest/gtest.h>

#include "store/config.h"

#include <cmath>
#include "store/session.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(ConfigValue, ValueRunsFromEqualsToLineFeed) {
    const std::string text = "alpha=1\nRR1.Isotope Trans-uranium Mutation rate=7\r\nomega= 9 \n";
    // Only the line feed ends a value, so the carriage return of a CR LF file stays in it, as do
    // blanks around it.
    EXPECT_EQ(ConfigValueIn(text, kMutationRateKey, kMutationRateDefault), "7\r");
    EXPECT_EQ(ConfigValueIn(text, "omega", "x"), " 9 ");
    EXPECT_EQ(ConfigValueIn(text, "missing", "5"), "5");
    EXPECT_EQ(ConfigValueIn("", "alpha", "d"), "d");
}

TEST(ConfigValue, FirstOccurrenceWinsEvenInsideAnotherLine) {
    // "rate" first appears inside the value of "speed".
    EXPECT_EQ(ConfigValueIn("speed=high rate=3\nrate=4\n", "rate", "0"), "3");
    // The key inside a longer key's name finds that line.
    EXPECT_EQ(ConfigValueIn("maxrate=8\nrate=4\n", "rate", "0"), "8");
}

TEST(ConfigValue, LineWithoutEqualsOrLineEnd) {
    // No "=" on the key's line: the default, not a value from a later line.
    EXPECT_EQ(ConfigValueIn("alpha\nbeta=2\n", "alpha", "d"), "d");
    EXPECT_EQ(ConfigValueIn("alpha", "alpha", "d"), "d");
    // A last line without a line end: the rest of the text.
    EXPECT_EQ(ConfigValueIn("a=1\nalpha=42", "alpha", "d"), "42");
    // An equals sign with nothing after it gives an empty value; the default does not step in.
    EXPECT_EQ(ConfigValueIn("alpha=", "alpha", "d"), "");
}

TEST(ConfigCache, ReadOnceAndKeptForTheRun) {
    test::TempDir dir;
    test::WriteFile(dir / "CONFIG2.TXT", "RR1.Isotope Trans-uranium Mutation rate=7\r\n");
    ConfigState state;
    EXPECT_EQ(ConfigValueIn(GetConfig2Text(state, dir.path()), kMutationRateKey, "5"), "7\r");
    // -1 marks a file that was found, 0 one that was looked for and missing.
    EXPECT_EQ(state.Config2Present, -1);

    // The rewritten file goes unnoticed, because the state already holds the text with 7.
    test::WriteFile(dir / "CONFIG2.TXT", "RR1.Isotope Trans-uranium Mutation rate=9\n");
    EXPECT_EQ(ConfigValueIn(GetConfig2Text(state, dir.path()), kMutationRateKey, "5"), "7\r");

    ConfigState missing;
    test::TempDir empty;
    EXPECT_EQ(GetConfig2Text(missing, empty.path()), "");
    EXPECT_EQ(missing.Config2Present, 0);
    // A missing file is remembered too: creating it after the first read changes nothing for this
    // state.
    test::WriteFile(empty / "config2.txt", "a=1\n");
    EXPECT_EQ(GetConfig2Text(missing, empty.path()), "");
}

TEST(ConfigCache, ProgramWideCacheUsesGameFolder) {
    test::TempDir dir;
    test::WriteFile(dir / "config2.txt", "RR1.Isotope Trans-uranium Mutation rate=6\n");
    CurrentSession().gameFolder = dir.path();
    // A fresh state makes the next lookup read from the folder just set; text cached earlier would
    // otherwise answer.
    CurrentConfig() = ConfigState{};
    EXPECT_EQ(GetConfigValue(kMutationRateKey, kMutationRateDefault), "6");
    EXPECT_EQ(CurrentConfig().Config2Present, -1);
    EXPECT_EQ(MutationRate(), 6);
    // Without this reset the cached 6 would still be returned for the new folder, which has no
    // file, instead of the default 5.
    CurrentConfig() = ConfigState{};
    CurrentSession().gameFolder = dir.path() / "elsewhere";
    EXPECT_EQ(MutationRate(), 5);
    CurrentConfig() = ConfigState{};
}

// Blanks are skipped even between digits, so " 1 2 " reads as 12. Reading stops at the first
// character that does not fit, and a number too large is held at 2147483647.
TEST(ConfigValue, NumbersFromValueTexts) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"7\r", 7}, {" 1 2 ", 12}, {"", 0}, {"x5", 0}, {"-3", -3}, {"+4", 4}, {"15%", 15}, {"99999999999", 2147483647},
    };
    for (auto [text, number] : cases) EXPECT_EQ(LeadingNumber(text), number) << text;
}

// D works as an exponent letter like E, so "2D2" is 200. An exponent without digits is dropped
// ("1e" is 1), and a comma ends the number.
TEST(ConfigValue, RealNumbersFromValueTexts) {
    const std::pair<const char*, double> cases[] = {
        {"7\r", 7},       {"12.5\r", 12.5}, {" 1 5 ", 15}, {"", 0},        {"x5", 0},     {"-3.25", -3.25},
        {"+4", 4},        {".5", 0.5},      {"5.", 5},     {"1e3", 1000},  {"2D2", 200},  {"1e", 1},
        {"3E-1x", 0.3},   {"-", 0},         {".", 0},      {"15%", 15},    {"1,5", 1},
    };
    for (auto [text, number] : cases) EXPECT_DOUBLE_EQ(LeadingReal(text), number) << text;
    EXPECT_EQ(LeadingReal("1e999"), HUGE_VAL);
    EXPECT_EQ(LeadingReal("-1e999"), -HUGE_VAL);
    EXPECT_EQ(LeadingReal("1e-999"), 0.0);
}

// Halves round to the even neighbour: 150.5 gives 150, 151.5 gives 152. Values out of range,
// infinity included, are clamped to -32768..32767 first, so the conversion to 16 bits cannot
// overflow.
TEST(ConfigValue, SixteenBitNumbersSaturateBeforeRounding) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {" 150\r", 150}, {"150.5", 150}, {"151.5", 152}, {"150.7", 151}, {"-2.5", -2},
        {"32767.4", 32767}, {"99999", 32767}, {"1e9", 32767}, {"-1e999", -32768}, {"-32768.6", -32768},
        {"nothing", 0}, {"", 0},
    };
    for (auto [text, number] : cases) EXPECT_EQ(ConfigNumber16(text), number) << text;
}

TEST(CodePage, OnlyPairedLettersChange) {
    // 0x80 has no partner and must pass unchanged both ways, while 0x81 pairs with 0xFC and 0xE1
    // with 0xDF.
    std::string text{'\x81', 'a', '\x81', '\x80', '\xE1'};
    OemToAnsiText(text);
    EXPECT_EQ(text, (std::string{'\xFC', 'a', '\xFC', '\x80', '\xDF'}));
    AnsiToOemText(text);
    EXPECT_EQ(text, (std::string{'\x81', 'a', '\x81', '\x80', '\xE1'}));
}

TEST(CodePage, EveryPairRoundTrips) {
    const std::pair<int, int> pairs[] = {{129, 252}, {130, 233}, {132, 228}, {135, 231}, {137, 235},
                                         {138, 232}, {142, 196}, {148, 246}, {153, 214}, {154, 220},
                                         {164, 241}, {166, 170}, {167, 186}, {225, 223}};
    for (auto [oem, ansi] : pairs) {
        EXPECT_EQ(OemToAnsiChar(static_cast<std::uint8_t>(oem)), ansi) << oem;
        EXPECT_EQ(AnsiToOemChar(static_cast<std::uint8_t>(ansi)), oem) << ansi;
    }
    EXPECT_EQ(OemToAnsiChar('A'), 'A');
    EXPECT_EQ(AnsiToOemChar(128), 128);
}

// The result starts with one blank, even for empty input, and blanks around the number are trimmed
// first. A minus sign does not count as a digit: "-123456" becomes " -123,456", with no comma
// after the sign.
TEST(FormatThousands, TableOfNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"", " "},
        {"0", " 0"},
        {"7", " 7"},
        {"123", " 123"},
        {"1234", " 1,234"},
        {"12345", " 12,345"},
        {"123456", " 123,456"},
        {"1234567", " 1,234,567"},
        {"2147483647", " 2,147,483,647"},
        {"-1", " -1"},
        {"-123", " -123"},
        {"-1234", " -1,234"},
        {"-123456", " -123,456"},
        {"-1234567", " -1,234,567"},
        {" 500", " 500"},
        {"  12345 ", " 12,345"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(FormatThousands(std::string_view(in)), out) << '"' << in << '"';
}

TEST(FormatThousands, TrimsTheCallersTextAndTakesNumbers) {
    std::string text = "  12345 ";
    EXPECT_EQ(FormatThousands(text), " 12,345");
    // Passing a std::string trims the caller's own text as a side effect.
    EXPECT_EQ(text, "12345");
    EXPECT_EQ(FormatThousands(1000000), " 1,000,000");
    EXPECT_EQ(FormatThousands(-100000), " -100,000");
    EXPECT_EQ(FormatThousands(std::int64_t{-999}), " -999");
}

TEST(GameFiles, ExistsIgnoresCase) {
    test::TempDir dir;
    test::WriteFile(dir / "Mission.ini", "x");
    CurrentSession().gameFolder = dir.path();
    // Starts at neither 0 nor 1, so the check proves that the call wrote the flag.
    std::int16_t flag = -5;
    GameFileExists(flag, "MISSION.INI");
    EXPECT_EQ(flag, 1);
    GameFileExists(flag, "nothere.txt");
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ReadTextFile(dir / "Mission.ini"), "x");
    EXPECT_EQ(ReadTextFile(dir / "nothere.txt"), "");
}

TEST(LoadedForms, CountsThroughTheInstalledCounter) {
    EXPECT_EQ(CountLoadedForms("frmShip"), 0);
    auto previous = SetLoadedFormsCounter([](std::string_view name) { return name == "frmShip" ? 2 : 0; });
    EXPECT_EQ(CountLoadedForms("frmShip"), 2);
    // The counter is program-wide; putting the previous one back keeps this lambda from answering
    // later callers.
    SetLoadedFormsCounter(previous);
    EXPECT_EQ(CountLoadedForms("frmShip"), 0);
}

}  // namespace
}  // namespace vk
