// The values this program and the game host must agree on, as the program
// settings give them.
#include "store/host_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"

namespace vk {
namespace host_settings_test {

// A number as the settings file may write it: "0xff".
std::string HexForm(std::int64_t value) {
    // The value is streamed as it stands, with no sign handling, so callers pass numbers that are
    // zero or more: 256 gives "0x100".
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// The settings are one object shared by the whole process, and the tests overwrite it through the
// reference that ProgramSettings() returns. A copy is taken before each test and put back after
// it, so no test sees the values another one left.
class HostSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { saved = ProgramSettings(); }
    void TearDown() override { ProgramSettings() = saved; }
    Settings saved;
};

TEST_F(HostSettingsTest, DefaultsAndOverrides) {
    // Starts from settings with nothing set; otherwise values already held by the process could
    // hide the defaults.
    ProgramSettings() = Settings{};
    EXPECT_EQ(HostTurnSumStart(), 667);
    EXPECT_EQ(HostTurnSumMultiplier(), 13);
    EXPECT_EQ(HostTurnBlockA(), Bytes(208, 0));
    EXPECT_EQ(HostTurnBlockB(), Bytes(204, 0));
    ProgramSettings().set("host.turn_sum_start", "0x7fffffff");
    ProgramSettings().set("host.turn_sum_multiplier", "500");  // too large for 16 bits: the default
    ProgramSettings().set("host.turn_block_a", "01 ff A0");
    ProgramSettings().set("host.turn_block_b", "zz");          // not hex: zeros
    EXPECT_EQ(HostTurnSumStart(), 0x7fffffff);
    EXPECT_EQ(HostTurnSumMultiplier(), 13);
    // Three pairs of hex digits give three bytes and the rest of the block stays zero. Capital and
    // small digits and blanks between the pairs are taken alike.
    Bytes a(208, 0);
    a[0] = 0x01;
    a[1] = 0xFF;
    a[2] = 0xA0;
    EXPECT_EQ(HostTurnBlockA(), a);
    EXPECT_EQ(HostTurnBlockB(), Bytes(204, 0));
}

// The settings that only a range of values makes usable: a value inside the
// range is taken, from its first to its last; anything else (outside it, a
// text that is no whole number, an empty text) gives the default.
TEST_F(HostSettingsTest, RangedSettingsTakeEveryValueOfTheirRangeAndOnlyThose) {
    // One setting with its reader, the first and last value of its range, both included, and its
    // default. The reader is a plain function pointer, so the lambdas in the table must capture
    // nothing.
    struct Setting {
        const char* key;
        int (*read)();
        std::int64_t low, high, fallback;
    };
    const Setting settings[] = {
        {"host.message_text_shift", [] { return HostMessageTextShift(); }, 0, 255, 13},
        {"host.turn_sum_multiplier", [] { return static_cast<int>(HostTurnSumMultiplier()); }, 0, 128, 13},
        {"host.password_offset", [] { return HostPasswordOffset(); }, 0, 255, 0},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.key);
        // Each text is tried on emptied settings, so a value accepted in an earlier try cannot
        // pass for the result of this one.
        const auto expect = [&](const std::string& text, std::int64_t value) {
            ProgramSettings() = Settings{};
            ProgramSettings().set(setting.key, text);
            EXPECT_EQ(setting.read(), value) << "\"" << text << "\"";
        };
        const auto inRange = [&](std::int64_t v) { expect(std::to_string(v), v); };
        // A refusal shows only as the default coming back: "256" for the message shift reads as
        // 13.
        const auto refused = [&](const std::string& text) { expect(text, setting.fallback); };
        ProgramSettings() = Settings{};
        EXPECT_EQ(setting.read(), setting.fallback) << "not set";
        // The two ends and their neighbours do most of the work here: 13 lies in every range but
        // is also the default of two of the settings.
        for (const std::int64_t v : {setting.low, setting.low + 1, std::int64_t{13}, setting.high - 1, setting.high})
            inRange(v);
        refused(std::to_string(setting.low - 1));
        refused(std::to_string(setting.high + 1));
        refused("-5");
        // Twenty digits do not fit in 64 bits, so this asks for a refusal where a conversion could
        // overflow.
        refused("99999999999999999999");
        refused("");
        refused("abc");
        refused("12a");
        refused("1.5");
        // Hex passes the same range check as decimal: for the multiplier "0x80" is 128 and taken,
        // "0x81" is 129 and refused.
        expect(HexForm(setting.high), setting.high);
        refused(HexForm(setting.high + 1));
    }
}

// A line of vorkand.ini as a player may write it: its value as the settings
// file gives it (comment, blanks and tabs, a sign), or the start refused with
// a problem naming the key and its text; never the default in its place.
TEST_F(HostSettingsTest, ValuesReadAsTheFileWritesThemOrAreRefusedByKeyAndText) {
    using Read = std::int64_t (*)();
    // The readers widen their results to 64 bits, so one type of function pointer and one column
    // of values serve settings of different widths.
    const Read start = [] { return std::int64_t{HostTurnSumStart()}; };
    const Read shift = [] { return std::int64_t{HostMessageTextShift()}; };
    const Read multiplier = [] { return std::int64_t{HostTurnSumMultiplier()}; };
    const Read offset = [] { return std::int64_t{HostPasswordOffset()}; };
    const Read specSum = [] { return ExpectedSpecFileSum(); };
    // Looks at the second byte of the block, so "01 ff # ours" gives 0xFF only if both pairs were
    // read and the comment was cut off.
    const Read blockA = [] { return std::int64_t{HostTurnBlockA()[1]}; };
    // A case with a value needs a reader. A refused case needs both the key and the text, since
    // the loop builds strings from them and a null pointer there is undefined behaviour; its
    // reader is not called and may be null.
    struct Case {
        std::string line;
        Read read;
        std::optional<std::int64_t> value;  // nullopt: refused
        const char* key = nullptr;          // refused: the key and the text named
        const char* text = nullptr;
    };
    // The start of the sum takes signed and unsigned 32-bit numbers alike, from -2147483648 to
    // 4294967295. The upper half keeps its bits and reads as negative: 4294967295 - 4294967296 =
    // -1. The 418 digits make 209 bytes, one more than the block holds.
    const Case cases[] = {
        {"host.turn_sum_start=+700", start, 700},
        {"host.turn_sum_start=-5", start, -5},
        {"host.turn_sum_start=700   # our host", start, 700},
        {"host.turn_sum_start=700\t", start, 700},
        {"host.turn_sum_start= 700 ", start, 700},
        {"\tHOST.Turn_Sum_Start\t=\t+0x2bc\t#\tour host\r", start, 700},
        {"host.turn_sum_start=4294967295", start, -1},
        {"host.turn_sum_start=-2147483648", start, -2147483648LL},
        {"# host.turn_sum_start=700", start, 667},
        {"host.turn_sum_start=700.0", start, std::nullopt, "host.turn_sum_start", "700.0"},
        {"host.turn_sum_start=abc", start, std::nullopt, "host.turn_sum_start", "abc"},
        {"host.turn_sum_start=", start, std::nullopt, "host.turn_sum_start", ""},
        {"host.turn_sum_start=   # later", start, std::nullopt, "host.turn_sum_start", ""},
        {"host.turn_sum_start=7 00", start, std::nullopt, "host.turn_sum_start", "7 00"},
        {"host.turn_sum_start=+-700", start, std::nullopt, "host.turn_sum_start", "+-700"},
        {"host.turn_sum_start=0x", start, std::nullopt, "host.turn_sum_start", "0x"},
        {"host.turn_sum_start=4294967296", start, std::nullopt, "host.turn_sum_start", "4294967296"},
        {"host.turn_sum_start=-2147483649", start, std::nullopt, "host.turn_sum_start", "-2147483649"},
        {"host.turn_sum_start=99999999999999999999", start, std::nullopt, "host.turn_sum_start", "99999999999999999999"},
        {"host.turn_sum_start=-9223372036854775809", start, std::nullopt, "host.turn_sum_start", "-9223372036854775809"},
        {"host.message_text_shift=+20", shift, 20},
        {"host.message_text_shift=20 # ours", shift, 20},
        {"host.message_text_shift=-5", shift, std::nullopt, "host.message_text_shift", "-5"},
        {"host.message_text_shift=256", shift, std::nullopt, "host.message_text_shift", "256"},
        {"host.message_text_shift=1.5", shift, std::nullopt, "host.message_text_shift", "1.5"},
        {"host.turn_sum_multiplier=+128", multiplier, 128},
        {"host.turn_sum_multiplier=129", multiplier, std::nullopt, "host.turn_sum_multiplier", "129"},
        {"host.password_offset=+0x10", offset, 16},
        {"host.password_offset=-1", offset, std::nullopt, "host.password_offset", "-1"},
        {"spec_file_sum=+123 # ours", specSum, 123},
        {"spec_file_sum=-123", specSum, std::nullopt, "spec_file_sum", "-123"},
        {"spec_file_sum=abc", specSum, std::nullopt, "spec_file_sum", "abc"},
        {"host.turn_block_a=01 ff # ours", blockA, 0xFF},
        {"host.turn_block_a=zz", blockA, std::nullopt, "host.turn_block_a", "zz"},
        {"host.turn_block_a=01f", blockA, std::nullopt, "host.turn_block_a", "01f"},
        {"host.turn_block_a=" + std::string(418, '1'), blockA, std::nullopt, "host.turn_block_a", "1111"},
        {"host.contact_name_key=0g", nullptr, std::nullopt, "host.contact_name_key", "0g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::TempDir dir;
        test::WriteFile(dir / kSettingsFileName, c.line + "\n");
        std::string problem;
        // The loaded settings must become the program settings before the check, because the
        // readers look there and not in the file.
        ProgramSettings() = LoadSettings(dir.path(), &problem);
        if (c.value) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(c.read(), *c.value);
            continue;
        }
        // The quote before the text is part of the search but the one after it is not, so a
        // message may go on after the part named here. The 418-digit case relies on this and looks
        // for "1111" only.
        const std::string named = std::string(c.key) + " \"" + c.text;
        EXPECT_NE(problem.find(named), std::string::npos) << problem;
    }
}

// The whole message, as the start and the turn tools give it.
TEST_F(HostSettingsTest, AValueThatCannotBeReadIsToldAsAnUnreadableFileIs) {
    test::TempDir dir;
    // The key stands twice, first with a good number. The bad second line must still be told, and
    // the remark after it must not appear in the quoted text.
    test::WriteFile(dir / kSettingsFileName, "host.turn_sum_start=667\nhost.turn_sum_start=700.0  # our host\n");
    std::string problem;
    LoadSettings(dir.path(), &problem);
    EXPECT_EQ(UnreadableSettingsText(problem),
              "The settings file cannot be read: vorkand.ini gives host.turn_sum_start \"700.0\", not a whole number "
              "from -2147483648 to 4294967295. Its values for the host are unknown, so nothing is done; mend or "
              "remove the file.");
}

// The text is brought to ten bytes with zeros first and then every byte is moved by the offset,
// padding included. Bytes wrap at 256: 0xFF + 2 gives 0x01, and each padding zero becomes 0x02.
TEST_F(HostSettingsTest, PasswordIsCutOrPaddedToTenAndShifted) {
    // The length is given because the expected text holds zero bytes, at which a plain literal
    // would end.
    EXPECT_EQ(StoredPasswordForm("abc", 0), std::string("abc\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(StoredPasswordForm("abcdefghijklm", 1), "bcdefghijk");
    EXPECT_EQ(StoredPasswordForm("\xFF", 2), std::string("\x01\x02\x02\x02\x02\x02\x02\x02\x02\x02", 10));
    ProgramSettings().set("host.password_offset", "3");
    // Without a second argument the offset comes from the settings: 'a' + 3 is 'd'.
    EXPECT_EQ(StoredPasswordForm("a"), std::string("d\x03\x03\x03\x03\x03\x03\x03\x03\x03", 10));
}

}  // namespace host_settings_test
}  // namespace vk
