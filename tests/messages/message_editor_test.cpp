#include "messages/message_editor.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

constexpr int kEditorShift = 13;

std::string Lines(int n, const std::string& line) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\r\n";
    return out;
}

TEST(EditorLineRule, ThirteenEndedLinesAtMost) {
    struct Row {
        const char* what;
        std::string text;
        std::optional<std::size_t> keeps;  // nothing: the text stays
    };
    const Row rows[] = {
        {"13 full lines and 38 more", std::string(545, 'a'), std::nullopt},
        {"a 546th character", std::string(546, 'a'), 545},
        {"over 600", std::string(700, 'a'), 545},
        {"13 typed lines, a short 14th", Lines(13, "abc") + "abc", std::nullopt},
        {"a CR on the 14th line", Lines(13, "abc") + "abc\r", Lines(13, "abc").size() + 3},
        // After a CR LF the LF counts on the next line: 37 more characters fit.
        {"14th line full after CR LF", Lines(13, "x") + std::string(37, 'b'), std::nullopt},
        {"14th line one over after CR LF", Lines(13, "x") + std::string(38, 'b'), Lines(13, "x").size() + 37},
        {"empty", "", std::nullopt},
    };
    for (const Row& r : rows) {
        const auto cut = CutToEditorLines(r.text);
        if (!r.keeps) {
            EXPECT_FALSE(cut) << r.what;
            EXPECT_EQ(EditorLines(r.text), r.text) << r.what;
        } else {
            ASSERT_TRUE(cut) << r.what;
            EXPECT_EQ(*cut, r.text.substr(0, *r.keeps)) << r.what;
        }
    }
}

TEST(EditorSend, ShowsTheTextWrappedAsItWillBeSent) {
    const std::string text = "We come in peace and wish to trade minerals with your fine race";
    const std::string shown = SendPreviewText(text, kEditorShift);
    // Wrapped at 39 with CR LF, blank padding kept as far as the line rule lets it.
    EXPECT_EQ(shown.substr(0, 41), "We come in peace and wish to trade \r\nmine");
    EXPECT_FALSE(CutToEditorLines(shown));
    EXPECT_EQ(SendPreviewText("", kEditorShift).find_first_not_of(" \r\n"), std::string::npos);
}

TEST(EditorSend, NeverDropsWords) {
    // A box full of short words: the wrap moves every word that straddles a
    // line end to the next line, so the wrapped text needs more than the 13
    // lines the box holds and the line rule would take words away. The
    // text stays as it was.
    std::string words;
    for (int i = 0; i < 109; ++i) words += "abcd ";
    ASSERT_EQ(words.size(), 545u);
    ASSERT_FALSE(CutToEditorLines(words));
    EXPECT_EQ(SendPreviewText(words, kEditorShift), words);
    // Few words: only blank padding is cut.
    const std::string shown = SendPreviewText(Lines(12, "ab") + std::string(30, 'x') + " " + std::string(30, 'y'), kEditorShift);
    EXPECT_NE(shown.find(std::string(30, 'y')), std::string::npos);
    EXPECT_FALSE(CutToEditorLines(shown));
}

TEST(EditorPaste, InsertsWithoutNulsAndCuts) {
    EXPECT_EQ(PastedText("", 0, "clip"), "clip");
    EXPECT_EQ(PastedText("abcd", 2, std::string("X\0Y", 3)), "abXYcd");
    EXPECT_EQ(PastedText("abcd", 99, "Z"), "abcdZ");
    EXPECT_EQ(PastedText(std::string(590, 'a'), 0, std::string(20, 'b')), std::string(20, 'b') + std::string(580, 'a'));
    EXPECT_EQ(PastedText("", 0, std::string("\0\0", 2)), "");
}

TEST(EditorRecipients, SendRuleAllOthersAndPosition) {
    Recipients r{};
    EXPECT_FALSE(SendAllowed(r, 1));
    r[11] = true;  // the host
    EXPECT_FALSE(SendAllowed(r, 1));
    r[1] = r[2] = true;  // races 2 and 3
    EXPECT_TRUE(SendAllowed(r, 1));
    EXPECT_FALSE(SendAllowed(r, 0));
    ToggleAllOthers(r, 1);
    const Recipients expected{false, false, false, true, true, true, true, true, true, true, true, true};
    EXPECT_EQ(r, expected);  // own race and host unchanged
    EXPECT_EQ(MessagePositionText(2, 5), " 2 / 5");
    EXPECT_EQ(MessagePositionText(0, 0), " 0 / 0");
    EXPECT_EQ(ForwardedText("abc   "), "abc");
    EXPECT_EQ(ForwardedText(std::string(598, 'a') + "   xyz"), std::string(598, 'a'));
}

}  // namespace
}  // namespace vk
