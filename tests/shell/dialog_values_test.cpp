/*
 * Checks how dialog text turns into numbers, and how a new password reaches a race's status file.
 * One table sends each text through four functions, whose combined results are then compared under
 * a decimal-comma locale. The password test keeps one GEN3.DAT in a temporary folder, so each
 * write starts from the record the previous one left.
 */
#include "shell/dialog_values.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "store/gen_record.h"
#include "store/host_settings.h"
#include "support/comma_locale.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(DialogValuesTest, NumberTexts) {
    struct Case {
        const char* text;
        bool number;
        // Within 32000 either way the text returns exactly as typed, spaces and plus sign
        // included.
        const char* limited;
        std::int16_t value;
    };
    const Case cases[] = {
        {"0", true, "0", 0},
        {"-", false, "0", 0},
        {"", false, "0", 0},
        {"abc", false, "0", 0},
        {"12x", false, "0", 0},
        {" 42 ", true, " 42 ", 42},
        {"32500", true, "32000", 32500},      // the button keeps values an int16 holds
        {"-32001", true, "-32000", -32001},
        {"40000", true, "32000", 32000},      // beyond an int16: held at the limit
        {"-99999", true, "-32000", -32000},
        {"2.5", true, "2.5", 2},              // halves to the even number
        {"3.5", true, "3.5", 4},
        {"-2.5", true, "-2.5", -2},
        {"1e3", true, "1e3", 1000},
        {"1e", false, "0", 0},
        {"+7", true, "+7", 7},
        {"1e999", true, "32000", 32000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text;
        // The box text is not limited: "40000" stays "40000" here, while LimitNumberText gives
        // "32000".
        EXPECT_EQ(NumberBoxText(c.text), c.number ? std::string(c.text) : "0") << c.text;
        EXPECT_EQ(LimitNumberText(c.text), c.limited) << c.text;
        EXPECT_EQ(DialogNumberOf(c.text), c.value) << c.text;
    }
}

TEST(DialogValuesTest, NumberTextsReadAlikeUnderADecimalCommaLocale) {
    test::ExpectReadAlikeUnderCommaLocale([](const std::string& text) {
        return std::tuple{IsNumberText(text), NumberBoxText(text), LimitNumberText(text), DialogNumberOf(text)};
    });
}

TEST(DialogValuesTest, NewPasswordGoesIntoTheStatusFile) {
    test::TempDir dir;
    GenRecord before;
    before.Timestamp = "11-30-202621:15:07";
    before.TurnNumber = 5;
    Bytes bytes(kGenRecordSize);
    EncodeGen(before, bytes);
    test::WriteFile(dir / "GEN3.DAT", bytes);

    ASSERT_TRUE(WriteNewPassword(dir.path(), 3, "abc"));
    GenRecord after = DecodeGen(test::ReadFile(dir / "GEN3.DAT"));
    EXPECT_EQ(after.NewPasswordFlag, 13);
    // Three letters plus seven zero bytes fill the ten-character field; the explicit count is
    // needed because a plain literal would end at its first zero.
    EXPECT_EQ(after.NewPassword, StoredPasswordForm(std::string("abc") + std::string(7, '\0')));
    // Only the password fields may change; the turn's identity must survive the write.
    EXPECT_EQ(after.Timestamp, before.Timestamp);
    EXPECT_EQ(after.TurnNumber, 5);

    ASSERT_TRUE(WriteNewPassword(dir.path(), 3, kNoPasswordText));
    EXPECT_EQ(DecodeGen(test::ReadFile(dir / "GEN3.DAT")).NewPassword, StoredPasswordForm("NOPASSWORD"));
    // 21 characters are cut to the first ten, so the record keeps its size.
    ASSERT_TRUE(WriteNewPassword(dir.path(), 3, "averyverylongpassword"));
    EXPECT_EQ(DecodeGen(test::ReadFile(dir / "GEN3.DAT")).NewPassword, StoredPasswordForm("averyveryl"));
    EXPECT_EQ(test::ReadFile(dir / "GEN3.DAT").size(), kGenRecordSize);

    // Zero is the padding byte, and 300 does not fit in one byte.
    EXPECT_FALSE(StorablePasswordCharacter(0));
    EXPECT_FALSE(StorablePasswordCharacter(300));
    EXPECT_TRUE(StorablePasswordCharacter('x'));
}

}  // namespace
}  // namespace vk
