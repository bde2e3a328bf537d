// The program ends on SIGTERM (what a desktop sends at log-out, and what
// `timeout` and service managers send) and SIGHUP also after sound or music
// has played, and while a sound is played to its end, in order and without
// leaving a socket behind. The real program runs offscreen on SDL's disk
// audio driver, which writes the mixed samples to a file, and gets the
// signal once its race window shows.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/game_slots.h"
#include "shell/sound.h"
#include "store/preferences.h"
#include "store/bytes.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/tone_wav.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_child.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr int kReachRaceWindowMs = 180000;  // a loaded machine and a sanitizer build are slow
constexpr int kSoundWrittenMs = 180000;
constexpr int kEndWithinMs = 10000;
constexpr int kToneMs = 600;
constexpr int kMusicMs = 300000;  // plays on for as long as any run takes
constexpr int kMusicRate = 2000;
// Two minutes: far longer than the wait from its start to the signal. A
// sound is converted whole to the device's rate as it loads, so that a
// longer one costs seconds of work before it sounds.
constexpr int kLongSoundMs = 120000;
constexpr int kSignalEndWaitMs = 120000;  // the program's own deadline is far shorter

// A program folder whose game slot 1 holds race 1's result (a starship of
// its own among the others', so that the race window's Starships button
// takes a press), with every sound slot playing a tone and a long tone to
// play as music.
fs::path ProgramWithSounds(const test::TempDir& dir) {
    const fs::path program = dir / "program", results = dir.makeDir("results");
    test::MakeStartableProgramFolder(program);
    EXPECT_FALSE(InitGameSlots(program).has_value());
    GameSlotRecord slot = DefaultSlotRecord(1);
    slot.ResultFolder = PadText(results.string(), kSlotFolderLength);
    slot.TurnFolder = PadText(dir.makeDir("turns").string(), kSlotFolderLength);
    slot.RacePlayed[0] = kRacePlayed;
    EXPECT_TRUE(WriteSlotRecord(program, 1, slot));
    test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
    spec.player = 1;
    spec.ships.front() = test::ShipRecordBytes(1, 1, "OWN SHIP");
    test::WriteFile(results / "PLAYER1.RST", test::BuildResult(spec).bytes);

    test::WriteFile(program / "tone.wav", test::ToneWav(kToneMs));
    test::WriteFile(program / "music.wav", test::ToneWav(kMusicMs, kMusicRate));
    std::string slots;
    for (int i = 1; i < kSoundSlotCount - 1; ++i) slots += "EXEPATH+tone.wav\r";
    test::WriteFile(program / kSoundSlotFile, slots);
    return program;
}

// Whether the raw samples (16-bit, the machine's byte order) that the disk
// audio driver writes to a file have held more than silence. Each look
// reads only what was written since the last: the file grows all the while.
class SoundWatch {
public:
    explicit SoundWatch(fs::path file) : file_(std::move(file)) {}

    bool Heard() {
        std::ifstream in(file_, std::ios::binary);
        if (!in) return false;
        in.seekg(static_cast<std::streamoff>(read_));
        std::array<char, 64 * 1024> block{};
        while (!heard_ && in.read(block.data(), block.size()).gcount() > 0) {
            const auto count = static_cast<std::size_t>(in.gcount()) / 2 * 2;
            for (std::size_t i = 0; i < count && !heard_; i += 2) {
                std::int16_t sample = 0;
                std::memcpy(&sample, block.data() + i, 2);
                heard_ = std::abs(sample) > 1000;
            }
            read_ += count;
            in.seekg(static_cast<std::streamoff>(read_));
        }
        return heard_;
    }

private:
    fs::path file_;
    std::size_t read_ = 0;
    bool heard_ = false;
};

// The real program offscreen on the disk audio driver, which writes what it
// plays to `audioFile`.
QProcessEnvironment DiskAudioEnvironment(const fs::path& audioFile) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), QString::fromStdString(audioFile.string()));
    return env;
}

struct SignalCase {
    const char* what;
    std::vector<const char*> presses;  // each pressed whenever its window shows
    bool music;
    int raceWindowsShown;  // the signal comes once the race window has shown this often
    int signalNumber;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.what; }

class TerminationSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignal, EndsTheProgramOnceTheRaceWindowShows) {
    const SignalCase& c = GetParam();
    test::TempDir dir;
    const fs::path program = ProgramWithSounds(dir), audio = dir / "audio.raw";
    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    for (const char* press : c.presses) arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    if (c.music) arguments << QStringLiteral("--test-music") << QString::fromStdString((program / "music.wav").string());

    const fs::path runtime = dir / "run";
    test::RunningChild run(QStringLiteral(VORKAND_PATH), arguments,
                           test::WithRuntimeFolder(DiskAudioEnvironment(audio), runtime));
    ASSERT_TRUE(run.WaitForOutput("shown frmRace\n", c.raceWindowsShown, kReachRaceWindowMs)) << run.output();
    SoundWatch sound(audio);
    ASSERT_TRUE(run.WaitUntil([&] { return sound.Heard(); }, kSoundWrittenMs))
        << "only silence was played\n" << run.output();
    ASSERT_TRUE(run.SignalWithin(c.signalNumber, kEndWithinMs)) << run.output();
    EXPECT_EQ(run.ExitCode(), 0) << run.output();
    EXPECT_EQ(test::EntryNames(runtime), std::vector<std::string>{}) << "a socket was left behind\n" << run.output();
}

// The race list's race buttons play their sound once a race has been loaded
// (the sound switch is the race's preference): each race window goes Back,
// and the race button plays on the way to the next. The music starts with
// the program.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminationSignal,
    ::testing::Values(SignalCase{"AfterASound",
                                 {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                                  "frmRacePick.cmdRace", "frmRace.cmdBack"},
                                 false,
                                 2,
                                 SIGTERM},
                      SignalCase{"WithMusicPlaying",
                                 {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                                  "frmRacePick.cmdRace"},
                                 true,
                                 1,
                                 SIGTERM},
                      SignalCase{"HangUpWithMusicPlaying",
                                 {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                                  "frmRacePick.cmdRace"},
                                 true,
                                 1,
                                 SIGHUP}),
    [](const auto& row) { return std::string(row.param.what); });

// The ship screen plays its sound to the end before it opens. A signal
// meanwhile stops the sound, and the race is left in order (its preference
// file written) as the end on a signal always leaves it.
TEST(TerminationSignalDuringASound, StopsTheSoundAndEndsInOrder) {
    test::TempDir dir;
    const fs::path program = ProgramWithSounds(dir), audio = dir / "audio.raw", runtime = dir / "run";
    test::WriteFile(program / "long.wav", test::ToneWav(kLongSoundMs, kMusicRate));
    test::WriteFile(program / kSoundSlotFile, "NONE\rEXEPATH+long.wav\r");  // slot 2 alone
    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdRace", "frmRace.cmdShip"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    test::RunningChild run(QStringLiteral(VORKAND_PATH), arguments,
                           test::WithRuntimeFolder(DiskAudioEnvironment(audio), runtime));
    ASSERT_TRUE(run.WaitForOutput("shown frmRace\n", 1, kReachRaceWindowMs)) << run.output();
    SoundWatch sound(audio);
    ASSERT_TRUE(run.WaitUntil([&] { return sound.Heard(); }, kSoundWrittenMs))
        << "the ship screen's sound did not play\n" << run.output();
    const fs::path preferences = SlotWorkFolder(program, 1) / PreferencesFileName(1);
    ASSERT_NE(fs::file_size(preferences), kPreferencesFileSize) << "written before the signal";

    ASSERT_TRUE(run.SignalWithin(SIGTERM, kSignalEndWaitMs)) << "the sound held the end back\n" << run.output();
    EXPECT_EQ(run.ExitCode(), 0) << run.output();
    EXPECT_EQ(run.Count("did not end in time"), 0) << "ended by the deadline, not in order\n" << run.output();
    EXPECT_EQ(fs::file_size(preferences), kPreferencesFileSize) << run.output();
    EXPECT_EQ(test::EntryNames(runtime), std::vector<std::string>{}) << "a socket was left behind\n" << run.output();
}

}  // namespace
}  // namespace vk
