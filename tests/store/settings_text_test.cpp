// The settings file read as it is written, or refused naming the line: the
// forms other editors save (a byte-order mark, UTF-16, CR-only line ends),
// lines the reader does not take and keys it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/host_settings.h"
#include "store/settings.h"
#include "support/temp_dir.h"

namespace vk {
namespace settings_text_test {

using namespace std::string_literals;

// A text as UTF-16 in the given byte order, its mark first when asked.
std::string Utf16(const std::string& text, bool littleEnd, bool mark) {
    // The mark is the code FEFF written in the chosen byte order, so its own two bytes already
    // tell a reader the order.
    std::string out = mark ? (littleEnd ? "\xFF\xFE"s : "\xFE\xFF"s) : ""s;
    // The braces build a string of exactly two characters, so the NUL half is kept. This widening
    // is right just for characters below 128, as char may be signed and no real conversion is
    // done.
    for (const char c : text) out += littleEnd ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
}

// A text of characters below 256 as UTF-32 in the given byte order, its
// mark first when asked.
std::string Utf32(const std::string& text, bool littleEnd, bool mark) {
    // The s suffix keeps the NULs inside the marks, where a plain literal would end early. The
    // little-end mark begins with FF FE, the whole UTF-16 mark, so a reader has to look at four
    // bytes before it settles on UTF-16.
    std::string out = mark ? (littleEnd ? "\xFF\xFE\0\0"s : "\0\0\xFE\xFF"s) : ""s;
    for (const char c : text) out += littleEnd ? std::string{c, '\0', '\0', '\0'} : std::string{'\0', '\0', '\0', c};
    return out;
}

// Needed for characters of several bytes, since the string constructor with a count repeats a
// single char.
std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The UTF-8 byte-order mark, which the reader has to skip before it looks at the first key.
const std::string kMark = "\xEF\xBB\xBF";
// A megabyte of digits, so a message that quoted the file uncut would be plain to see.
const std::string kLongValue(1 << 20, '7');
const std::string kCutValue = std::string(40, '7') + "...";  // 60 characters of the line, then "..."

// Writes the text as the settings file of a fresh folder, loads it and returns the problem, which
// is empty when the file was read. The settings are handed out just when the caller passes a place
// for them.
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
    const std::string utf32 = "vorkand.ini is saved as UTF-32, not as plain text (ASCII or UTF-8)";
    // These endings begin with the quote that closes the quoted line, so a case joins the shown
    // text straight to them.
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
    // A valid line, so the cases built from it fail for their encoding and not for their content.
    const std::string line = "host.turn_sum_start=700\n";
    const Case cases[] = {
        {"mark, then a value that is no number", kMark + "host.turn_sum_start=abc\n", valueAbc},
        {"UTF-16 little end with mark", Utf16(line, true, true), utf16},
        {"UTF-16 big end with mark", Utf16(line, false, true), utf16},
        {"UTF-16 little end", Utf16(line, true, false), utf16},
        {"UTF-16 big end", Utf16(line, false, false), utf16},
        {"UTF-8 mark, then UTF-16", kMark + Utf16(line, true, false), utf16},
        {"UTF-32 little end with mark", Utf32(line, true, true), utf32},
        {"UTF-32 big end with mark", Utf32(line, false, true), utf32},
        {"UTF-32 little end", Utf32(line, true, false), utf32},
        {"UTF-32 big end", Utf32(line, false, false), utf32},
        {"UTF-32 of one character", Utf32("#", true, false), utf32},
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
    // The sentence for the user wraps the problem unchanged and says that nothing is done, since
    // going on with defaults could contradict the host's real values.
    EXPECT_EQ(UnreadableSettingsText(Loaded("[host]\n")),
              "The settings file cannot be read: vorkand.ini line 1 \"[host]\" is not key=value, a comment or blank. "
              "Its values for the host are unknown, so nothing is done; mend or remove the file.");
}

// A text of the file is shown as UTF-8 reads it, in the single-byte code
// page of the program's messages: a character the code page holds as its
// byte, any other as '?'; a text that is no UTF-8 keeps its bytes.
TEST(SettingsText, TextsAreShownAsUtf8ReadsThem) {
    // The expected bytes are those of Windows-1252, where the euro sign is 80 and the curved
    // quotes are 93 and 94. U+0085 has no place there and becomes '?'. Text that breaks the UTF-8
    // rules, by a cut sequence, an overlong form or a surrogate, is passed on byte for byte. The
    // limit of 60 counts characters, not bytes: 60 letters of two bytes are shown whole, and a
    // 61st brings the dots.
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"an accented letter", "700 \xC3\xA9", "700 \xE9"},
        {"the euro sign and curved quotes", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "\x80 \x93x\x94"},
        {"the last letter of the code page", "\xC3\xBF", "\xFF"},
        {"a letter the code page lacks", "\xC5\x91 \xE4\xB8\xAD \xF0\x9F\x98\x80", "? ? ?"},
        {"a control character of the upper half", "\xC2\x85x", "?x"},
        {"no UTF-8: a byte of the code page", "700 \xE9", "700 \xE9"},
        {"no UTF-8: a cut sequence", "700 \xC3", "700 \xC3"},
        {"no UTF-8: a longer form than needed", "\xC0\xAF", "\xC0\xAF"},
        {"no UTF-8: a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"60 letters of two bytes each", Repeated("\xC3\xA9", 60), std::string(60, '\xE9')},
        {"61 letters of two bytes each", Repeated("\xC3\xA9", 61), std::string(60, '\xE9') + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownSettingsText(c.text), c.shown) << c.what;
    // The whole message as the fatal window gets it.
    EXPECT_EQ(Loaded("host.turn_sum_start=700 \xC3\xA9\n"),
              "vorkand.ini gives host.turn_sum_start \"700 \xE9\", not a whole number from -2147483648 to 4294967295");
}

// Where the file stands in several spellings one is read, and a problem
// names it as it is spelt.
TEST(SettingsText, OneOfSeveralSpellingsIsReadAndNamed) {
    // Rows with several names need a folder where names differing just in case are separate files.
    // The exact name wins; without it the first in byte order does, so "VORKAND.INI" comes before
    // "Vorkand.ini" because 'O' sorts before 'o'.
    const struct {
        const char* what;
        std::vector<std::string> names;  // each given "host.turn_sum_start=<its place>"
        std::string read;
        std::string notice;  // after "<folder>: "
    } cases[] = {
        {"the name itself", {"vorkand.ini"}, "vorkand.ini", ""},
        {"another case alone", {"VORKAND.INI"}, "VORKAND.INI", ""},
        {"the name itself beside another case", {"VORKAND.INI", "vorkand.ini", "Vorkand.Ini"}, "vorkand.ini",
         "VORKAND.INI, Vorkand.Ini and vorkand.ini all stand in @: vorkand.ini is read, the others are not."},
        {"two other cases: the first by name", {"Vorkand.ini", "VORKAND.INI"}, "VORKAND.INI",
         "VORKAND.INI and Vorkand.ini both stand in @: VORKAND.INI is read, the other is not."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // The value is the file's own name after an x, which is no number. Loading must therefore
        // fail, and the problem quotes the content of whichever file was opened.
        for (const std::string& name : c.names) test::WriteFile(dir / name, "host.turn_sum_start=x" + name + "\n");
        EXPECT_EQ(SettingsFilePath(dir.path()), dir / c.read);
        std::string notice = c.notice;
        // The '@' stands for the temporary folder, whose path is known just at run time. An empty
        // notice has no '@' and stays empty, which is what a single spelling must give.
        if (const auto at = notice.find('@'); at != std::string::npos) notice.replace(at, 1, dir.path().string());
        EXPECT_EQ(SettingsSpellingNotice(dir.path()), notice);
        std::string problem;
        LoadSettings(dir.path(), &problem);
        // The name appears twice, once as the file named by the message and once from its content,
        // so naming one file while reading another would fail.
        EXPECT_EQ(problem, c.read + " gives host.turn_sum_start \"x" + c.read +
                               "\", not a whole number from -2147483648 to 4294967295");
    }
    test::TempDir empty;
    // With no file in any spelling the path still points to the standard name.
    EXPECT_EQ(SettingsFilePath(empty.path()), empty / kSettingsFileName);
}

// The forms that are read as written: the host's values, never the defaults.
TEST(SettingsText, FormsReadAsWrittenGiveTheirValues) {
    // Expected values for the two keys; a key that the text does not give is expected at its
    // default, 667 for the start or 13 for the multiplier.
    struct Case {
        const char* name;
        std::string text;
        std::int64_t start, multiplier;
    };
    // The texts use 700 and 7, both different from the defaults, so a file silently ignored would
    // be noticed. Hex with a sign is a number too: +0x2bc is 2 * 256 + 11 * 16 + 12 = 700. A '#'
    // after a value starts a comment, and of two lines with the same key the later one counts.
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
        // The empty problem is checked as well as the values, because a refused file would also
        // give defaults and the rows that expect 667 and 13 could not tell the difference.
        EXPECT_EQ(Loaded(c.text, &settings), "");
        // The second argument is returned when the key is not in the file, so the rows without a
        // start value test the key's own fallback.
        EXPECT_EQ(settings.number(kTurnSumStartKey.key, kTurnSumStartKey.fallback), c.start);
        EXPECT_EQ(settings.number(kTurnSumMultiplierKey.key, 13), c.multiplier);
    }
}

}  // namespace settings_text_test
}  // namespace vk
