/*
 * Checks how an incoming message file is turned into texts, headers, categories and list lines.
 * Most tests build such a file in memory with a shift added to its characters, open a
 * MessageDirectory on it with the same shift and compare what comes out by message number, counted
 * from 1. Others damage single directory entries, read the file from a folder, or run a whole
 * result through the unpack first. Throughout, bad input is expected to give empty texts, category
 * 0 or a count of 0.
 */
#include "messages/message_directory.h"

#include <gtest/gtest.h>

#include "support/message_builder.h"
#include "support/odd_files.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "turns/unpack.h"

namespace vk {
namespace {

using test::HostMessage;
using test::IncomingMessageFile;

constexpr int kShift = 13;

// Builds and reads with one shift; two different ones would garble every character.
MessageDirectory Directory(const std::vector<std::string>& texts, int shift = kShift) {
    return MessageDirectory(IncomingMessageFile(texts, shift), shift);
}

TEST(MessageHeader, ReadsTheEightCharacters) {
    struct Row {
        const char* text;
        bool valid, old;
        int sender, object;
    };
    // By position: bracket, mark, kind letter, sender, three characters of number, bracket. In
    // "(op9  7)" the mark 'o' means old, the sender is 9 and "  7" reads as 7. Senders go on past
    // 9 with letters of either case, 'a' being 10 and 'C' 12. A header that is not valid still
    // gives the sender and number found at their places.
    const Row rows[] = {
        {"(-p1012)body", true, false, 1, 12},
        {"(op9  7)", true, true, 9, 7},
        {"(Oxa500)", true, true, 10, 500},
        {"(-xC999)", true, false, 12, 999},
        {"(-xD 12)", true, false, 0, 12},   // sender outside the list
        {"(-x1ab3)", true, false, 1, 0},    // no number
        {"(-x112a)", true, false, 1, 12},   // the number ends at the letter
        {"[-p1012)", false, false, 1, 12},  // wrong opening
        {"(xp1012)", false, false, 1, 12},  // wrong mark
        {"(-p1012]", false, false, 1, 12},  // wrong closing
        {"(-p1", false, false, 1, 0},       // short
        {"", false, false, 0, 0},
    };
    for (const Row& r : rows) {
        const MessageHeader h = ParseMessageHeader(r.text);
        EXPECT_EQ(h.valid, r.valid) << r.text;
        EXPECT_EQ(h.old, r.old) << r.text;
        EXPECT_EQ(h.senderIndex, r.sender) << r.text;
        EXPECT_EQ(h.objectNumber, r.object) << r.text;
    }
}

TEST(MessageCategories, KindLettersAndNames) {
    // Case matters here, unlike for the sender: 'p' is category 6, but 'P' falls to 21 with the
    // unknown letters.
    const std::pair<char, int> rows[] = {{'r', 1}, {'h', 2}, {'p', 6}, {'9', 7}, {'s', 12}, {'a', 20},
                                         {'P', 21}, {'q', 21}, {' ', 21}};
    for (auto [letter, category] : rows) EXPECT_EQ(CategoryOfKindCode(letter), category) << letter;
    // Codes can be negative when a stored byte is smaller than the shift, so they must not be used
    // as a table index unchecked.
    EXPECT_EQ(CategoryOfKindCode(-3), 21);
    EXPECT_EQ(MessageCategoryName(1), "Alien Races");
    EXPECT_EQ(MessageCategoryName(8), "Teraforming");
    EXPECT_EQ(MessageCategoryName(21), "Unsorted");
    EXPECT_EQ(MessageCategoryName(22), "");
}

TEST(MessageDirectory, CountsAndListsByCategory) {
    // The third text has no header; its third character, 'u', stands where the kind letter would
    // and leads to category 21.
    const MessageDirectory d = Directory({HostMessage('p', '1', 12, "Planet twelve\rmore"), HostMessage('p', '2', 40, "Forty"),
                                          "q unsorted line\rsecond", HostMessage('p', '3', 7, "Seven"), "x"});
    EXPECT_EQ(d.count(), 5);
    const auto counts = d.countCategories();
    EXPECT_EQ(counts[6], 3);
    EXPECT_EQ(counts[21], 1);  // the one-character text belongs nowhere
    const CategoryList list = BuildCategoryList(counts);
    // Categories without messages get no line, so a line's place is not its category;
    // lineCategories, kept in step with the lines, leads back to it.
    EXPECT_EQ(list.lines, (std::vector<std::string>{" 3 Planets", " 1 Unsorted"}));
    EXPECT_EQ(list.lineCategories, (std::vector<int>{6, 21}));
    EXPECT_TRUE(list.anySorted);

    // The numbers are those in the file, not places in the list: message 3 is of another category,
    // so 0004 follows 0002.
    EXPECT_EQ(BuildMessageList(d, 6),
              (std::vector<std::string>{"0001 : Planet twelve", "0002 : Forty", "0004 : Seven"}));
    // Without a valid header nothing is cut off, and the subject is the whole first line.
    EXPECT_EQ(BuildMessageList(d, 21), std::vector<std::string>{"0003 : q unsorted line"});
    EXPECT_EQ(d.category(5), 0);

    // Category 21 alone does not count as sorted.
    EXPECT_FALSE(BuildCategoryList(Directory({"--- unsorted"}).countCategories()).anySorted);
}

TEST(MessageDirectory, ListLinesAndTheirNumbers) {
    EXPECT_EQ(MessageListLine(7, "Subject"), "0007 : Subject");
    EXPECT_EQ(MessageListLine(12, ""), "0012 : ");
    // The number field is four characters wide and keeps the last digits.
    EXPECT_EQ(MessageListLine(12345, "x"), "2345 : x");
    EXPECT_EQ(MessageNumberOfLine("0012 : x"), 12);
    EXPECT_EQ(MessageNumberOfLine("   7"), 7);
    // 0 is free to mean "no message" because numbering starts at 1.
    EXPECT_EQ(MessageNumberOfLine(""), 0);
    EXPECT_EQ(MessageNumberOfLine("abcd : x"), 0);
}

TEST(MessageDirectory, TwoCharacterTextIsUnsortedAndShorterIsNothing) {
    const MessageDirectory d = Directory({"ab", "a", ""});
    // Two characters are enough to be listed although there is no kind letter to read; one
    // character gives category 0, which no list shows.
    EXPECT_EQ(d.category(1), 21);
    EXPECT_EQ(d.subject(1), "ab");
    EXPECT_EQ(d.category(2), 0);
    EXPECT_EQ(d.category(3), 0);
    EXPECT_EQ(d.countCategories()[21], 1);
}

TEST(MessageDirectory, KindLetterBelowTheShiftIsNotWrapped) {
    // With a large shift, 'r' is stored as a byte below the shift: the text
    // shows 'r' (codes wrap round), the category does not.
    const int shift = 150;
    // 'r' is 114, and 114 + 150 = 264 is stored as 8. Reading gives 8 - 150 = -142, which as a
    // byte is 114 again, but the category is taken from -142 itself. With shift 13 the stored byte
    // is 127 and both agree.
    const MessageDirectory d = Directory({HostMessage('r', '1', 0, "x")}, shift);
    EXPECT_EQ(d.text(1)[2], 'r');
    EXPECT_EQ(d.category(1), 21);
    EXPECT_EQ(Directory({HostMessage('r', '1', 0, "x")}).category(1), 1);
}

TEST(MessageDirectory, SubjectEndsAtTheFirstCarriageReturn) {
    const MessageDirectory d = Directory({HostMessage('s', '3', 5, "Ship five\rline two"), HostMessage('s', '3', 5, "No break"),
                                          HostMessage('s', '3', 5, "")});
    EXPECT_EQ(d.subject(1), "Ship five");
    EXPECT_EQ(d.subject(2), "No break");
    EXPECT_EQ(d.subject(3), "");
}

TEST(MessageDirectory, NextAndPreviousCategory) {
    // Messages 1..4 in categories 1, 6, 12 and 6.
    const MessageDirectory d = Directory({HostMessage('r', '1', 0, "a"), HostMessage('p', '1', 1, "b"),
                                          HostMessage('s', '1', 1, "c"), HostMessage('p', '1', 2, "d")});
    struct Row {
        int from, next, previous;
    };
    // The result is a message number, 0 when there is none. The search goes to the nearest
    // category that holds messages and takes its first one: back from 12 it gives message 2 of
    // category 6, not 4. The starting category may itself be empty, as 3 is.
    const Row rows[] = {{3, 2, 1}, {12, 0, 2}, {1, 2, 0}, {0, 1, 0}, {21, 0, 3}, {6, 3, 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(d.findNextCategoryMessage(r.from), r.next) << r.from;
        EXPECT_EQ(d.findPreviousCategoryMessage(r.from), r.previous) << r.from;
    }
}

// A directory whose entry `k` is patched after building.
Bytes Patched(std::size_t pos, std::int32_t value, bool wide) {
    // Positions count from 1. The count takes bytes 1 and 2, then each entry has four bytes of
    // text position and two of length. Entry 2 therefore starts at 3 + 6 = 9, with its length at
    // 13.
    Bytes file = IncomingMessageFile({HostMessage('p', '1', 1, "first"), HostMessage('p', '1', 2, "second")}, kShift);
    if (wide) PutInt32(file, pos, value);
    else PutInt16(file, pos, value);
    return file;
}

TEST(MessageDirectory, EntriesOutsideTheFileGiveEmptyTexts) {
    const Bytes good = IncomingMessageFile({HostMessage('p', '1', 1, "first"), HostMessage('p', '1', 2, "second")}, kShift);
    // As positions count from 1, size itself is the last byte and size + 1 the first position
    // outside.
    const std::int32_t size = static_cast<std::int32_t>(good.size());
    struct Row {
        const char* what;
        Bytes file;
    };
    const Row rows[] = {
        {"position 0", Patched(9, 0, true)},
        {"negative position", Patched(9, -40, true)},
        {"position past the end", Patched(9, size + 1, true)},
        {"huge position", Patched(9, 0x7FFFFFFF, true)},
        {"negative length", Patched(13, -2, false)},
        {"length past the end", Patched(13, 100, false)},
        {"count beyond the entries", Patched(1, 30000, false)},
    };
    for (const Row& r : rows) {
        const MessageDirectory d(r.file, kShift);
        // The rows touch only entry 2 or the count, so message 1 must still be read: one bad entry
        // may not spoil the others.
        EXPECT_EQ(d.text(1).substr(0, 8), "(-p1001)") << r.what;
        if (std::string(r.what) != "count beyond the entries") {
            EXPECT_EQ(d.text(2), "") << r.what;
            EXPECT_EQ(d.category(2), 0) << r.what;
        } else {
            // The count claims 30000 messages where two exist; the numbers beyond them give empty
            // texts and add to no category.
            EXPECT_EQ(d.text(3), "");
            EXPECT_EQ(d.text(29999), "");
            EXPECT_EQ(d.countCategories()[6], 2);
        }
    }
    EXPECT_EQ(MessageDirectory(Patched(1, -5, false), kShift).count(), 0);
    EXPECT_EQ(MessageDirectory(Bytes{}, kShift).count(), 0);
    // One byte is too short for the two-byte count.
    EXPECT_EQ(MessageDirectory(Bytes{1}, kShift).count(), 0);
    EXPECT_EQ(Directory({"ab"}).text(0), "");
    EXPECT_EQ(Directory({"ab"}).text(2), "");
}

TEST(MessageDirectory, ReadsTheRaceFileWithoutRegardToCase) {
    test::TempDir dir;
    test::WriteFile(dir / "mdata4.dat", IncomingMessageFile({HostMessage('h', '1', 0, "Host")}, kShift));
    EXPECT_EQ(MessageDirectory::Read(dir.path(), 4, kShift).countCategories()[2], 1);
    EXPECT_EQ(MessageDirectory::Read(dir.path(), 5, kShift).count(), 0);  // missing
    // A folder under the file's name must be taken as no messages, not raise an error.
    std::filesystem::create_directory(dir / "MDATA6.DAT");
    EXPECT_EQ(MessageDirectory::Read(dir.path(), 6, kShift).count(), 0);  // not a file
}

// An incoming message file that stands there but cannot be read holds no
// message and says why, naming the file; a missing one says nothing; neither
// is written.
TEST(MessageDirectory, AnUnreadableFileIsNamed) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "MDATA4.DAT";
    test::WriteFile(file, IncomingMessageFile({HostMessage('h', '1', 0, "Host")}, kShift));
    EXPECT_EQ(MessageDirectory::Read(dir.path(), 4, kShift).problem(), "");
    EXPECT_EQ(MessageDirectory::Read(dir.path(), 5, kShift).problem(), "");  // missing
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink,
                                    test::Odd::HugeSparse, test::Odd::Unreadable};
    test::ForEachOddForm(dir.path(), file, kForms, [&](test::Odd) {
        const MessageDirectory d = MessageDirectory::Read(dir.path(), 4, kShift);
        EXPECT_EQ(d.count(), 0);
        // Position 0 means the text begins with the file's name, not merely that it contains it.
        EXPECT_EQ(d.problem().find("MDATA4.DAT"), 0u) << d.problem();
    });
}

TEST(MessageDisplay, LineEndsZeroCodesAndCodePage) {
    struct Row {
        std::string stored;
        bool translate;
        std::string shown;
    };
    // A carriage return always comes out with one line feed after it, and line feeds standing
    // elsewhere are dropped. The string with a zero in it needs its length given, since a plain
    // literal would end at the zero.
    const Row rows[] = {
        {"a\r\nb", false, "a\r\nb"},
        {"a\rb", false, "a\r\nb"},
        {"a\nb", false, "ab"},
        {"a\r\n\nb", false, "a\r\nb"},
        {std::string("a\0b", 3), false, "a[ 0]b"},
        {"\x94\x81", true, "\xF6\xFC"},
        {"\x94\x81", false, "\x94\x81"},
    };
    for (const Row& r : rows) EXPECT_EQ(MessageDisplayText(r.stored, r.translate), r.shown) << r.stored;
    // A stored byte equal to the shift is code 0.
    const MessageDirectory d(IncomingMessageFile({std::string("(-h1000)\0", 9)}, kShift), kShift);
    // The explicit length 9 keeps the final zero, which is stored as 0 + 13 = 13 and read back as
    // 0.
    EXPECT_EQ(MessageDisplayText(d.text(1), false), "(-h1000)[ 0]");
}

TEST(MessageDirectory, MessagesOfAnUnpackedResult) {
    test::TempDir dir;
    const auto results = dir.makeDir("results");
    const auto work = dir.makeDir("work");
    test::ResultSpec spec;
    spec.player = 3;
    for (const std::string& text : {HostMessage('h', '1', 0, "Welcome\rto the game"), HostMessage('p', '4', 17, "Natives"),
                                    HostMessage('s', '3', 5, "Ship 5 built"), std::string("No header text"),
                                    HostMessage('p', '1', 18, "More natives")}) {
        // The texts go into the result already shifted, so the directory below must be read with
        // the same kShift.
        spec.messages.push_back(test::ShiftedBytes(text, kShift));
    }
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
    // Without a successful unpack there is no message file to read, so the test stops here.
    ASSERT_TRUE(UnpackRace(UnpackRequest{results, work, 3, false}, {}).ok());

    const MessageDirectory d = MessageDirectory::Read(work, 3, kShift);
    ASSERT_EQ(d.count(), 5);
    // The lines follow category numbers, 2, 6, 12 and 21, not the order of the messages; messages
    // 2 and 5 are counted together under Planets.
    EXPECT_EQ(BuildCategoryList(d.countCategories()).lines,
              (std::vector<std::string>{" 1 Host", " 2 Planets", " 1 Ships", " 1 Unsorted"}));
    EXPECT_EQ(BuildMessageList(d, 6), (std::vector<std::string>{"0002 : Natives", "0005 : More natives"}));
    EXPECT_EQ(BuildMessageList(d, 2), std::vector<std::string>{"0001 : Welcome"});
    // The full text keeps its header, which the subjects in the lists above leave out.
    EXPECT_EQ(MessageDisplayText(d.text(1), false), "(-h1000)Welcome\r\nto the game");
}

}  // namespace
}  // namespace vk
