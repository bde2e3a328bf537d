// The incoming messages of a turn (MDATA<n>.DAT) as the message reader sees
// them: the directory of texts, the stored character shift undone, the
// 8-character header, the 21 categories chosen by the header's kind letter,
// the counts per category, the lines of the category and message lists, and
// the search for the next or previous category that holds messages.
//
// A MessageDirectory is one reading of the whole file: every reader action
// reads the file once and works on that copy.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"

namespace vk {

inline constexpr int kMessageCategoryCount = 21;
inline constexpr int kUnsortedCategory = 21;

// "MDATA" + race + ".DAT".
std::string IncomingMessageFileName(int race);

// The name of category 1..21 ("Alien Races" ... "Unsorted"); empty otherwise.
std::string_view MessageCategoryName(int category);

// The category of a kind letter given as its unshifted code: its place in
// the kind letters (case-sensitive), 21 for any other code.
int CategoryOfKindCode(int code);

// What the first 8 characters of an unshifted text say.
struct MessageHeader {
    bool valid = false;     // "(" first, "O", "o" or "-" second, ")" eighth
    bool old = false;       // second character "O" or "o"
    int senderIndex = 0;    // fourth character in "123456789ABC" (any case): 1..12, else 0
    int objectNumber = 0;   // characters 5..7 as a number; 0 when they do not start one
};
MessageHeader ParseMessageHeader(std::string_view text);

class MessageDirectory {
public:
    MessageDirectory() = default;
    // `file` is the whole file; a shorter or empty one holds no messages.
    MessageDirectory(Bytes file, int shift);

    // Reads the race's file whole; a missing or unreadable one holds none
    // (see problem()).
    static MessageDirectory Read(const std::filesystem::path& gameFolder, int race, int shift);

    // Why the file stood there but could not be read, one line naming it;
    // empty when it was read or is missing.
    const std::string& problem() const { return problem_; }

    // N: the message count, 0 for a negative or missing count.
    int count() const { return count_; }

    // Text k (1..N) as stored (shifted); empty for k outside 1..N and for an
    // entry whose position or length lies outside the file.
    std::span<const std::uint8_t> storedText(int k) const;
    std::size_t textLength(int k) const { return storedText(k).size(); }
    // Text k with the shift undone (codes below 0 wrap round to 256 + code).
    std::string text(int k) const;
    // The category of message k, or 0 when its text is shorter than 2
    // characters (such a message belongs to no category). A text of exactly
    // 2 characters has no kind letter and counts as "Unsorted".
    int category(int k) const;

    // Messages per category, index 1..21 (index 0 unused).
    std::array<int, kMessageCategoryCount + 1> countCategories() const;

    // The subject of message k: from character 9 (character 1 in
    // "Unsorted") up to the first CR or the end of the text.
    std::string subject(int k) const;

    // The message numbers of a category, in file order.
    std::vector<int> messagesIn(int category) const;

    // First message of the nearest category above / below `from` that holds
    // messages (the first in file order within it); 0 when there is none.
    int findNextCategoryMessage(int from) const;
    int findPreviousCategoryMessage(int from) const;

private:
    int unshift(std::uint8_t byte) const;

    Bytes file_;
    int shift_ = 0;
    int count_ = 0;
    std::string problem_;
};

// The category list: one line per category that holds messages, in category
// order, with the category of each line.
struct CategoryList {
    std::vector<std::string> lines;     // " 12 Planets"
    std::vector<int> lineCategories;    // CategoryLineMap
    bool anySorted = false;             // some category 1..20 holds messages
};
CategoryList BuildCategoryList(const std::array<int, kMessageCategoryCount + 1>& counts);

// "0007 : subject": the last four digits of the number, then the subject.
std::string MessageListLine(int k, std::string_view subject);
// The lines of a category's message list.
std::vector<std::string> BuildMessageList(const MessageDirectory& directory, int category);
// The message number in the first four characters of a list line; 0 when
// they do not hold one.
int MessageNumberOfLine(std::string_view line);

// The text as the reader shows it: code 0 as "[ 0]", every CR followed by
// an LF, every other LF removed; converted from code page 437 when asked.
std::string MessageDisplayText(std::string_view unshifted, bool translateCodePage);

}  // namespace vk
