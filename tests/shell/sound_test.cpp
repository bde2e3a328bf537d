#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sound.h"
#include "store/files.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Records what the sound and help layer is asked to do.
struct RecordingAudio : AudioOutput {
    // One list serves all three functions, so that the order between effects, music and stops can
    // be compared too.
    std::vector<std::string> calls;
    void PlayEffect(const std::string& file, bool wait) override { calls.push_back((wait ? "wait " : "play ") + file); }
    void StartMusic(const std::string& file) override { calls.push_back("music " + file); }
    void StopMusic() override { calls.push_back("stop"); }
};

struct RecordingHelp : HelpViewer {
    std::vector<std::string> calls;
    void Sync(const fs::path& file) override { calls.push_back("sync " + file.filename().string()); }
    void Command(const fs::path& file, std::int32_t command, std::int32_t data) override {
        calls.push_back("command " + std::to_string(command) + " " + std::to_string(data));
    }
    void ReportMissing(const fs::path& file) override { calls.push_back("missing " + file.filename().string()); }
};

// --- the slot file grammar -------------------------------------------------------

struct GrammarCase {
    // Shown as the case's title and also turned into the test name, so it must stay unique once
    // punctuation and blanks have become underscores.
    const char* what;
    std::string file;
    std::vector<std::pair<int, SlotEntry>> expected;  // every other slot stays empty
};

class SlotGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(SlotGrammar, FillsTheSoundTable) {
    const GrammarCase& c = GetParam();
    SoundSlotTable table{};
    FillSlotTable(table, BytesOf(c.file), "/prog", kSoundSlotLimit);
    // Starts out empty and receives just the listed slots. Comparing the whole table then also
    // catches an entry that landed in a slot the case did not name, slot 0 included.
    SoundSlotTable expected{};
    for (const auto& [slot, entry] : c.expected) expected[static_cast<std::size_t>(slot)] = entry;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_EQ(table[slot], expected[slot]) << "slot " << slot << ": " << table[slot].FileName;
    }
}

// A line ends at its carriage return; line feeds, blanks and tabs are dropped, so text with line
// feeds alone never completes a line. Numbering starts at 1. Comments and lines of up to three
// characters take no number: after a.wav, the lines ab, abc and x are passed over and zap.wav gets
// slot 2. NONE does take one: as the third line it leaves slot 3 empty and four.wav lands in slot
// 4. ReMaRk.wav counts as a comment because its first three letters are REM in mixed case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotGrammar,
    ::testing::Values(
        GrammarCase{"plain names in order", "boom.wav\r\nzap.wav\r\n", {{1, {"boom.wav", 1}}, {2, {"zap.wav", 1}}}},
        GrammarCase{"comments use no slot",
                    "'a comment\rREM another\rrem lower\rReMaRk.wav\rboom.wav\r",
                    {{1, {"boom.wav", 1}}}},
        GrammarCase{"short lines use no slot", "a.wav\rab\rabc\rx\rzap.wav\r", {{1, {"a.wav", 1}}, {2, {"zap.wav", 1}}}},
        GrammarCase{"NONE keeps its slot silent", "one.wav\rtwo.wav\rnone\rfour.wav\r",
                    {{1, {"one.wav", 1}}, {2, {"two.wav", 1}}, {4, {"four.wav", 1}}}},
        GrammarCase{"EXEPATH alone is the program folder", "exepath\r", {{1, {"/prog/", 1}}}},
        GrammarCase{"EXEPATH+ with either slash or none",
                    "EXEPATH+\\snd\\boom.wav\rExePath+/snd/zap.wav\rEXEPATH+hit.wav\r",
                    {{1, {"/prog/snd/boom.wav", 1}}, {2, {"/prog/snd/zap.wav", 1}}, {3, {"/prog/hit.wav", 1}}}},
        GrammarCase{"a short EXEPATH+ line is a plain name", "EXEPATH+a\r", {{1, {"EXEPATH+a", 1}}}},
        GrammarCase{"blanks, tabs and line feeds vanish", " my file\t.wav \n\r", {{1, {"myfile.wav", 1}}}},
        GrammarCase{"line feeds alone make one line", "one.wav\ntwo.wav\n", {}},
        GrammarCase{"the last line needs its carriage return", "one.wav\rtwo.wav", {{1, {"one.wav", 1}}}},
        GrammarCase{"no name is cut at 60 characters",
                    "EXEPATH+" + std::string(70, 'x') + ".wav\r",
                    {{1, {"/prog/" + std::string(70, 'x') + ".wav", 1}}}},
        GrammarCase{"empty file", "", {}}),
    [](const auto& row) {
        // GoogleTest accepts only letters, digits and underscores in these names. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name = row.param.what;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Line n names sn.wav, so a slot's content tells which line filled it and a shift by one shows at
// once.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "s" + std::to_string(i) + ".wav\r";
    return text;
}

TEST(SlotLimits, SoundStopsBeforeTheHundredthAndMusicAfterTheFortieth) {
    struct Case {
        SlotFileLimit limit;
        int lines;
        int lastFilled;
    };
    // With 120 lines the sound table is filled up to slot 99 and slot 100 stays empty; with 45
    // lines the music limit still fills slot 40 and leaves 41 empty. The rows with 99 and 39 lines
    // end because the text runs out.
    for (const Case c : {Case{kSoundSlotLimit, 120, 99}, Case{kSoundSlotLimit, 99, 99}, Case{kMidiSlotLimit, 45, 40},
                         Case{kMidiSlotLimit, 39, 39}}) {
        SCOPED_TRACE(c.lines);
        // Made larger than the sound table so that the slot after the last filled one can be
        // inspected for either limit.
        std::vector<SlotEntry> table(kSoundSlotCount + 30);
        FillSlotTable(table, BytesOf(NumberedLines(c.lines)), "/prog", c.limit);
        EXPECT_EQ(table[c.lastFilled].FileName, "s" + std::to_string(c.lastFilled) + ".wav");
        EXPECT_EQ(table[c.lastFilled + 1], SlotEntry{});
        EXPECT_EQ(table[0], SlotEntry{});
    }
}

// --- loading, playing and help -----------------------------------------------------

class SoundPlaying : public ::testing::Test {
protected:
    void SetUp() override {
        // The state must be replaced before the two pointers are set, since the assignment
        // overwrites the whole object, pointers included.
        Sound() = SoundState{};
        CurrentPreferences() = Preferences{};
        CurrentSession().programFolder = dir.path();
        Sound().Audio = &audio;
        Sound().Help = &help;
    }
    void TearDown() override {
        // The shared state points at audio and help, which are destroyed with the fixture right
        // after this, so those pointers must not stay behind.
        Sound() = SoundState{};
        CurrentPreferences() = Preferences{};
        SetNotifyHooks({});
    }

    test::TempDir dir;
    RecordingAudio audio;
    RecordingHelp help;
};

TEST_F(SoundPlaying, LoadReadsBothFilesAndCreatesAbsentOnes) {
    // The lower-case spelling is deliberate: the loader has to find the file whatever its case,
    // and must not create a second one in capitals beside it. The absent music file is created
    // with no content.
    test::WriteFile(dir / "krsound.ini", "boom.wav\rzap.wav\r");
    LoadSoundConfig(dir.path());
    EXPECT_EQ(Sound().Sounds[2], (SlotEntry{"zap.wav", 1}));
    EXPECT_EQ(Sound().Music, MidiSlotTable{});
    EXPECT_TRUE(fs::exists(dir / "KRMIDI.INI"));
    EXPECT_EQ(fs::file_size(dir / "KRMIDI.INI"), 0u);
    EXPECT_FALSE(fs::exists(dir / "KRSOUND.INI"));  // the file as spelt is used
}

// A slot file that stands there but cannot be read whole (an odd entry, no
// permission, gigabytes of nothing) is named in one warning; the program goes
// on without that list, the other list is read, and no file changes.
TEST_F(SoundPlaying, AnUnreadableSlotFileIsNamedAndTheOtherListRead) {
    const fs::path program = dir.makeDir("program");
    test::WriteFile(program / kSoundSlotFile, "boom.wav\r");
    test::WriteFile(program / kMidiSlotFile, "tune.mid\r");
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink,
                                    test::Odd::HugeSparse, test::Odd::Unreadable};
    struct Row {
        const char* name;
        const char* without;
    };
    for (const Row row : {Row{kSoundSlotFile, "sound effects"}, Row{kMidiSlotFile, "music"}}) {
        test::ForEachOddForm(program, program / row.name, kForms, [&](test::Odd) {
            std::vector<std::string> warnings;
            NotifyHooks recorder;
            recorder.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
            SetNotifyHooks(recorder);
            // Clears the lists filled for the previous form, so that an old entry cannot pass for
            // one read in this round.
            Sound() = SoundState{};
            LoadSoundConfig(program);
            // Taken down before the assertions, because a failed ASSERT leaves the lambda at once
            // and the hook refers to the local warnings list.
            SetNotifyHooks({});
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].find(row.name), 0u) << warnings[0];
            EXPECT_NE(warnings[0].find(std::string("without its ") + row.without), std::string::npos) << warnings[0];
            // True when the music file is the damaged one. The conversion to std::string makes
            // this a comparison of text; two char pointers would be compared by address.
            const bool soundRead = row.name != std::string(kSoundSlotFile);
            const SlotEntry boom{"boom.wav", 1}, tune{"tune.mid", 1};
            EXPECT_EQ(Sound().Sounds[1], soundRead ? boom : SlotEntry());
            EXPECT_EQ(Sound().Music[1], soundRead ? SlotEntry() : tune);
        });
    }
}

TEST_F(SoundPlaying, NothingPlaysUntilTheSoundSwitchIsOn) {
    // "none" takes slot 1, which puts Boom.WAV in slot 2. The file on disk is spelt boom.wav, and
    // that is the spelling the output must receive.
    test::WriteFile(dir / "KRSOUND.INI", "none\rEXEPATH+Boom.WAV\r");
    test::WriteFile(dir / "boom.wav", "RIFF");
    LoadSoundConfig(dir.path());
    InstallSoundHook();
    PlaySoundEffect(2);  // before any race load the switch is off
    PlaySoundEffectWait(2);
    EXPECT_TRUE(audio.calls.empty());

    // On is stored as -1. Of the six requests that follow, the two for slot 2 reach the output.
    CurrentPreferences().SoundSwitch = -1;
    PlaySoundEffect(1);    // NONE: silent
    PlaySoundEffect(3);    // empty slot
    PlaySoundEffect(101);  // outside the table
    PlaySoundEffect(-1);
    PlaySoundEffect(2);
    PlaySoundEffectWait(2);
    const std::string file = (dir / "boom.wav").string();  // the name matched without regard to case
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"play " + file, "wait " + file}));
}

TEST_F(SoundPlaying, MusicStartsOnlyWithTheSwitchButAlwaysStops) {
    Sound().Music[3] = {"/music/theme.mid", 1};
    // With the switch off this starts nothing, while number 0 on the next line still stops the
    // music. The expected list therefore opens with "stop".
    PlayMidi(3);
    PlayMidi(0);
    CurrentPreferences().MidiSwitch = -1;
    PlayMidi(3);
    PlayMidi(4);   // empty slot
    PlayMidi(41);  // outside the table
    PlayMidi(-2);
    PlayMidi(0);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop", "music /music/theme.mid", "stop"}));
}

TEST_F(SoundPlaying, HelpSynchronisesThenShowsTheTopic) {
    int pumped = 0;
    NotifyHooks hooks;
    hooks.pumpEvents = [&] {
        ++pumped;
        // Writing into the viewer's own list fixes the order: events are pumped after the sync and
        // before the command.
        help.calls.push_back("events");
    };
    SetNotifyHooks(hooks);
    test::WriteFile(dir / "QrxHelp.CHM", "help");
    SetHelpFile(dir.path());
    // The topic reaches the viewer as command 1 with data 67. ShowHelpCommand below hands over its
    // two numbers unchanged, and syncs again first.
    ShowHelpContents(HelpTopic::Ship);
    ShowHelpCommand(2, 5);
    EXPECT_EQ(help.calls, (std::vector<std::string>{"sync QrxHelp.CHM", "events", "command 1 67",
                                                    "sync QrxHelp.CHM", "events", "command 2 5"}));
    EXPECT_EQ(pumped, 2);
}

TEST_F(SoundPlaying, MissingHelpFileIsReportedNotShown) {
    SetHelpFile(dir.path());
    ShowHelpContents(HelpTopic::Race);
    // The report is the sole call: without the file, neither sync nor command follows.
    EXPECT_EQ(help.calls, (std::vector<std::string>{"missing qrxhelp.chm"}));
}

TEST(HelpTopics, WindowsPassTheirTopics) {
    // These numbers are what the viewer receives as data, as 67 for Ship does above, so a changed
    // value would ask for a different topic.
    EXPECT_EQ(HelpTopic::Race, 60);
    EXPECT_EQ(HelpTopic::RacePick, 149);
    EXPECT_EQ(HelpTopic::GameList, 68);
    EXPECT_EQ(HelpTopic::Planet, 12);
    EXPECT_EQ(HelpTopic::Sbase, 66);
    EXPECT_EQ(HelpTopic::Transfer, 84);
}

}  // namespace
}  // namespace vk
