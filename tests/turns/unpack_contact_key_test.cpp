/*
 * Checks how the key that scrambles contact names is made and used. Each test replaces the shared
 * ProgramSettings(), then reads HostContactNameKey() or scrambles a name with it. Byte i of the
 * built-in key is ((i + 1) * 37 + 11) mod 128, and hex bytes from the setting replace it from the
 * front.
 */
#include <gtest/gtest.h>

#include "store/contacts.h"
#include "store/settings.h"
#include "store/host_settings.h"

namespace vk {
namespace {

// The program settings replaced for one test, restored afterwards.
class ContactNameKeyTest : public ::testing::Test {
protected:
    void TearDown() override { ProgramSettings() = saved; }
    void use(const std::string& hex) { ProgramSettings() = Settings({{kContactNameKeyKey, hex}}); }
    Settings saved = ProgramSettings();
};

TEST_F(ContactNameKeyTest, BuiltInKeyWithoutASetting) {
    ProgramSettings() = Settings();
    const Bytes key = HostContactNameKey();
    ASSERT_EQ(key.size(), 20u);
    EXPECT_EQ(key[0], 48);   // 37 + 11
    EXPECT_EQ(key[19], 111);  // (740 + 11) mod 128
    EXPECT_EQ(ScrambleContactName("A"), std::string(1, static_cast<char>('A' ^ 48)));
}

TEST_F(ContactNameKeyTest, SettingGivesTheLeadingBytes) {
    use("00 ff 10");
    const Bytes key = HostContactNameKey();
    EXPECT_EQ(key[0], 0x00);
    EXPECT_EQ(key[1], 0xFF);
    EXPECT_EQ(key[2], 0x10);
    EXPECT_EQ(key[3], (4 * 37 + 11) & 0x7F);
    const std::string name = "NOVA                ";
    EXPECT_EQ(ScrambleContactName(ScrambleContactName(name)), name);
    // The first key byte is 0x00 here, and XOR with zero leaves the N unchanged.
    EXPECT_EQ(ScrambleContactName(name)[0], 'N');
}

TEST_F(ContactNameKeyTest, TextThatIsNotHexKeepsTheBuiltInKey) {
    use("zz");
    EXPECT_EQ(HostContactNameKey()[0], 48);
}

}  // namespace
}  // namespace vk
