// The values this program and the game host must agree on, as the program
// settings give them.
#include "store/host_settings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "store/settings.h"

namespace vk {
namespace host_settings_test {

// A number as the settings file may write it: "0xff".
std::string HexForm(std::int64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

class HostSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { saved = ProgramSettings(); }
    void TearDown() override { ProgramSettings() = saved; }
    Settings saved;
};

TEST_F(HostSettingsTest, DefaultsAndOverrides) {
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
        const auto expect = [&](const std::string& text, std::int64_t value) {
            ProgramSettings() = Settings{};
            ProgramSettings().set(setting.key, text);
            EXPECT_EQ(setting.read(), value) << "\"" << text << "\"";
        };
        const auto inRange = [&](std::int64_t v) { expect(std::to_string(v), v); };
        const auto refused = [&](const std::string& text) { expect(text, setting.fallback); };
        ProgramSettings() = Settings{};
        EXPECT_EQ(setting.read(), setting.fallback) << "not set";
        for (const std::int64_t v : {setting.low, setting.low + 1, std::int64_t{13}, setting.high - 1, setting.high})
            inRange(v);
        refused(std::to_string(setting.low - 1));
        refused(std::to_string(setting.high + 1));
        refused("-5");
        refused("99999999999999999999");
        refused("");
        refused("abc");
        refused("12a");
        refused("1.5");
        expect(HexForm(setting.high), setting.high);
        refused(HexForm(setting.high + 1));
    }
}

TEST_F(HostSettingsTest, PasswordIsCutOrPaddedToTenAndShifted) {
    EXPECT_EQ(StoredPasswordForm("abc", 0), std::string("abc\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(StoredPasswordForm("abcdefghijklm", 1), "bcdefghijk");
    EXPECT_EQ(StoredPasswordForm("\xFF", 2), std::string("\x01\x02\x02\x02\x02\x02\x02\x02\x02\x02", 10));
    ProgramSettings().set("host.password_offset", "3");
    EXPECT_EQ(StoredPasswordForm("a"), std::string("d\x03\x03\x03\x03\x03\x03\x03\x03\x03", 10));
}

}  // namespace host_settings_test
}  // namespace vk
