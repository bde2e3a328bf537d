#include "turns/message_text.h"

#include <gtest/gtest.h>

#include "store/settings.h"
#include "support/turn_fixture.h"

namespace vk {
namespace {

constexpr int kShift = 13;

std::string Sent(const std::string& plain, int width = kMessageWrapWidth) {
    return UnshiftMessageText(WrapMessageText(ShiftMessageText(plain, kShift), width, kShift), kShift);
}

std::string Padded(const std::string& text) { return PadText(text, 600); }

TEST(MessageShift, ShiftCapsAndUnshiftFloors) {
    const std::string raw{'\x00', '\x05', 'A', '\xF5', '\xFF'};
    EXPECT_EQ(ShiftMessageText(raw, kShift), (std::string{'\x0D', '\x12', 'N', '\xFF', '\xFF'}));
    EXPECT_EQ(UnshiftMessageText(raw, kShift), (std::string{'\x00', '\x00', '4', '\xE8', '\xF2'}));
}

TEST(MessageShift, ComesFromTheProgramSettings) {
    const Settings saved = ProgramSettings();
    EXPECT_EQ(MessageTextShift(), 13);
    ProgramSettings().set("host.message_text_shift", "7");
    EXPECT_EQ(MessageTextShift(), 7);
    ProgramSettings().set("host.message_text_shift", "300");  // cannot be undone: the default stands
    EXPECT_EQ(MessageTextShift(), 13);
    ProgramSettings() = saved;
}

TEST(WrapMessage, WrapsAsTheEditorShowsIt) {
    struct Case {
        const char* what;
        std::string plain;
        int width;
        std::string expected;  // before padding
    };
    const Case cases[] = {
        {"the width-5 example", "abc def ghi", 5, "\rabc \rdef ghi"},
        {"blanks only", std::string(600, ' '), 39, ""},
        {"CR LF pairs become CR", "one\r\ntwo\r\nthree", 39, "one\rtwo\rthree"},
        {"leading blanks go", "   hello world", 39, "hello world"},
        {"first word reaching the width", "abcd efg", 5, "\rabcd efg"},
        {"a long word stays whole", "abcdefghijkl mn", 5, "\rabcdefghijkl mn"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sent(c.plain, c.width), Padded(c.expected)) << c.what;
}

TEST(WrapMessage, TextWithoutBreaksComesOutUnchanged) {
    std::string text(600, 'x');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(Sent(text), text);
}

TEST(WrapMessage, PaddingBreaksEveryThirtyNineCharacters) {
    const std::string out = Sent(Padded("HELLO"));
    ASSERT_EQ(out.size(), 600u);
    EXPECT_EQ(out.find('\r'), 37u);
    std::size_t previous = 37;
    for (std::size_t next = out.find('\r', previous + 1); next != std::string::npos; next = out.find('\r', previous + 1)) {
        EXPECT_EQ(next - previous, 39u);
        previous = next;
    }
    EXPECT_GT(previous, 500u);
}

TEST(WrapMessage, ExtremeCodesAreClamped) {
    // A stored code below the shift unshifts to 0; a code that would pass 255 is sent as 255.
    const std::string stored{'\x03', '\xFA', 'a'};
    const std::string sent = WrapMessageText(stored, 39, kShift);
    EXPECT_EQ(sent[0], '\x0D');          // 0 shifted again
    EXPECT_EQ(sent[1], '\xFA');          // 0xED shifted back
    EXPECT_EQ(WrapMessageText(std::string(1, '\xFF'), 39, 0)[0], '\xFF');
    EXPECT_EQ(static_cast<unsigned char>(ShiftMessageText(std::string(1, '\xF8'), kShift)[0]), 255);
}

TEST(WrapMessage, InPlaceFormUsesTheProgramShift) {
    std::string text = ShiftMessageText("hi there", kShift);
    WrapMessageText(text, 39);
    EXPECT_EQ(UnshiftMessageText(text, kShift), Padded("hi there"));
}

TEST(OutgoingMessages, ReadsLiveFlagRecipientsLengthAndText) {
    const Bytes file = test::OutgoingMessageFile(
        {{true, "100000000001", "to one and the host", 600}, {false, "111111111111", "draft", 321}}, kShift);
    const auto messages = ReadOutgoingMessages(file);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].live);
    EXPECT_TRUE(messages[0].recipients[0]);
    EXPECT_FALSE(messages[0].recipients[1]);
    EXPECT_TRUE(messages[0].recipients[11]);
    EXPECT_EQ(messages[0].lengthField, 600);
    EXPECT_EQ(UnshiftMessageText(messages[0].text, kShift), Padded("to one and the host"));
    EXPECT_FALSE(messages[1].live);
    EXPECT_EQ(messages[1].lengthField, 321);
}

TEST(OutgoingMessages, CountIsCheckedAgainstTheFile) {
    Bytes file = test::OutgoingMessageFile({{true, "100000000000", "a", 600}}, kShift);
    PutInt16(file, 1, 30000);  // more than the file holds
    EXPECT_EQ(ReadOutgoingMessages(file).size(), 1u);
    PutInt16(file, 1, -4);
    EXPECT_TRUE(ReadOutgoingMessages(file).empty());
    file.resize(300);  // the first message cut short
    PutInt16(file, 1, 1);
    EXPECT_TRUE(ReadOutgoingMessages(file).empty());
    EXPECT_TRUE(ReadOutgoingMessages(Bytes{}).empty());
}

// Only a count below 0 makes the file unreadable, named with the count and
// the messages held; 0, the counts within the file and those beyond it (the
// messages past its end are empty) are not, nor a file too short to hold a
// count word.
TEST(OutgoingMessages, OnlyACountBelowZeroIsDamage) {
    const Bytes two = test::OutgoingMessageFile(
        {{true, "100000000000", "a", 600}, {true, "010000000000", "b", 600}}, kShift);
    const Bytes countOnly(20, 0);
    struct Row {
        const Bytes* file;
        std::int32_t count;
        const char* problem;
    };
    const Row rows[] = {
        {&two, 0, ""},
        {&two, 1, ""},
        {&two, 2, ""},
        {&two, 3, ""},
        {&two, 32767, ""},
        {&two, -1, "MESS353.DAT is damaged (count -1, holds 2)"},
        {&two, -32768, "MESS353.DAT is damaged (count -32768, holds 2)"},
        {&countOnly, 0, ""},
        {&countOnly, 1, ""},
        {&countOnly, -1, "MESS353.DAT is damaged (count -1, holds 0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("count " + std::to_string(row.count) + " over " + std::to_string(row.file->size()) + " bytes");
        Bytes file = *row.file;
        PutInt16(file, 1, row.count);
        EXPECT_EQ(OutgoingCountProblem(file, "MESS353.DAT"), row.problem);
    }
    EXPECT_EQ(OutgoingCountProblem(Bytes{}, "MESS353.DAT"), "");
    EXPECT_EQ(OutgoingCountProblem(Bytes{0xFF}, "MESS353.DAT"), "");  // too short for a count word
}

// A message whose bytes do not reach past its position + 610 is an empty
// message with no recipients, whatever the count says: the compile reads
// those before it and nothing from it on. A file whose count says 2 but that
// ends after the first message's text (a write of the second message that
// failed after its count) gives the first message alone. Text bytes of a
// readable message that lie past the end read as 0.
TEST(OutgoingMessages, AMessageWhoseBytesDoNotReachPastItsEndIsEmpty) {
    const Bytes two = test::OutgoingMessageFile(
        {{true, "010010000001", "first", 600}, {true, "100000000000", "second", 600}}, kShift);
    const std::size_t second = OutgoingMessagePosition(2);
    ASSERT_EQ(second, 637u);
    struct Row {
        std::size_t size;  // bytes kept of the file, count 2 in every case
        std::size_t read;  // messages read
        std::size_t zeros;  // text bytes of message 2 read as 0
    };
    const Row rows[] = {
        {20, 0, 0},          {631, 0, 0},         {632, 1, 0},         {635, 1, 0},
        {636, 1, 0},         {second + 609, 1, 0}, {second + 610, 1, 0}, {second + 611, 2, 3},
        {second + 613, 2, 1}, {second + 614, 2, 0}, {two.size(), 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.size) + " bytes");
        const Bytes file(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(row.size));
        ASSERT_EQ(GetInt16(file, 1), 2);
        const auto messages = ReadOutgoingMessages(file);
        ASSERT_EQ(messages.size(), row.read);
        if (row.read >= 1) {
            EXPECT_TRUE(messages[0].live);
            EXPECT_EQ(messages[0].recipients, (std::array<bool, 12>{false, true, false, false, true, false, false,
                                                                   false, false, false, false, true}));
            EXPECT_EQ(messages[0].lengthField, 600);
            if (row.size >= 635) {
                EXPECT_EQ(UnshiftMessageText(messages[0].text, kShift), Padded("first"));
            }
        }
        if (row.read == 2) {
            EXPECT_TRUE(messages[1].live);
            EXPECT_TRUE(messages[1].recipients[0]);
            const std::string expected = ShiftMessageText(Padded("second"), kShift);
            EXPECT_EQ(messages[1].text.substr(0, 600 - row.zeros), expected.substr(0, 600 - row.zeros));
            EXPECT_EQ(messages[1].text.substr(600 - row.zeros), std::string(row.zeros, '\0'));
        }
        EXPECT_EQ(OutgoingCountProblem(file, "MESS353.DAT"), "");
    }
}

}  // namespace
}  // namespace vk
