/*
 * Checks the file of outgoing messages from its bytes up to the turn compiled from it. The file
 * has a 20-byte head that starts with the message count, then slots of 616 bytes. The first tests
 * write and read single slots and close gaps left by deleted ones, comparing whole files byte for
 * byte. The later ones drive OutgoingEditor, which keeps the current message in memory and writes
 * it when the player leaves it or stores. A second editor or MakeTurnFile then reads the same
 * file, so a test must store before it reopens or compiles.
 */
#include "messages/outgoing_messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "messages/message_editor.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "turns/maketurn.h"
#include "turns/message_text.h"

namespace vk {
namespace {

// The same shift goes to the file, the editor and the turn request, and it is used again to undo
// the shift in the compiled texts.
constexpr int kOutgoingShift = 13;
namespace fs = std::filesystem;

// Ids run from 1 to 12, the last being the host. There is no range check here, so ids such as 0 or
// 13 must be tried through the editor and not through this helper.
Recipients Chosen(std::initializer_list<int> ids) {
    Recipients r{};
    for (const int i : ids) r[static_cast<std::size_t>(i - 1)] = true;
    return r;
}

// Positions count from 1, as in GetInt16 and OutgoingSlotPosition; a direct index into the bytes
// needs 1 less.
std::string Slice(const Bytes& b, std::size_t pos, std::size_t length) { return GetText(b, pos, length); }

class OutgoingFile : public ::testing::Test {
protected:
    // The object holds only the path and the settings and reads the disk on each call, so a test
    // can replace the file behind it and go on using it.
    OutgoingMessageFile File(bool translate = false) const { return {dir / "MESS353.DAT", kOutgoingShift, translate}; }
    Bytes Bytes_() const { return test::ReadFile(dir / "MESS353.DAT"); }

    test::TempDir dir;
};

TEST_F(OutgoingFile, SlotLayout) {
    const auto file = File();
    ASSERT_TRUE(file.write(2, 2, {Chosen({2, 5, 12}), "Hello"}));
    const Bytes b = Bytes_();
    // Slot 2 starts at position 637. Counted from there, the flag is at 0, the twelve recipients
    // at 1 to 12, the length word at 13 and 14, and the text at 15 to 614, which makes 615 used
    // bytes.
    const std::size_t p = 21 + 616;
    ASSERT_EQ(b.size(), p + 614);  // the slot's unused last byte is never written
    EXPECT_EQ(GetInt16(b, 1), 2);
    for (std::size_t i = 3; i <= 20; ++i) EXPECT_EQ(b[i - 1], 0) << i;
    EXPECT_EQ(Slice(b, p, 1), "1");
    // One character for each recipient, in id order: places 2, 5 and 12 are set.
    EXPECT_EQ(Slice(b, p + 1, 12), "010010000001");
    EXPECT_EQ(GetInt16(b, p + 13), 600);
    EXPECT_EQ(b[p + 15 - 1], 'H' + kOutgoingShift);
    // Padding is added before the shift, so the byte after the five letters is a shifted blank and
    // not a zero.
    EXPECT_EQ(b[p + 15 + 5 - 1], ' ' + kOutgoingShift);
    EXPECT_EQ(b[p + 614 - 1], ' ' + kOutgoingShift);
    EXPECT_EQ(file.count(), 2);
    EXPECT_EQ(OutgoingSlotPosition(1), 21u);
    EXPECT_EQ(OutgoingSlotPosition(3), 21u + 2 * 616);
}

TEST_F(OutgoingFile, TextsAreCutPaddedShiftedAndCapped) {
    EXPECT_EQ(StoredOutgoingText(std::string(700, 'a'), kOutgoingShift, false), Bytes(600, 'a' + kOutgoingShift));
    EXPECT_EQ(StoredOutgoingText("", kOutgoingShift, false), Bytes(600, ' ' + kOutgoingShift));
    // 0xFA is 250, and 250 + 13 = 263 does not fit a byte, so it is stored as 255.
    EXPECT_EQ(StoredOutgoingText("\xFA", kOutgoingShift, false)[0], 255);

    const auto file = File();
    ASSERT_TRUE(file.write(1, 1, {Chosen({1}), "ten chars!"}));
    EXPECT_EQ(file.read(1).text, "ten chars!" + std::string(590, ' '));
    ASSERT_TRUE(file.write(1, 1, {Chosen({1}), "\xFA"}));
    // Reading takes the shift off the capped byte and gives 242, not the 250 that was written:
    // characters above 242 do not survive the round trip. The cast is needed because char may be
    // signed.
    EXPECT_EQ(static_cast<unsigned char>(file.read(1).text[0]), 255 - kOutgoingShift);
    EXPECT_EQ(file.read(1).recipients, Chosen({1}));
}

TEST_F(OutgoingFile, CodePageTranslation) {
    const auto file = File(true);
    // The literal is split after DF because the following e is a hex digit and would be read as
    // part of the escape.
    ASSERT_TRUE(file.write(1, 1, {Chosen({3}), "Gr\xFC\xDF" "e \xE4"}));  // Grüße ä in Windows-1252
    const Bytes b = Bytes_();
    // The text's first character has index 35 in the file, so its third has index 37. Translation
    // comes before the shift: 129 + 13 = 142 is stored.
    EXPECT_EQ(b[21 + 15 + 2 - 1], 129 + kOutgoingShift);  // ü in code page 437
    EXPECT_EQ(b[21 + 15 + 6 - 1], 132 + kOutgoingShift);  // ä
    EXPECT_EQ(file.read(1).text.substr(0, 7), "Gr\xFC\xDF" "e \xE4");
    // Read without translation, the text shows the stored code page 437 byte, 0x81.
    EXPECT_EQ(File(false).read(1).text.substr(0, 3), "Gr\x81");
}

TEST_F(OutgoingFile, ReadingOddSlots) {
    const auto file = File();
    EXPECT_EQ(file.count(), 0);                       // missing
    EXPECT_EQ(file.read(1), EditedMessage{});
    test::WriteFile(dir / "MESS353.DAT", Bytes{});
    EXPECT_EQ(file.count(), 0);                       // empty
    ASSERT_TRUE(file.write(1, 1, {Chosen({4}), "abc"}));
    Bytes b = Bytes_();

    Bytes longLength = b;
    // Position 21 + 13 is slot 1's length word. A length beyond the 600 bytes of text is cut to
    // 600.
    PutInt16(longLength, 21 + 13, 900);
    test::WriteFile(dir / "MESS353.DAT", longLength);
    EXPECT_EQ(file.read(1).text.size(), 600u);

    Bytes negative = b;
    PutInt16(negative, 21 + 13, -5);
    test::WriteFile(dir / "MESS353.DAT", negative);
    // A negative length gives an empty text, but the recipients are still read.
    EXPECT_EQ(file.read(1), (EditedMessage{Chosen({4}), ""}));

    Bytes dead = b;
    // Index 20 is position 21, the flag of slot 1; a slot that is not flagged '1' reads as blank.
    dead[20] = '0';
    test::WriteFile(dir / "MESS353.DAT", dead);
    EXPECT_EQ(file.read(1), EditedMessage{});

    // A file that does not reach past the slot's 611th byte holds no message there.
    test::WriteFile(dir / "MESS353.DAT", Bytes(b.begin(), b.begin() + 21 + 610));
    // These 631 bytes are the head and 611 bytes of the slot. One byte more and the message is
    // read, although the last three bytes of its text are missing.
    EXPECT_EQ(file.read(1), EditedMessage{});
    test::WriteFile(dir / "MESS353.DAT", Bytes(b.begin(), b.begin() + 21 + 611));
    EXPECT_EQ(file.read(1).text.substr(0, 3), "abc");
    EXPECT_EQ(file.read(0), EditedMessage{});
}

// The gap-closing the editor has always used, in place: right for one
// deleted slot, the reference for its bytes.
void SingleGapCompaction(Bytes& f) {
    // Walks the slots once and moves each live one into the last hole seen. With flags 1001 the
    // hole would go from 2 to 3, slot 4 would land in 3 and slot 2 would stay empty, so this
    // serves as a reference for a single gap only.
    const int n = GetInt16(f, 1);
    int live = 0;
    int hole = 0;
    for (int k = 1; k <= n; ++k) {
        const std::size_t p = OutgoingSlotPosition(k);
        if (f[p - 1] == '0') hole = k;
        if (f[p - 1] != '1') continue;
        ++live;
        if (hole == 0) continue;
        // The copy takes the 15 bytes before the text and the text itself. The slot's unused last
        // byte does not move.
        const std::size_t length = static_cast<std::size_t>(GetInt16(f, p + 13));
        const Bytes moved(f.begin() + static_cast<std::ptrdiff_t>(p - 1),
                          f.begin() + static_cast<std::ptrdiff_t>(p + 14 + length));
        // The source is marked deleted after its bytes were saved in moved, so the copy still
        // carries the flag '1'.
        f[p - 1] = '0';
        std::copy(moved.begin(), moved.end(), f.begin() + static_cast<std::ptrdiff_t>(OutgoingSlotPosition(hole) - 1));
        // The slot just emptied is the next hole, so with flags 1011 slot 3 goes to 2 and then
        // slot 4 to 3.
        hole = k;
    }
    PutInt16(f, 1, live);
}

// A file of slots with these flags; slot k's text names k and its
// recipient is race k mod 11 + 1.
Bytes FileWithFlags(const std::string& flags) {
    Bytes f(20, 0);
    PutInt16(f, 1, static_cast<std::int32_t>(flags.size()));
    for (std::size_t k = 1; k <= flags.size(); ++k) {
        // The filler stays visible in the unused last byte of the slot, so a comparison of whole
        // files also shows whether that byte was moved or cleared.
        Bytes slot(616, 0xEE);
        slot[0] = static_cast<std::uint8_t>(flags[k - 1]);
        // The index k mod 11 runs from 0 to 10, so slot 11 addresses race 1 and the host is never
        // chosen.
        for (int i = 0; i < 12; ++i) slot[1 + i] = (i == static_cast<int>(k % 11)) ? '1' : '0';
        PutInt16(slot, 14, 600);
        const Bytes text = StoredOutgoingText("message " + std::to_string(k), kOutgoingShift, false);
        std::copy(text.begin(), text.end(), slot.begin() + 15);
        f.insert(f.end(), slot.begin(), slot.end());
    }
    return f;
}

TEST(OutgoingCompaction, KeepsEveryLiveMessageWhateverItsGaps) {
    // An x is a flag that is neither live nor deleted; such a slot is dropped like a deleted one.
    const char* const rows[] = {"101", "1101", "0111", "1110", "10101", "00111", "0101101", "1001001", "100", "000",
                                "111", "1x01", "0", "1", "110011", "x1x1"};
    for (const std::string flags : rows) {
        const Bytes original = FileWithFlags(flags);
        Bytes image = original;
        const int live = CompactOutgoingImage(image);
        std::vector<int> liveSlots;
        for (std::size_t k = 1; k <= flags.size(); ++k) {
            // The slots that must survive, in their old order: for 0101101 these are 2, 4, 5 and
            // 7, expected afterwards in slots 1 to 4.
            if (flags[k - 1] == '1') liveSlots.push_back(static_cast<int>(k));
        }
        ASSERT_EQ(live, static_cast<int>(liveSlots.size())) << flags;
        EXPECT_EQ(GetInt16(image, 1), live) << flags;
        OutgoingMessageFile unused("", kOutgoingShift, false);
        for (int k = 1; k <= live; ++k) {
            const std::size_t p = OutgoingSlotPosition(k);
            const int from = liveSlots[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(image[p - 1], '1') << flags << " slot " << k;
            EXPECT_EQ(PlainOutgoingText(std::span(image).subspan(p + 14, 600), kOutgoingShift, false).substr(0, 12),
                      PadText("message " + std::to_string(from), 12))
                << flags << " slot " << k;
            // p counts from 1, so image[p] is already the first recipient and from % 11 leads to
            // the one that FileWithFlags set.
            EXPECT_EQ(image[p + static_cast<std::size_t>(from % 11)], '1') << flags << " slot " << k;
        }
        for (std::size_t k = static_cast<std::size_t>(live) + 1; k <= flags.size(); ++k) {
            // Slots behind the last live one must not keep a '1', or a moved message would still
            // stand there as a second copy.
            EXPECT_NE(image[OutgoingSlotPosition(static_cast<int>(k)) - 1], '1') << flags << " slot " << k;
        }
        EXPECT_EQ(image.size(), original.size()) << flags;
        // The reference is right only for exactly one deleted slot and no odd flags; other rows
        // rest on the checks above.
        if (std::count(flags.begin(), flags.end(), '0') == 1 && flags.find('x') == std::string::npos) {
            Bytes reference = original;
            SingleGapCompaction(reference);
            EXPECT_EQ(image, reference) << flags;
        }
    }
}

TEST(OutgoingCompaction, LengthWordsNeverReachIntoAnotherSlot) {
    Bytes image = FileWithFlags("1011");
    // Slots 3 and 4 move down by one. A copy that trusted the length 32000 would run far past its
    // own slot, and -7 would make the size smaller than the fields before the text.
    PutInt16(image, OutgoingSlotPosition(3) + 13, 32000);
    PutInt16(image, OutgoingSlotPosition(4) + 13, -7);
    ASSERT_EQ(CompactOutgoingImage(image), 3);
    EXPECT_EQ(image[OutgoingSlotPosition(3) - 1], '1');  // slot 4's message, its flag untouched by slot 3's copy
    // The length words move along unchanged; compaction does not correct them.
    EXPECT_EQ(GetInt16(image, OutgoingSlotPosition(2) + 13), 32000);
    EXPECT_EQ(GetInt16(image, OutgoingSlotPosition(3) + 13), -7);
    Bytes none = FileWithFlags("");
    EXPECT_EQ(CompactOutgoingImage(none), 0);
    Bytes empty;
    EXPECT_EQ(CompactOutgoingImage(empty), 0);
    // An image without even a head stays empty: no count word is added to it.
    EXPECT_TRUE(empty.empty());
}

TEST_F(OutgoingFile, DeletingASlot) {
    const auto file = File();
    for (int k = 1; k <= 3; ++k) ASSERT_TRUE(file.write(static_cast<std::int16_t>(k), k, {Chosen({k}), "text " + std::to_string(k)}));
    Bytes expected = Bytes_();
    // The expected bytes are made by marking slot 2 deleted and closing the gap with the
    // reference, which is valid here because there is just one gap.
    expected[OutgoingSlotPosition(2) - 1] = '0';
    SingleGapCompaction(expected);

    // The answer is the number of messages left. Message 3 now stands in slot 2, and its old slot
    // keeps its bytes with the flag '0'.
    EXPECT_EQ(file.remove(2), 2);
    EXPECT_EQ(Bytes_(), expected);
    EXPECT_EQ(file.read(1).text.substr(0, 6), "text 1");
    EXPECT_EQ(file.read(2).text.substr(0, 6), "text 3");
    EXPECT_EQ(file.read(2).recipients, Chosen({3}));
    EXPECT_EQ(Bytes_()[OutgoingSlotPosition(3) - 1], '0');

    EXPECT_EQ(file.remove(1), 1);
    // Message 3 has moved down to slot 1 by now, so the same number deletes it as well.
    EXPECT_EQ(file.remove(1), 0);
    EXPECT_EQ(file.count(), 0);
    EXPECT_EQ(file.compact(), 0);
}

TEST_F(OutgoingFile, FilesThatCannotBeRewrittenAreLeftAlone) {
    EXPECT_EQ(File().remove(1), 0);  // missing: nothing to delete
    EXPECT_FALSE(fs::exists(dir / "MESS353.DAT"));
    fs::create_directory(dir / "MESS353.DAT");
    // No value means the file could not be rewritten, as opposed to the 0 above for a missing
    // file. A folder under the file's name gives this without depending on access rights.
    EXPECT_EQ(File().remove(1), std::nullopt);
    EXPECT_TRUE(fs::is_directory(dir / "MESS353.DAT"));
    EXPECT_FALSE(File().write(1, 1, {}));
}

TEST(OutgoingEditorWalk, NewUpDownDeleteAndStore) {
    test::TempDir dir;
    OutgoingEditor editor({dir / "MESS357.DAT", kOutgoingShift, false});
    editor.load();
    EXPECT_EQ(editor.count(), 0);
    EXPECT_EQ(editor.current(), 0);
    EXPECT_FALSE(editor.sendAllowed());

    editor.newMessage();
    EXPECT_EQ(editor.count(), 1);
    EXPECT_EQ(editor.current(), 1);
    EXPECT_EQ(editor.message().text, "");
    EXPECT_EQ(OutgoingMessageFile(dir / "MESS357.DAT", kOutgoingShift, false).count(), 1);  // written blank at once
    editor.toggleRecipient(12);
    EXPECT_FALSE(editor.sendAllowed());  // the host alone
    editor.toggleRecipient(2);
    EXPECT_TRUE(editor.sendAllowed());
    editor.setText("first");
    editor.newMessage();
    editor.setText("second");
    editor.toggleRecipient(5);
    editor.newMessage();
    editor.setText("third");
    EXPECT_EQ(editor.positionText(), " 3 / 3");

    // Down goes to the lower number and up to the higher one. At the last message up stays where
    // it is.
    editor.down();
    EXPECT_EQ(editor.current(), 2);
    // Read back from the file, a text is padded with blanks to 600 characters, so only its start
    // is compared.
    EXPECT_EQ(editor.message().text.substr(0, 6), "second");
    EXPECT_EQ(editor.message().recipients, Chosen({5}));
    editor.up();
    EXPECT_EQ(editor.message().text.substr(0, 5), "third");  // stored on leaving
    editor.up();
    EXPECT_EQ(editor.current(), 3);

    editor.deleteCurrent();  // 3 of 3: message 2 shows, 2 of 2
    EXPECT_EQ(editor.positionText(), " 2 / 2");
    EXPECT_EQ(editor.message().text.substr(0, 6), "second");
    // Down goes to message 1, so this delete takes "first"; "second" moves into slot 1 and is
    // shown.
    editor.down();
    editor.deleteCurrent();
    EXPECT_EQ(editor.positionText(), " 1 / 1");
    EXPECT_EQ(editor.message().text.substr(0, 6), "second");
    editor.deleteCurrent();
    EXPECT_EQ(editor.count(), 0);
    EXPECT_EQ(editor.current(), 0);
    EXPECT_FALSE(editor.sendAllowed());
    editor.deleteCurrent();  // nothing left to delete
    EXPECT_EQ(editor.count(), 0);

    editor.newMessage();
    // Handed text is cut to 600 characters and loses its trailing blanks, and the id given with it
    // becomes the only recipient.
    editor.takeHandedText(std::string(700, 'f') + "   ", 4);
    EXPECT_EQ(editor.message().text, std::string(600, 'f'));
    EXPECT_EQ(editor.message().recipients, Chosen({4}));
    editor.newMessage();
    // 13 is no recipient, so the text is taken and nobody is chosen.
    editor.takeHandedText("hand over   ", 13);
    EXPECT_EQ(editor.message().text, "hand over");
    EXPECT_EQ(editor.message().recipients, Recipients{});
    // The earlier message was written when the new one was added, but the current one still exists
    // only in the editor and needs this call.
    editor.store();
    OutgoingEditor again({dir / "MESS357.DAT", kOutgoingShift, false});
    again.load();
    EXPECT_EQ(again.count(), 2);
    EXPECT_EQ(again.current(), 1);
    EXPECT_EQ(again.message().text.substr(0, 3), "fff");
}

// A text given to the middle message is stored when the player leaves it
// either way and shows again on coming back.
TEST(OutgoingEditorWalk, AnEditIsKeptWhenLeavingUpOrDown) {
    struct Row {
        const char* name;
        // Pointers to members let one loop body run both directions.
        void (OutgoingEditor::*away)();
        void (OutgoingEditor::*back)();
    };
    const Row rows[] = {{"up and back down", &OutgoingEditor::up, &OutgoingEditor::down},
                        {"down and back up", &OutgoingEditor::down, &OutgoingEditor::up}};
    for (const Row& row : rows) {
        test::TempDir dir;
        const OutgoingMessageFile file(dir / "MESS357.DAT", kOutgoingShift, false);
        OutgoingEditor editor(file);
        editor.load();
        for (const char* text : {"one", "two", "three"}) {
            editor.newMessage();
            editor.setText(text);
        }
        // After three new messages the editor stands on the third; one step down reaches the
        // middle one, which has a neighbour on both sides.
        editor.down();
        ASSERT_EQ(editor.current(), 2) << row.name;
        editor.setText("two, edited");
        (editor.*row.away)();
        EXPECT_NE(editor.current(), 2) << row.name;
        // Read through the file and not through the editor, so the edit is known to be on disk
        // before the editor comes back to it.
        EXPECT_EQ(file.read(2).text.substr(0, 11), "two, edited") << row.name;
        (editor.*row.back)();
        ASSERT_EQ(editor.current(), 2) << row.name;
        EXPECT_EQ(editor.message().text.substr(0, 11), "two, edited") << row.name;
    }
}

// Race 3's turn compiled from `work` into `turns`: its message commands.
// A work folder of race 3 that the turn compiler takes: one own ship.
fs::path RaceThreeWork(test::TempDir& dir) {
    const fs::path work = dir.makeDir("work");
    test::RaceFolderFixture fixture;
    fixture.ships = {test::FixtureShip(5, 3)};
    fixture.write(work);
    return work;
}

MakeTurnOutcome MakeTurnOfRace3(const fs::path& work, const fs::path& turns) {
    MakeTurnRequest rq;
    rq.workFolder = work;
    rq.turnFolder = turns;
    rq.race = 3;
    // Filled from index 1 because races count from 1; element 0 stays empty.
    for (int j = 1; j <= 12; ++j) rq.adjectives[static_cast<std::size_t>(j)] = "Race" + std::to_string(j);
    rq.trailer = {667, 13, Bytes(208, 0), Bytes(204, 0)};
    rq.messageShift = kOutgoingShift;
    // A constant in place of chance makes the compiled turn the same on each run.
    rq.random = [] { return 0.5; };
    MakeTurnState state;
    return MakeTurnFile(rq, state);
}

std::vector<test::DecodedCommand> CompiledMessages(const fs::path& work, const fs::path& turns) {
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. A turn that does not decode gives an empty list, after the failure has been
    // recorded.
    EXPECT_EQ(MakeTurnOfRace3(work, turns), MakeTurnOutcome::Written);
    const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER3.TRN"));
    EXPECT_TRUE(turn);
    return turn ? turn->withCode(60) : std::vector<test::DecodedCommand>{};
}

TEST(OutgoingEditorWalk, MessagesReachTheCompiledTurn) {
    test::TempDir dir;
    const fs::path work = RaceThreeWork(dir);
    const fs::path turns = dir.makeDir("turns");

    OutgoingEditor editor({work / OutgoingMessageFileName(3), kOutgoingShift, false});
    editor.load();
    editor.newMessage();
    editor.setText("Peace?\r\nWe offer a treaty.");
    editor.toggleRecipient(2);
    editor.toggleRecipient(12);
    editor.newMessage();
    editor.setText("Deleted before sending");
    editor.toggleRecipient(4);
    editor.newMessage();
    editor.setText("To all others");
    editor.toggleAllOthers(3);
    // From message 3 down to 2, the one to be deleted. Leaving message 3 stores it first, so the
    // delete can move it into slot 2.
    editor.down();
    editor.deleteCurrent();
    editor.store();

    const auto sent = CompiledMessages(work, turns);
    ASSERT_FALSE(sent.empty());
    std::vector<int> recipients;
    for (const auto& c : sent) {
        // Each command starts with the sending race, followed by the recipient as the next word.
        EXPECT_EQ(test::PayloadInt16(c.payload, 0), 3);
        recipients.push_back(test::PayloadInt16(c.payload, 2));
    }
    // One command for each message and recipient: first 2 and 12, then the ten races other than 3.
    // The host is not among "all others".
    EXPECT_EQ(recipients, (std::vector<int>{2, 12, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    const std::string first = UnshiftMessageText(test::PayloadText(sent[0].payload, 4, 600), kOutgoingShift);
    // The CR LF typed in the editor arrives in the turn as a single CR.
    EXPECT_EQ(first.substr(0, 27), "Peace?\rWe offer a treaty.  ");
    const std::string last = UnshiftMessageText(test::PayloadText(sent.back().payload, 4, 600), kOutgoingShift);
    EXPECT_EQ(last.substr(0, 14), "To all others ");
}

// Every way of choosing addressees, at both ends of the races and with the
// host: the recipient field stored in the slot, the SEND rule, the choice
// read back, and the message commands of the compiled turn. Numbers outside
// 1..12 choose nobody.
TEST(OutgoingEditorWalk, AddresseesFromFirstRaceToTheHost) {
    enum class By { Toggles, HandedOver, AllOthers };
    struct Row {
        const char* what;
        By by;
        std::vector<int> ids;
        const char* field;  // races 1..11, then the host
        bool send;
        std::vector<int> sent;
    };
    const std::vector<int> races{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<int> othersThan3{1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    // The send column and the sent column are independent: a message to the host alone fails the
    // SEND rule, but once it is stored the compiler still sends it to 12.
    const Row rows[] = {
        {"race 1 alone", By::Toggles, {1}, "100000000000", true, {1}},
        {"race 11 alone", By::Toggles, {11}, "000000000010", true, {11}},
        {"the host alone", By::Toggles, {12}, "000000000001", false, {12}},
        {"race 11 and the host", By::Toggles, {11, 12}, "000000000011", true, {11, 12}},
        {"all races", By::Toggles, races, "111111111110", true, races},
        {"all races and the host", By::Toggles, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "111111111111", true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"none", By::Toggles, {}, "000000000000", false, {}},
        {"0 and 13 choose nobody", By::Toggles, {0, 13}, "000000000000", false, {}},
        {"chosen twice is not chosen", By::Toggles, {11, 12, 11, 12}, "000000000000", false, {}},
        {"All Others of race 3", By::AllOthers, {}, "110111111110", true, othersThan3},
        {"race 1 handed over", By::HandedOver, {1}, "100000000000", true, {1}},
        {"race 11 handed over", By::HandedOver, {11}, "000000000010", true, {11}},
        {"the host handed over", By::HandedOver, {12}, "000000000001", false, {12}},
        {"13 handed over", By::HandedOver, {13}, "000000000000", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempDir dir;
        const fs::path work = RaceThreeWork(dir);
        const fs::path path = work / OutgoingMessageFileName(3);

        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        ASSERT_TRUE(editor.newMessage());
        editor.setText("To whom it may concern");
        switch (row.by) {
            case By::Toggles:
                // Ids are applied one after another and each call flips the choice, which is how
                // the row 11, 12, 11, 12 ends with nobody chosen.
                for (const int id : row.ids) editor.toggleRecipient(id);
                break;
            // A handed-over row needs at least one id, because front() on an empty list is
            // undefined.
            case By::HandedOver: editor.takeHandedText("To whom it may concern", row.ids.front()); break;
            case By::AllOthers: editor.toggleAllOthers(3); break;
        }
        EXPECT_EQ(editor.sendAllowed(), row.send);
        editor.store();

        // The recipient field starts one past the slot's flag.
        EXPECT_EQ(Slice(test::ReadFile(path), OutgoingSlotPosition(1) + 1, 12), row.field);
        Recipients expected{};
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = row.field[i] == '1';
        OutgoingEditor again({path, kOutgoingShift, false});
        again.load();
        EXPECT_EQ(again.message().recipients, expected);
        EXPECT_EQ(again.sendAllowed(), row.send);

        std::vector<int> sent;
        for (const auto& c : CompiledMessages(work, dir.makeDir("turns"))) sent.push_back(test::PayloadInt16(c.payload, 2));
        EXPECT_EQ(sent, row.sent);
    }
}

// At the largest count a file can hold, a new message is refused with a
// text naming the file, and nothing is written: the file never grows past
// what the editor and the turn compiler read.
TEST(OutgoingEditorWalk, ANewMessageIsRefusedAtTheLargestCount) {
    test::TempDir dir;
    const fs::path path = dir / "MESS357.DAT";
    // Starts one below the limit, so the first new message must still fit and the second must be
    // refused.
    test::WriteFile(path, FileWithFlags(std::string(kOutgoingMaxCount - 1, '1')));
    OutgoingEditor editor({path, kOutgoingShift, false});
    editor.load();
    ASSERT_EQ(editor.problem(), "");
    ASSERT_EQ(editor.count(), kOutgoingMaxCount - 1);
    editor.setText("the last one");
    // Adding a message first stores the text typed into message 1, then writes the new blank slot
    // at the end.
    ASSERT_TRUE(editor.newMessage());
    EXPECT_EQ(editor.count(), kOutgoingMaxCount);
    const Bytes full = test::ReadFile(path);
    EXPECT_LE(full.size(), kDataFileReadLimit);
    EXPECT_EQ(GetInt16(full, 1), kOutgoingMaxCount);

    editor.setText("one more");
    EXPECT_FALSE(editor.newMessage());
    EXPECT_EQ(editor.count(), kOutgoingMaxCount);
    EXPECT_EQ(editor.current(), kOutgoingMaxCount);
    EXPECT_EQ(editor.refusal(),
              "No new message: MESS357.DAT holds " + std::to_string(kOutgoingMaxCount) + " messages, as many as it can.");
    // The refused call leaves the file as it was: even "one more", typed into the current message,
    // has not been written.
    EXPECT_EQ(test::ReadFile(path), full);

    OutgoingEditor again({path, kOutgoingShift, false});
    again.load();
    EXPECT_EQ(again.problem(), "");
    EXPECT_EQ(again.count(), kOutgoingMaxCount);
}

// A count word below 0 makes a damaged file: the editor names it, shows no
// message, and writes nothing however it is driven (new, store, delete, up,
// down), so slot 1 is never written over. A count of 0 is no messages, and a
// new one starts at slot 1. A count beyond the messages the file holds, up to
// the largest a count word takes, counts those it holds: the editor shows
// them, and a new message is added after them with the file made whole.
TEST(OutgoingEditorWalk, OnlyACountBelowZeroIsADamagedFile) {
    struct Row {
        int count;
        std::size_t cut;      // bytes cut from the end of a file of two whole slots
        int reads;            // the messages the editor shows
        const char* problem;  // empty: the file is read
    };
    // Cutting 1 byte takes only the unused last byte, and cutting 2 also takes the last character
    // of the second text. That slot is still read as a message, so the editor shows 2, but it is
    // no longer held whole, which is why the damaged row with the same cut says "holds 1".
    const Row rows[] = {
        {2, 0, 2, ""},
        {1, 0, 1, ""},
        {2, 1, 2, ""},
        {0, 0, 0, ""},
        {3, 0, 2, ""},
        {2, 2, 2, ""},
        {2, 616, 1, ""},
        {100, 0, 2, ""},
        {-1, 0, 0, "MESS357.DAT is damaged (count -1, holds 2)"},
        {-32768, 0, 0, "MESS357.DAT is damaged (count -32768, holds 2)"},
        {-1, 2, 0, "MESS357.DAT is damaged (count -1, holds 1)"},
        {kOutgoingMaxCount + 1, 0, 2, ""},
        {20000, 0, 2, ""},
        {32766, 0, 2, ""},
        {32767, 0, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("count " + std::to_string(row.count) + ", cut " + std::to_string(row.cut));
        test::TempDir dir;
        const fs::path game = dir.makeDir("game");
        const fs::path path = game / "MESS357.DAT";
        Bytes bytes = FileWithFlags("11");
        bytes.resize(bytes.size() - row.cut);
        PutInt16(bytes, 1, row.count);
        test::WriteFile(path, bytes);
        // The whole temporary folder is recorded, so a stray file left beside the message file
        // would show as well.
        const auto before = test::SnapshotEntries(dir.path());

        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        editor.setText("typed");
        if (std::string(row.problem).empty()) {
            EXPECT_EQ(editor.problem(), "");
            EXPECT_EQ(editor.count(), row.reads);
            // The editor opens on message 1, or on 0 when there is none.
            EXPECT_EQ(editor.current(), std::min(row.reads, 1));
            EXPECT_TRUE(editor.newMessage());
            EXPECT_EQ(editor.positionText(), MessagePositionText(row.reads + 1, row.reads + 1));
            const OutgoingMessageFile file(path, kOutgoingShift, false);
            EXPECT_EQ(file.count(), row.reads + 1);
            // The new slot must lie fully inside the file, so a second slot that was cut short has
            // to be filled up before the third is added.
            EXPECT_GE(OutgoingMessagesHeld(fs::file_size(path)), static_cast<std::size_t>(row.reads + 1)) << "whole";
            if (row.reads >= 1) {
                EXPECT_EQ(file.read(1).text.substr(0, 5), "typed");
            }
            continue;
        }
        EXPECT_EQ(editor.problem(), row.problem);
        EXPECT_EQ(editor.count(), 0);
        EXPECT_EQ(editor.current(), 0);
        EXPECT_FALSE(editor.newMessage());
        EXPECT_EQ(editor.refusal(), std::string(row.problem) + ": no message can be written to it.");
        editor.store();
        editor.deleteCurrent();
        editor.up();
        editor.down();
        // The file object refuses on its own too, and not only through the editor: no value comes
        // back, and the bytes stay.
        EXPECT_FALSE(editor.file().remove(1));
        EXPECT_FALSE(editor.file().compact());
        EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
    }
}

// Outgoing message files as a crash or another program may leave them, read
// by the editor and by the turn compiler: both take the same messages (the
// compile sends to the recipients the editor shows, message by message), or
// both call the file damaged. Walked through every message and left with
// nothing typed, the editor leaves the file byte for byte.
TEST(OutgoingEditorWalk, TheEditorAndTheTurnCompilerReadEveryFileAlike) {
    // Both helpers take the file by value, so they change a copy and each row gets its own bytes.
    const auto counted = [](Bytes file, int count) {
        PutInt16(file, 1, count);
        return file;
    };
    const auto cut = [](Bytes file, std::size_t bytes) {
        file.resize(file.size() - bytes);
        return file;
    };
    struct Row {
        const char* name;
        Bytes file;
        int messages;  // -1: damaged
    };
    // Cutting 4 bytes leaves 612 of the last slot, the fewest that still count as a message;
    // cutting 300 leaves 316, so only the first one is read. In "101" the deleted slot still
    // counts as a message but has no recipients: the editor shows, and the turn sends, only 2 and
    // 4.
    const Row rows[] = {
        {"no bytes", {}, 0},
        {"one byte", {5}, 0},
        {"count 0", counted(FileWithFlags("11"), 0), 0},
        {"count 2 holding 2", FileWithFlags("11"), 2},
        {"count 3 holding 2", counted(FileWithFlags("11"), 3), 2},
        {"count 200 holding 3", counted(FileWithFlags("111"), 200), 3},
        {"count 13617 holding 3", counted(FileWithFlags("111"), 13617), 3},
        {"count 20000 holding 2", counted(FileWithFlags("11"), 20000), 2},
        {"count 32767 holding 1", counted(FileWithFlags("1"), 32767), 1},
        {"the last text cut short", cut(FileWithFlags("11"), 4), 2},
        {"the last message cut before its text ends", cut(FileWithFlags("11"), 300), 1},
        {"a deleted message among them", counted(FileWithFlags("101"), 200), 3},
        {"count -1", counted(FileWithFlags("11"), -1), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        const fs::path work = RaceThreeWork(dir);
        const fs::path path = work / OutgoingMessageFileName(3);
        test::WriteFile(path, row.file);

        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        EXPECT_EQ(editor.problem().empty(), row.messages >= 0) << editor.problem();
        EXPECT_EQ(editor.count(), std::max(row.messages, 0));
        // Collected message by message and in ascending recipient order, the order in which the
        // compiled commands are expected, so the two lists can be compared directly.
        std::vector<int> shown;
        for (int k = 1; k <= editor.count(); ++k) {
            // Loading already shows message 1, so the walk steps up only from the second round on.
            if (k > 1) editor.up();
            ASSERT_EQ(editor.current(), k);
            for (int i = 1; i <= kOutgoingRecipients; ++i)
                if (editor.message().recipients[static_cast<std::size_t>(i - 1)]) shown.push_back(i);
        }
        while (editor.current() > 1) editor.down();
        // Nothing was typed, so neither the steps nor this store may write, even where the count
        // word does not match the messages held.
        editor.store();
        EXPECT_EQ(test::ReadFile(path), row.file) << "changed by looking";

        const MakeTurnOutcome outcome = MakeTurnOfRace3(work, dir.makeDir("turns"));
        if (row.messages < 0) {
            // Editor and compiler must agree on damage too; there is no turn to decode in this
            // case.
            EXPECT_EQ(outcome, MakeTurnOutcome::DamagedData);
            continue;
        }
        ASSERT_EQ(outcome, MakeTurnOutcome::Written);
        std::vector<int> sent;
        const auto turn = test::DecodeTurn(test::ReadFile(dir / "turns" / "PLAYER3.TRN"));
        ASSERT_TRUE(turn);
        for (const auto& c : turn->withCode(60)) sent.push_back(test::PayloadInt16(c.payload, 2));
        EXPECT_EQ(sent, shown);
    }
}

// The slot the editor writes for a message with no text and no recipients.
Bytes EmptySlot() {
    // Holds 615 bytes, without the unused last byte, because the editor does not write that byte
    // for the last slot in the file.
    Bytes slot{'1'};
    const std::string none(12, '0');
    slot.insert(slot.end(), none.begin(), none.end());
    // The length word is stored low byte first: 600 becomes 88 and 2.
    slot.push_back(600 % 256);
    slot.push_back(600 / 256);
    slot.insert(slot.end(), 600, ' ' + kOutgoingShift);
    return slot;
}

// A file whose count says 2 but that ends after the first message (the
// write of the second failed after its count): the editor, like the turn
// compiler, reads the one message it holds, " 1 / 1". Looking writes
// nothing; the next write of a message gives the file the count it reads, a
// new message goes after the one held, and a delete leaves none.
TEST(OutgoingEditorWalk, AMessageTheFileDoesNotHoldIsNotCountedAndTheNextWriteMakesTheCountTrue) {
    test::TempDir dir;
    const fs::path path = dir / "MESS353.DAT";
    const Bytes two = test::OutgoingMessageFile(
        {{true, "010000000001", "message one", 600}, {true, "100000000000", "lost", 600}}, kOutgoingShift);
    // 635 is the 20-byte head plus the 615 used bytes of slot 1, so the file ends right after the
    // first text while its count still says 2.
    const Bytes damaged(two.begin(), two.begin() + 635);
    ASSERT_EQ(GetInt16(damaged, 1), 2);
    ASSERT_EQ(ReadOutgoingMessages(damaged).size(), 1u);
    // With a second (new, blank) message after the one held.
    Bytes whole = damaged;
    // A new slot 2 starts at position 637, so the one byte between it and the old end has to be
    // filled, here with a zero.
    whole.push_back(0);  // the first slot's unused byte
    const Bytes empty = EmptySlot();
    whole.insert(whole.end(), empty.begin(), empty.end());

    {
        test::WriteFile(path, damaged);
        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        EXPECT_EQ(editor.problem(), "");
        EXPECT_EQ(editor.positionText(), " 1 / 1");
        EXPECT_EQ(editor.message(), (EditedMessage{Chosen({2, 12}), PadText("message one", 600)}));
        editor.up();
        editor.down();
        editor.store();
        EXPECT_EQ(test::ReadFile(path), damaged);  // looking writes nothing
        editor.toggleRecipient(3);
        editor.store();
        Bytes counted = damaged;
        // The change of one recipient also brings the count word from 2 down to 1, the number the
        // editor read.
        PutInt16(counted, 1, 1);
        counted[OutgoingSlotPosition(1) + 2] = '1';  // recipient 3
        EXPECT_EQ(test::ReadFile(path), counted);
    }
    {
        test::WriteFile(path, damaged);
        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        EXPECT_TRUE(editor.newMessage());
        EXPECT_EQ(editor.positionText(), " 2 / 2");
        // The count word is 2 both before and after: the added message makes it true.
        EXPECT_EQ(test::ReadFile(path), whole);
    }
    {
        test::WriteFile(path, damaged);
        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        editor.deleteCurrent();
        EXPECT_EQ(editor.positionText(), " 0 / 0");
        Bytes none = damaged;
        // Deleting the only message changes just the flag and the count; the text stays in the
        // file, and the file keeps its length.
        PutInt16(none, 1, 0);
        none[OutgoingSlotPosition(1) - 1] = '0';
        EXPECT_EQ(test::ReadFile(path), none);
    }
}

// An outgoing message file that stands there but cannot be read shows no
// message, says why once (naming the file), and is never written: no new
// message, no store, no delete.
TEST(OutgoingEditorWalk, AnUnreadableFileIsNamedAndNeverWritten) {
    test::TempDir dir;
    const fs::path game = dir.makeDir("game");
    const fs::path path = game / "MESS357.DAT";
    {
        // Writes an ordinary file with one message first, so there is something at the path before
        // the odd forms are tried.
        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        editor.newMessage();
        editor.setText("kept");
        editor.store();
    }
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink,
                                    test::Odd::HugeSparse, test::Odd::Unreadable};
    test::ForEachOddForm(game, path, kForms, [&](test::Odd) {
        OutgoingEditor editor({path, kOutgoingShift, false});
        editor.load();
        // find must give 0, which means the text begins with the file's name.
        EXPECT_EQ(editor.problem().find("MESS357.DAT"), 0u) << editor.problem();
        EXPECT_EQ(editor.count(), 0);
        // There is no current message to take this text, so the store that follows has nothing to
        // write.
        editor.setText("lost");
        editor.store();
        EXPECT_FALSE(editor.newMessage());
        // The refusal repeats the problem found on loading and adds the consequence.
        EXPECT_EQ(editor.refusal(), editor.problem() + ": no message can be written to it.");
        editor.deleteCurrent();
        editor.up();
    });
}

}  // namespace
}  // namespace vk
