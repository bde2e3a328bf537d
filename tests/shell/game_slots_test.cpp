/*
 * Checks the table of eight game slots that lives in GAMESTAT.DAT in the program folder: the first
 * set-up, writing and reading single records, damaged tables, and the text fields that hold folder
 * names. The table tests work in a temporary folder and compare the results of the slot functions
 * with the raw bytes on disk, so the layout is pinned down as well as the round trip. Slot n
 * starts after 206 * (n - 1) bytes, and positions within a record count from 1. The folder-text
 * tests touch no files.
 */
#include "shell/game_slots.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

TEST(GameSlotsTest, AFreshProgramFolderGetsWorkFoldersAndTheDefaultTable) {
    test::TempDir dir;
    ASSERT_FALSE(InitGameSlots(dir.path()).has_value());
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(fs::is_directory(dir / ("KRWORK" + std::to_string(n))));
    const Bytes table = test::ReadFile(dir / "GAMESTAT.DAT");
    ASSERT_EQ(table.size(), 1648u);
    for (int n = 1; n <= 8; ++n) {
        // The number of bytes before the record: slot 3 gives 412, so its name fills positions 597
        // to 616.
        const std::size_t at = 206u * static_cast<std::size_t>(n - 1);
        EXPECT_EQ(GetText(table, at + 185, 20), PadText("Game  " + std::to_string(n), 20));
        EXPECT_EQ(GetText(table, at + 25, 160), std::string(160, ' '));
        for (std::size_t pos = 1; pos <= 23; ++pos) EXPECT_EQ(GetByte(table, at + pos), 0);
        EXPECT_EQ(GetInt16(table, at + 205), 0);
    }
    EXPECT_EQ(ReadSlotNames(dir.path())[2], "Game  3");

    // A second start changes nothing; a lower-case work folder counts as present.
    fs::rename(dir / "KRWORK2", dir / "krwork2");
    // Five bytes cannot hold one record, yet the file must survive: set-up does not replace a
    // table that is there, whatever its size.
    test::WriteFile(dir / "GAMESTAT.DAT", "short");
    ASSERT_FALSE(InitGameSlots(dir.path()).has_value());
    // Holds where file names are case-sensitive; elsewhere krwork2 would be found under this name
    // too.
    EXPECT_FALSE(fs::exists(dir / "KRWORK2"));
    EXPECT_EQ(test::ReadFile(dir / "GAMESTAT.DAT").size(), 5u);
}

// Each slot, the first and the last too, is written at its own place and read
// back; the other slots keep their records.
TEST(GameSlotsTest, SavingWritesOneRecordAndTheSlotNumberAt1650) {
    for (const int slot : {1, 5, 8}) {
        SCOPED_TRACE(slot);
        test::TempDir dir;
        ASSERT_FALSE(InitGameSlots(dir.path()).has_value());
        GameSlotRecord record = ReadSlotRecord(dir.path(), slot);
        EXPECT_EQ(record, DefaultSlotRecord(slot));
        record.RacePlayed[2] = kRacePlayed;
        record.ResultFolder = PadText("/games/results" + std::to_string(slot), 80);
        record.TurnFolder = PadText("/games/turns", 80);
        record.GameName = PadText("Nebula " + std::to_string(slot), 20);
        record.LocalGameFlag = 1;
        ASSERT_TRUE(WriteSlotRecord(dir.path(), slot, record));
        const Bytes table = test::ReadFile(dir / "GAMESTAT.DAT");
        // Eight records fill 1648 bytes; the slot number is a 16-bit word at 1650 and 1651, which
        // leaves position 1649 as a gap of zero.
        ASSERT_EQ(table.size(), 1651u);
        const std::size_t at = 206u * static_cast<std::size_t>(slot - 1);
        EXPECT_EQ(GetText(table, at + 185, 20), record.GameName);
        EXPECT_EQ(GetByte(table, 1649), 0);
        EXPECT_EQ(GetInt16(table, 1650), slot);
        EXPECT_EQ(ReadSlotRecord(dir.path(), slot), record);
        EXPECT_EQ(ReadSlotNames(dir.path())[static_cast<std::size_t>(slot - 1)], "Nebula " + std::to_string(slot));
        // RacePlayed counts from 0 while plays takes the race number, so the entry 2 set above is
        // race 3.
        EXPECT_TRUE(ReadSlotRecord(dir.path(), slot).plays(3));
        EXPECT_FALSE(ReadSlotRecord(dir.path(), slot).plays(4));
        for (int other = 1; other <= 8; ++other) {
            if (other == slot) continue;
            EXPECT_EQ(ReadSlotRecord(dir.path(), other), DefaultSlotRecord(other)) << other;
        }
        EXPECT_EQ(DecodeSlotRecord(EncodeSlotRecord(record)), record);
    }
}

TEST(GameSlotsTest, DamagedTablesReadAsWhatTheyHold) {
    test::TempDir dir;
    test::WriteFile(dir / "GAMESTAT.DAT", Bytes(300, 0xFF));
    const GameSlotRecord first = ReadSlotRecord(dir.path(), 1);
    EXPECT_EQ(first.RacePlayed[0], -1);
    const GameSlotRecord second = ReadSlotRecord(dir.path(), 2);  // 94 bytes there, the rest reads as zero
    // The name starts at position 185 of the record, past the 94 bytes held, so it comes back as
    // zeros and not as blanks.
    EXPECT_EQ(second.GameName, std::string(20, '\0'));
    // Slot numbers outside 1 to 8 give an empty record on reading and a refusal on writing.
    EXPECT_EQ(ReadSlotRecord(dir.path(), 9), GameSlotRecord{});
    EXPECT_FALSE(WriteSlotRecord(dir.path(), 0, first));
}

TEST(GameSlotsTest, FolderTextsBlankOrTooLong) {
    EXPECT_FALSE(FolderFromText(std::string(80, ' ')).has_value());
    EXPECT_EQ(FolderFromText("  /games/a b  ").value(), fs::path("/games/a b"));
    EXPECT_EQ(FolderFieldText("/x").value(), PadText("/x", 80));
    EXPECT_EQ(FolderFieldText(std::string(80, 'a')).value().size(), 80u);
    EXPECT_FALSE(FolderFieldText(std::string(81, 'a')).has_value());
    EXPECT_NE(FolderTooLongText(std::string(81, 'a')).find("81 characters"), std::string::npos);
}

// A folder is stored as the file system's bytes of its name and must read
// back as the same folder; one that would not is refused whole.
TEST(GameSlotsTest, FolderNamesStoredAsTheirOwnBytesOrRefused) {
    // The literal is split because b and e are hex digits and would otherwise be taken into the
    // escape before them.
    const std::string umlaut = "/games/\xC3\x9C" "ber";  // "Über" in UTF-8
    ASSERT_TRUE(FolderFieldText(umlaut).has_value());
    EXPECT_EQ(FolderFromText(*FolderFieldText(umlaut)).value(), fs::path(umlaut));
    EXPECT_TRUE(FolderFieldProblem(umlaut).empty());
    std::string wide = "/" + std::string(60, 'a');
    for (int i = 0; i < 10; ++i) wide += "\xC3\x9C";  // 71 letters, 81 bytes
    // The first two would lose their outer blank when FolderFromText trims the field; the wide one
    // fits 80 letters but not 80 bytes.
    const std::string cases[] = {
        " /games/lead", "/games/trail ", "/games/tab\there", "/games/line\rend",
        wide,
    };
    for (const std::string& folder : cases) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(FolderFieldText(folder).has_value());
        EXPECT_FALSE(FolderFieldProblem(folder).empty());
    }
}

}  // namespace
}  // namespace vk
