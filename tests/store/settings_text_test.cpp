// The settings file read as it is written, or refused naming the line: the
// forms other editors save (a byte-order mark, UTF-16, CR-only line ends),
// lines the reader does not take and keys it does not know.
#include <gtest/gtest.h>

#include <string>

#include "store/host_settings.h"
#include "store/settings.h"
#include "support/temp_dir.h"

namespace vk {
namespace settings_text_test {

using namespace std::string_literals;

// A text as UTF-16 in the given byte order, its mark first when asked.
std::string Utf16(const std::string& text, bool littleEnd, bool mark) {
    std::string out = mark ? (littleEnd ? "\xFF\xFE"s : "\xFE\xFF"s) : ""s;
    for (const char c : text) out += littleEnd ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
}

const std::string kMark = "\xEF\xBB\xBF";
const std::string kLongValue(1 << 20, '7');
const std::string kCutValue = std::string(40, '7') + "...";  // 60 characters of the line, then "..."

std::string Loaded(const std::string& text, Settings* settings = nullptr) {
    test::TempDir dir;
    test::WriteFile(dir / kSettingsFileName, text);
    std::string problem;
    const Settings read = LoadSettings(dir.path(), &problem);
    if (settings) *settings = read;
    return problem;
}

// Each form refused, with the whole problem the start and the turn tools
// show: the line by its number and its text, cut to a readable length.
TEST(SettingsText, FormsNotReadAsWrittenAreRefusedNamingTheLine) {
    const std::string utf16 = "vorkand.ini is saved as UTF-16, not as plain text (ASCII or UTF-8)";
    const std::string notASetting = "\" is not key=value, a comment or blank";
    const std::string unknownKey = "\" gives a key this program does not know (docs/settings.md lists them)";
    const std::string nul = "\" holds a NUL byte, which plain text does not";
    const std::string valueAbc =
        "vorkand.ini gives host.turn_sum_start \"abc\", not a whole number from -2147483648 to 4294967295";
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    const std::string line = "host.turn_sum_start=700\n";
    const Case cases[] = {
        {"mark, then a value that is no number", kMark + "host.turn_sum_start=abc\n", valueAbc},
        {"UTF-16 little end with mark", Utf16(line, true, true), utf16},
        {"UTF-16 big end with mark", Utf16(line, false, true), utf16},
        {"UTF-16 little end", Utf16(line, true, false), utf16},
        {"UTF-16 big end", Utf16(line, false, false), utf16},
        {"UTF-8 mark, then UTF-16", kMark + Utf16(line, true, false), utf16},
        {"colon", "spec_file_sum=1\nhost.turn_sum_start: 700\n",
         "vorkand.ini line 2 \"host.turn_sum_start: 700" + notASetting},
        {"blank", "host.turn_sum_start 700", "vorkand.ini line 1 \"host.turn_sum_start 700" + notASetting},
        {"section", "\t[host]  # ours\nhost.turn_sum_start=700\n", "vorkand.ini line 1 \"[host]  # ours" + notASetting},
        {"misspelt key", "host.turn_sum_multipler=13\n",
         "vorkand.ini line 1 \"host.turn_sum_multipler=13" + unknownKey},
        {"no key", "=13\n", "vorkand.ini line 1 \"=13" + unknownKey},
        {"mark, then a misspelt key", kMark + "host.turn_sum_multipler=13",
         "vorkand.ini line 1 \"host.turn_sum_multipler=13" + unknownKey},
        {"CR-only ends", "# ours\rhost.turn_sum_start=700\rhost.turn_sum_multipler=13\r",
         "vorkand.ini line 3 \"host.turn_sum_multipler=13" + unknownKey},
        {"CR LF ends", "# ours\r\n\r\nhost.turn_sum_multipler=13\r\n",
         "vorkand.ini line 3 \"host.turn_sum_multipler=13" + unknownKey},
        {"LF CR ends", "# ours\n\rhost.turn_sum_multipler=13\n",
         "vorkand.ini line 3 \"host.turn_sum_multipler=13" + unknownKey},
        {"a NUL after a value", "host.turn_sum_start=700\0\n"s, "vorkand.ini line 1 \"host.turn_sum_start=700?" + nul},
        {"a file of NULs", "\0\0\0\0"s, "vorkand.ini line 1 \"????" + nul},
        {"a long line", "host.turn_sum_start: " + kLongValue,
         "vorkand.ini line 1 \"host.turn_sum_start: " + std::string(39, '7') + "..." + notASetting},
        {"a long key", kLongValue + "=1", "vorkand.ini line 1 \"" + std::string(60, '7') + "..." + unknownKey},
        {"a long value", "host.turn_sum_start=" + kLongValue,
         "vorkand.ini gives host.turn_sum_start \"" + std::string(60, '7') +
             "...\", not a whole number from -2147483648 to 4294967295"},
        {"a long block", "host.turn_block_a=" + std::string(500, '1'),
         "vorkand.ini gives host.turn_block_a \"" + std::string(60, '1') +
             "...\", not pairs of hex digits for at most 208 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        EXPECT_EQ(Loaded(c.text, &settings), c.problem);
        EXPECT_EQ(settings, Settings{});
    }
    EXPECT_EQ(UnreadableSettingsText(Loaded("[host]\n")),
              "The settings file cannot be read: vorkand.ini line 1 \"[host]\" is not key=value, a comment or blank. "
              "Its values for the host are unknown, so nothing is done; mend or remove the file.");
}

// The forms that are read as written: the host's values, never the defaults.
TEST(SettingsText, FormsReadAsWrittenGiveTheirValues) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t start, multiplier;
    };
    const Case cases[] = {
        {"mark", kMark + "host.turn_sum_start=700\nhost.turn_sum_multiplier=7\n", 700, 7},
        {"mark, no line end", kMark + "host.turn_sum_start=700", 700, 13},
        {"mark alone", kMark, 667, 13},
        {"CR-only ends", "# ours\rhost.turn_sum_start=700\rhost.turn_sum_multiplier=7\r", 700, 7},
        {"CR LF ends", "host.turn_sum_start=700\r\nhost.turn_sum_multiplier=7\r\n", 700, 7},
        {"comments and blanks", "# ours\n\n   \n\t\n; other: [host]\nhost.turn_sum_start=700 # our host\n  # x=1\n",
         700, 13},
        {"keys in any case, blanks and tabs", "\tHOST.Turn_Sum_Start\t=\t+0x2bc\t\nhost.turn_sum_MULTIPLIER = 7 ", 700,
         7},
        {"a later key wins", "host.turn_sum_start=1\nhost.turn_sum_start=700\n", 700, 13},
        {"empty", "", 667, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        EXPECT_EQ(Loaded(c.text, &settings), "");
        EXPECT_EQ(settings.number(kTurnSumStartKey.key, kTurnSumStartKey.fallback), c.start);
        EXPECT_EQ(settings.number(kTurnSumMultiplierKey.key, 13), c.multiplier);
    }
}

}  // namespace settings_text_test
}  // namespace vk
