/*
 * Checks how the host's turn settings and the stored password form are worked out, including what
 * an unusable value turns into. The settings are one object shared by the whole process, so the
 * fixture copies them before each test and puts them back afterwards.
 */
#include "store/host_settings.h"

#include <gtest/gtest.h>

#include "store/settings.h"

namespace vk {
namespace {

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
    // Either case of hex digit is read, and three bytes fill only the front of the 208.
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

TEST_F(HostSettingsTest, PasswordIsCutOrPaddedToTenAndShifted) {
    EXPECT_EQ(StoredPasswordForm("abc", 0), std::string("abc\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(StoredPasswordForm("abcdefghijklm", 1), "bcdefghijk");
    // The shift also reaches the padding and wraps within a byte: 255 + 2 gives 1, and nine zeros
    // become 2.
    EXPECT_EQ(StoredPasswordForm("\xFF", 2), std::string("\x01\x02\x02\x02\x02\x02\x02\x02\x02\x02", 10));
    ProgramSettings().set("host.password_offset", "3");
    EXPECT_EQ(StoredPasswordForm("a"), std::string("d\x03\x03\x03\x03\x03\x03\x03\x03\x03", 10));
}

}  // namespace
}  // namespace vk
