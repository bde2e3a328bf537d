// The limits of an outgoing message's sending form: the wrap width reached
// exactly or missed by one, after the start, a line end or a break; the
// 600-character length; the code shift at both ends of a byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bytes.h"
#include "turns/message_text.h"

namespace vk::message_wrap_bounds_test {

constexpr int kShift = 13;

std::string SentForm(const std::string& plain, int width) {
    return UnshiftMessageText(WrapMessageText(ShiftMessageText(plain, kShift), width, kShift), kShift);
}

std::string Letters(std::size_t n) {
    std::string text(n, 'a');
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// The column counts every character since the last break or line end; a
// blank that brings it to the width puts a break before its word.
TEST(MessageWrapBounds, WidthReachedExactlyOrMissedByOne) {
    struct Case {
        const char* what;
        std::string plain;
        int width;
        std::string expected;  // before padding
    };
    const std::string w36 = Letters(36), w37 = Letters(37);
    const std::vector<Case> cases{
        {"first word one short of the width", "ab cd", 5, "ab cd"},
        {"first word's blank at the width", "abc de", 5, "\rabc de"},
        {"after a line end, one short", "x\rab cd", 5, "x\rab cd"},
        {"after a line end, at the width", "x\rabc de", 5, "x\r\rabc de"},
        {"after a break, one short", "abc ab cd", 5, "\rabc ab cd"},
        {"after a break, at the width", "abc abc de", 5, "\rabc \rabc de"},
        {"a dropped line feed still counts", "a\nb cd", 5, "\rab cd"},
        {"a line end never breaks before its word", "abcdefg\rx", 5, "abcdefg\rx"},
        {"width 39, one short", w36 + " z", 39, w36 + " z"},
        {"width 39, at the width", w37 + " z", 39, "\r" + w37 + " z"},
        {"width 39 after a line end, one short", "x\r" + w36 + " z", 39, "x\r" + w36 + " z"},
        {"width 39 after a line end, at the width", "x\r" + w37 + " z", 39, "x\r\r" + w37 + " z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SentForm(c.plain, c.width), PadText(c.expected, kMessageTextLength));
    }
}

TEST(MessageWrapBounds, SendingFormIsExactlySixHundredCharacters) {
    struct Case {
        std::size_t length;
        std::string expected;
    };
    const std::vector<Case> cases{
        {599, Letters(599) + " "},
        {600, Letters(600)},
        {601, Letters(600)},
        {0, std::string(600, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters");
        EXPECT_EQ(SentForm(Letters(c.length), kMessageWrapWidth), c.expected);
    }
}

// Codes are held to 0..255 at either end of the shift, and only past it.
TEST(MessageWrapBounds, ShiftHeldExactlyAtTheEndsOfAByte) {
    struct Case {
        int code, raised, lowered;
    };
    const std::vector<Case> cases{
        {242, 255, 229}, {243, 255, 230}, {255, 255, 242}, {13, 26, 0}, {12, 25, 0}, {14, 27, 1}, {0, 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        const std::string one(1, static_cast<char>(c.code));
        EXPECT_EQ(static_cast<unsigned char>(ShiftMessageText(one, kShift)[0]), c.raised);
        EXPECT_EQ(static_cast<unsigned char>(UnshiftMessageText(one, kShift)[0]), c.lowered);
    }
}

}  // namespace vk::message_wrap_bounds_test
