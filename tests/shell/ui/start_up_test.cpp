#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "planets/ui/frmPlanet.h"
#include "platform/held_connections.h"
#include "platform/single_copy.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmRace.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/fatal.h"
#include "store/preferences.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/leftover_files.h"
#include "support/odd_files.h"
#include "support/others_entries.h"
#include "support/socket_clients.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/tone_wav.h"
#include "support/user_sockets.h"
#include "support/ui/program_state.h"
#include "support/ui/running_program.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::ProcessEvents;

// Types a letter while the control has the focus, as the keyboard would.
void SendKey(QWidget& target, char letter) {
    target.setFocus();
    test::TypeChar(*target.window(), letter);
}

void WriteBitmap(const fs::path& file) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
}

// A program folder the start-up accepts: the pictures (QRX14.BMP and every
// splash picture), the specification files and the sum they give.
void MakeProgramFolder(const fs::path& folder) {
    fs::create_directories(folder / "bmp");
    WriteBitmap(folder / "bmp" / "QRX14.BMP");
    std::set<int> pictures;
    for (int n = 0; n <= 500; ++n) pictures.insert(PlanetPictureNo(static_cast<std::int16_t>(n)));
    for (int p : pictures) WriteBitmap(folder / "bmp" / ("QRX" + std::to_string(p) + ".bmp"));
    test::SpecFileSet::Standard().writeAll(folder);
    test::WriteFile(folder / "vorkand.ini", std::string(kSpecFileSumKey) + "=" + std::to_string(SpecFileCheckSum(folder)) + "\n");
}

struct StartUpAudio : AudioOutput {
    std::vector<std::string> played;
    void PlayEffect(const std::string& file, bool) override { played.push_back(fs::path(file).filename().string()); }
    void StartMusic(const std::string&) override {}
    void StopMusic() override {}
};

void UnloadStartUpWindows() {
    frmMain::UnloadDefault();
    frmGLIST::UnloadDefault();
    frmPlanet::UnloadDefault();
    frmShip::UnloadDefault();
    frmSbase::UnloadDefault();
    frmRace::UnloadDefault();
    ProcessEvents();
}

class StartUpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        MakeProgramFolder(dir.path());
        CurrentSession() = Session{};
        CurrentSession().programFolder = dir.path();
        ProgramSettings() = LoadSettings(dir.path());
        CurrentPreferences() = Preferences{};
        Shell() = ShellState{};
        Sound() = SoundState{};
        Sound().Audio = &audio;
        InstallSoundHook();
    }
    void TearDown() override {
        UnloadStartUpWindows();
        Sound() = SoundState{};
        CurrentPreferences() = Preferences{};
        ProgramSettings() = Settings{};
    }

    test::TempDir dir;
    StartUpAudio audio;
};

TEST_F(StartUpWindow, LoadingRunsTheWholeSequence) {
    test::WriteFile(dir / "KRSOUND.INI", "a.wav\rb.wav\rc.wav\rd.wav\rstart.wav\r");
    frmMain& window = frmMain::Default();
    EXPECT_TRUE(window.IsReady());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Caption(), "Quorvane");
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(window.Label1->Caption(), "Version 3.6.63");
    EXPECT_EQ(window.lbl1->Caption(), "For Windows 32bit");
    EXPECT_FALSE(window.Label2->isVisibleTo(&window));
    EXPECT_FALSE(window.lblLoading->isVisibleTo(&window));
    for (auto* button : {window.cmdStart, window.cmdExit}) {
        EXPECT_TRUE(button->isVisibleTo(&window));
        EXPECT_TRUE(button->isEnabled());
    }
    EXPECT_EQ(window.cmdStart->Caption(), "&Start");
    EXPECT_EQ(window.cmdExit->Caption(), "E&xit");
    EXPECT_EQ(window.focusWidget(), window.cmdStart);
    EXPECT_TRUE(window.Tag.isEmpty());
    EXPECT_FALSE(window.imgBMP->pixmap().isNull());  // every splash picture is there

    EXPECT_EQ(CurrentSession().pictureFolder, dir / "bmp");
    EXPECT_EQ(Sound().Sounds[5].FileName, "start.wav");      // the sound configuration
    EXPECT_TRUE(fs::exists(dir / "KRMIDI.INI"));
    EXPECT_EQ(Sound().HelpFile, dir / "qrxhelp.chm");        // the help file
    EXPECT_EQ(CurrentSpecTables().HullSpecTable, test::SpecFileSet::Standard().hulls);

    // The four windows are loaded, hidden, and the screens skipped their
    // re-layout because they were loaded in advance.
    EXPECT_TRUE(frmPlanet::IsLoaded() && frmShip::IsLoaded() && frmSbase::IsLoaded() && frmRace::IsLoaded());
    EXPECT_FALSE(frmPlanet::Default().isVisible() || frmShip::Default().isVisible() ||
                 frmSbase::Default().isVisible() || frmRace::Default().isVisible());
    EXPECT_EQ(frmPlanet::Default().LayoutPercent, 100);
    EXPECT_EQ(Shell().Dialog.PickedId, 0);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(StartUpWindow, NoSplashWhenPicturesAreSwitchedOff) {
    CurrentPreferences().NoBitmapsOption = -1;
    EXPECT_TRUE(frmMain::Default().imgBMP->pixmap().isNull());
}

TEST_F(StartUpWindow, MissingPicturesEndTheStartWithTheirFatalTexts) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* text;
    };
    const Case cases[] = {
        {"no bmp folder", [&] { fs::remove_all(dir / "bmp"); }, "BMP Files missing"},
        {"no QRX14.BMP", [&] { fs::remove(dir / "bmp" / "QRX14.BMP"); }, "BMP Files not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeProgramFolder(dir.path());
        c.damage();
        FatalCapture fatal;
        EXPECT_THROW(frmMain::Default(), FatalStop);
        EXPECT_EQ(fatal.count(), 1);
        EXPECT_EQ(fatal.last(), c.text);
        EXPECT_FALSE(frmPlanet::IsLoaded());
        UnloadStartUpWindows();
    }
}

TEST_F(StartUpWindow, StartByMouseOrKeyOpensTheGameList) {
    test::WriteFile(dir / "KRSOUND.INI", "a.wav\rb.wav\rc.wav\rd.wav\rstart.wav\r");
    const std::function<void(frmMain&)> ways[] = {
        [](frmMain& w) { w.cmdStart->click(); },
        [](frmMain& w) { SendKey(*w.cmdStart, 'S'); },
        [](frmMain& w) { SendKey(*w.cmdStart, 's'); },
    };
    for (const auto& press : ways) {
        frmMain& window = frmMain::Default();
        press(window);
        EXPECT_TRUE(frmGLIST::IsLoaded() && frmGLIST::Default().isVisible());
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(frmMain::IsLoaded());
        EXPECT_EQ(window.Tag, "X");
        UnloadStartUpWindows();
    }
    EXPECT_TRUE(audio.played.empty());  // the sound switch is off before a race is loaded
    CurrentPreferences().SoundSwitch = -1;
    frmMain::Default().cmdStart->click();
    EXPECT_EQ(audio.played, std::vector<std::string>{"start.wav"});
}

TEST_F(StartUpWindow, ExitByMouseKeyOrCloseBoxEndsTheProgram) {
    const std::function<void(frmMain&)> ways[] = {
        [](frmMain& w) { w.cmdExit->click(); },
        [](frmMain& w) { SendKey(*w.cmdStart, 'x'); },
        [](frmMain& w) { SendKey(*w.cmdStart, 'X'); },
        [](frmMain& w) { w.close(); },
    };
    for (const auto& press : ways) {
        test::EndProgramRecorder ends;
        frmMain& window = frmMain::Default();
        SendKey(*window.cmdStart, 'q');  // other keys do nothing
        EXPECT_TRUE(ends.codes().empty());
        press(window);
        EXPECT_EQ(ends.codes(), std::vector<int>{0});
        EXPECT_FALSE(frmGLIST::IsLoaded());
        UnloadStartUpWindows();
    }
}

// --- the program itself, run as a child process ------------------------------------

// A copy of the program that keeps running while the test looks at it.
class RunningProgram : public test::RunningProgram {
public:
    explicit RunningProgram(const QStringList& arguments)
        : test::RunningProgram(QStringLiteral(VORKAND_PATH), arguments + QStringList{QStringLiteral("--test-trace")}) {}
};

class ProgramStartUp : public ::testing::Test {
protected:
    void SetUp() override { MakeProgramFolder(folder); }
    QStringList Arguments(QStringList more) const {
        return QStringList{QStringLiteral("--program-folder"), QString::fromStdString(folder.string()),
                           QStringLiteral("--test-trace")} + more;
    }
    test::TempDir dir;
    fs::path folder = dir / "prog";
};

TEST_F(ProgramStartUp, MissingPicturesShowTheirFatalTexts) {
    fs::remove(folder / "bmp" / "QRX14.BMP");
    auto result = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmErr.cmdBye"}));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains("fatal error: BMP Files not installed")) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains("shown frmPlanet"));

    fs::remove_all(folder / "bmp");
    result = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmErr.cmdBye"}));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains("fatal error: BMP Files missing")) << result.output.toStdString();
}

// A settings file that stands there but cannot be read would leave the
// host's values unknown: the program stops at once, naming it.
TEST_F(ProgramStartUp, AnUnreadableSettingsFileStopsTheStart) {
    for (const test::Odd odd : {test::Odd::Folder, test::Odd::Fifo, test::Odd::HugeSparse}) {
        SCOPED_TRACE(test::OddName(odd));
        ASSERT_TRUE(test::PutOdd(folder / "vorkand.ini", odd));
        const auto before = test::SnapshotEntries(folder);
        const auto result = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmErr.cmdBye"}));
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("vorkand.ini")) << result.output.toStdString();
        EXPECT_FALSE(result.output.contains("shown frmGLIST"));
        EXPECT_EQ(test::SnapshotEntries(folder), before);
        std::filesystem::remove_all(folder / "vorkand.ini");
    }
}

// So does a value of the settings file that cannot be read as its key
// takes it, naming the key and its text, and a file not read as written
// (UTF-16, a line that is not key=value, a key the program does not know),
// naming the line; a long text is cut in the window. A value written with a
// sign, a comment and tabs, behind a byte-order mark or on lines ended by CR
// alone, is read (the start's check of the specification sum passes only
// with the sum as written).
TEST_F(ProgramStartUp, ASettingsFileNotReadAsWrittenStopsTheStart) {
    const std::string sum = std::string(kSpecFileSumKey) + "=+" + std::to_string(SpecFileCheckSum(folder));
    std::string utf16;
    for (const char c : sum + "\n") utf16 += std::string{c, '\0'};
    const std::string longLine = "host.turn_sum_start: " + std::string(1 << 20, '7');
    const std::pair<std::string, std::string> refused[] = {
        {sum + "\nhost.turn_sum_start=700.0   # our host", "vorkand.ini gives host.turn_sum_start \"700.0\""},
        {sum + "\nhost.message_text_shift=-5", "vorkand.ini gives host.message_text_shift \"-5\""},
        {sum + "\n" + kSpecFileSumKey + "=abc", "vorkand.ini gives spec_file_sum \"abc\""},
        {utf16, "vorkand.ini is saved as UTF-16"},
        {sum + "\n[host]", "vorkand.ini line 2 \"[host]\" is not key=value"},
        {sum + "\rhost.turn_sum_multipler=13", "vorkand.ini line 2 \"host.turn_sum_multipler=13\" gives a key"},
        {sum + "\n" + longLine, "vorkand.ini line 2 \"host.turn_sum_start: " + std::string(39, '7') + "...\" is not"},
    };
    for (const auto& [text, said] : refused) {
        SCOPED_TRACE(said);
        test::WriteFile(folder / "vorkand.ini", text + "\n");
        const auto before = test::SnapshotEntries(folder);
        const auto result = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmErr.cmdBye"}));
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("fatal error: The settings file cannot be read: " + said))
            << result.output.left(2000).toStdString();
        EXPECT_LT(result.output.size(), 4000);
        EXPECT_FALSE(result.output.contains("shown frmMain"));
        EXPECT_EQ(test::SnapshotEntries(folder), before);
    }
    for (const std::string& text : {"\t" + sum + "\t# ours\nhost.turn_sum_start=+700 # our host\n",
                                    "\xEF\xBB\xBF" + sum + "\n", "# ours\r" + sum + "\r"}) {
        SCOPED_TRACE(text);
        test::WriteFile(folder / "vorkand.ini", text);
        const auto result = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmMain.cmdExit"}));
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("shown frmMain")) << result.output.toStdString();
    }
}

TEST_F(ProgramStartUp, ExitByMouseAndByKey) {
    for (const QStringList& way : {QStringList{"--test-press", "frmMain.cmdExit"}, QStringList{"--test-key", "frmMain.x"}}) {
        SCOPED_TRACE(way.join(' ').toStdString());
        const auto result = test::RunChild(VORKAND_PATH, Arguments(way));
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("shown frmMain")) << result.output.toStdString();
        EXPECT_FALSE(result.output.contains("shown frmGLIST"));
    }
}

// Music that the sound library would divide by its channel count to play
// (none, or 256 held as none in its byte), stated by a later format chunk of
// a wave or by an AIFF file, leaves the program running: it starts with the
// music asked for and ends as the player ends it.
TEST_F(ProgramStartUp, MusicOfAChannelCountTheSoundLibraryCannotHoldLeavesTheProgramRunning) {
    const std::pair<const char*, Bytes> files[] = {
        {"no_channels.wav", test::ToneWavWithSecondFormat(3000, 0)},
        {"256_channels.wav", test::ToneWavWithSecondFormat(3000, 256)},
        {"no_channels.aif", test::ToneAiff(3000, 0)},
        {"256_channels.aif", test::ToneAiff(3000, 256)},
    };
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        test::WriteFile(folder / name, bytes);
        const auto result = test::RunChild(
            VORKAND_PATH,
            Arguments({"--test-music", QString::fromStdString((folder / name).string()), "--test-press", "frmMain.cmdExit"}),
            env);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("shown frmMain")) << result.output.toStdString();
    }
}

// The temporary files that killed runs left in the program folder and the
// slot work folders are cleared away at the start; only those of processes
// that have ended, nothing else.
TEST_F(ProgramStartUp, AStartClearsWhatKilledRunsLeft) {
    const fs::path slot = folder / "KRWORK3";
    fs::create_directories(slot);
    const test::PlantedLeftovers inProgramFolder = test::PlantLeftovers(folder, /*ownTemporary=*/false);
    const test::PlantedLeftovers inSlotFolder = test::PlantLeftovers(slot, /*ownTemporary=*/false);
    const auto result = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmMain.cmdExit"}));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(test::PlantedEntriesNow(folder, inProgramFolder), inProgramFolder.staying);
    EXPECT_EQ(test::PlantedEntriesNow(slot, inSlotFolder), inSlotFolder.staying);
}

TEST_F(ProgramStartUp, StartByMouseAndByKeyOpensTheGameList) {
    for (const QStringList& way : {QStringList{"--test-press", "frmMain.cmdStart"}, QStringList{"--test-key", "frmMain.s"}}) {
        SCOPED_TRACE(way.join(' ').toStdString());
        RunningProgram program(Arguments(way));
        EXPECT_TRUE(program.WaitForOutput({"shown frmGLIST", "hidden frmMain"})) << program.Output().toStdString();
        EXPECT_TRUE(program.Running());
    }
}

// A scripted press is one press: the game list's Help, named for the list
// that Start shows, says once that its help file is missing.
TEST_F(ProgramStartUp, AScriptedPressIsOnePress) {
    RunningProgram program(Arguments({"--test-press", "frmMain.cmdStart", "--test-press", "frmGLIST.cmdHelp",
                                      "--test-press", "MsgBox.OK"}));
    ASSERT_TRUE(program.WaitForOutput({"pressed frmGLIST.cmdHelp"})) << program.Output().toStdString();
    EXPECT_EQ(program.Output().count("shown dialog MsgBox"), 1) << program.Output().toStdString();
    EXPECT_EQ(program.Output().count("shown frmGLIST"), 1) << program.Output().toStdString();
}

TEST_F(ProgramStartUp, ASecondStartBringsTheFirstForwardAndEnds) {
    RunningProgram first(Arguments({}));
    ASSERT_TRUE(first.WaitForOutput({"shown frmMain"})) << first.Output().toStdString();

    // Only the user can reach the first copy's socket.
    struct stat info {};
    ASSERT_EQ(::stat(platform::SingleCopy::ServerName(folder).toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    const auto second = test::RunChild(VORKAND_PATH, Arguments({}));
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.output.contains("already running")) << second.output.toStdString();
    EXPECT_FALSE(second.output.contains("shown frmMain"));
    EXPECT_TRUE(first.Running());

    // Another program folder is another program.
    const fs::path other = dir / "other";
    MakeProgramFolder(other);
    const auto third = test::RunChild(VORKAND_PATH, {"--program-folder", QString::fromStdString(other.string()),
                                                     "--test-trace", "--test-press", "frmMain.cmdExit"});
    EXPECT_EQ(third.exitCode, 0);
    EXPECT_TRUE(third.output.contains("shown frmMain")) << third.output.toStdString();
}

// A runtime folder shared with other users is not the program's: another
// user's file at the single-copy socket's name is left as it is, another
// user's socket there is not taken for a running copy, and the program
// starts guarded in the user's folder in the home folder, where a second
// start finds it. Nor does what another user made first in the temporary
// folder, where earlier versions kept the socket, switch the guard off or
// get changed; so without a runtime folder too.
TEST_F(ProgramStartUp, AnotherUsersFileOrSocketInASharedRuntimeFolderIsLeftAlone) {
    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user is only at hand for root";
    struct Row {
        const char* what;
        std::optional<unsigned> mode;  // of the shared folder, which belongs to the other user; none: not set
        bool listening;  // a listening socket at the name, else a file
        std::optional<test::Theirs> inTemp;  // what the other user made at "<temp>/vorkand-<uid>"
    };
    const Row rows[] = {
        {"a file in a folder open to all with the sticky bit", 01777, false, std::nullopt},
        {"a listening socket in a folder others may read", 0755, true, std::nullopt},
        {"a file in a shared folder, their open folder in the temporary folder", 01777, false, test::Theirs::OpenFolder},
        {"a listening socket in a shared folder, their link in the temporary folder", 0755, true,
         test::Theirs::LinkToTheirPrivateFolder},
        {"no runtime folder, their file in the temporary folder", std::nullopt, false, test::Theirs::File},
        {"no runtime folder, their open folder in the temporary folder", std::nullopt, false, test::Theirs::OpenFolder},
    };
    const std::string name = QFileInfo(platform::SingleCopy::ServerName(folder)).fileName().toStdString();
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string number = std::to_string(++n);
        const fs::path temp = dir.makeDir("tmp" + number);
        ASSERT_EQ(::chmod(temp.c_str(), 01777), 0);
        const fs::path home = dir.makeDir("home" + number);
        const fs::path shared = dir.makeDir("run" + number);
        ASSERT_EQ(::chmod(shared.c_str(), row.mode.value_or(01777)), 0);
        ASSERT_EQ(::lchown(shared.c_str(), test::kNobody, test::kNobody), 0);
        std::optional<test::TestUsersListener> listener;
        if (row.listening) {
            ASSERT_TRUE(listener.emplace(shared / name).listening());
        } else {
            test::WriteFile(shared / name, "another user's");
            ASSERT_EQ(::lchown((shared / name).c_str(), test::kNobody, test::kNobody), 0);
        }
        const fs::path oldPlace = temp / ("vorkand-" + std::to_string(::geteuid()));
        if (row.inTemp) {
            ASSERT_TRUE(test::PutTheirs(*row.inTemp, oldPlace));
        }
        const auto before = test::SnapshotEntries(shared);
        const std::string theirsBefore = test::EntryRecord(oldPlace);
        auto env = QProcessEnvironment::systemEnvironment();
        if (row.mode) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(shared.string()));
        } else {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temp.string()));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
        env.remove(QStringLiteral("XDG_STATE_HOME"));

        test::RunningProgram first(QStringLiteral(VORKAND_PATH), Arguments({}), env);
        ASSERT_TRUE(first.WaitForOutput({"shown frmMain"})) << first.Output().toStdString();
        const fs::path own = home / ".local" / "state" / "vorkand" / name;
        EXPECT_TRUE(fs::is_socket(fs::symlink_status(own))) << own;
        // A second start that is let run ends at once all the same.
        const auto second = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmMain.cmdExit"}), env);
        ASSERT_TRUE(second.finished);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_TRUE(second.output.contains("already running")) << second.output.toStdString();
        EXPECT_FALSE(second.output.contains("shown frmMain"));
        EXPECT_TRUE(first.Running());
        EXPECT_EQ(test::SnapshotEntries(shared), before);
        EXPECT_EQ(test::EntryRecord(oldPlace), theirsBefore);
        struct stat info {};
        ASSERT_EQ(::lstat((shared / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, test::kNobody);
    }
}

// Connections that another program of the user opens and never closes are
// held only up to a cap: the first copy keeps listening, and a second start
// still finds it.
TEST_F(ProgramStartUp, IdleConnectionsPastTheCapDoNotStopTheSingleCopySocket) {
    RunningProgram first(Arguments({}));
    ASSERT_TRUE(first.WaitForOutput({"shown frmMain"})) << first.Output().toStdString();
    const QString name = platform::SingleCopy::ServerName(folder);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (std::size_t i = 0; i < platform::kMaxHeldConnections + 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name);
        ASSERT_TRUE(idle.back()->waitForConnected(5000)) << i;
    }
    // The oldest are dropped by the first copy.
    ASSERT_TRUE(test::WaitFor([&] {
        idle.front()->waitForDisconnected(10);
        return idle.front()->state() == QLocalSocket::UnconnectedState;
    }, 15000));
    const auto second = test::RunChild(VORKAND_PATH, Arguments({}));
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.output.contains("already running")) << second.output.toStdString();
    EXPECT_TRUE(first.Running());
}

// A program of the user's that keeps the single-copy socket's queue full
// (connects without waiting, and holds every connection) makes no second
// copy run: a later start ends as a second start does, the first copy's
// socket stays, and once the flood ends a later start finds the copy.
TEST_F(ProgramStartUp, ASecondStartAgainstAFullQueueEndsAndTheFirstCopysSocketStays) {
    RunningProgram first(Arguments({}));
    ASSERT_TRUE(first.WaitForOutput({"shown frmMain"})) << first.Output().toStdString();
    const std::string name = platform::SingleCopy::ServerName(folder).toStdString();
    struct stat before {};
    ASSERT_EQ(::lstat(name.c_str(), &before), 0);
    // Full once the first copy, given a moment each time, takes no more.
    test::FullQueue flood(name);
    ASSERT_TRUE(flood.FillFor([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }))
        << flood.Count() << " connected";

    // The flood goes on while the later start runs: the first copy drops
    // idle connections now and then, and the flood fills their places.
    RunningProgram second(Arguments({"--test-press", "frmMain.cmdExit"}));
    const bool ended = test::WaitFor([&] {
        flood.Fill();
        second.WaitForOutput({"already running"}, 50);
        return !second.Running();
    }, 30000);
    ASSERT_TRUE(ended) << second.Output().toStdString();
    EXPECT_TRUE(second.Output().contains("already running")) << second.Output().toStdString();
    EXPECT_FALSE(second.Output().contains("shown frmMain"));
    struct stat after {};
    ASSERT_EQ(::lstat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(first.Running());

    flood.Close();
    const auto third = test::RunChild(VORKAND_PATH, Arguments({"--test-press", "frmMain.cmdExit"}));
    ASSERT_TRUE(third.finished);
    EXPECT_TRUE(third.output.contains("already running")) << third.output.toStdString();
    EXPECT_TRUE(first.WaitForOutput({"shown frmMain"}));
}

TEST_F(ProgramStartUp, WithoutADisplayEndsWithOneLine) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VORKAND_PATH), Arguments({}));
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    const QByteArray error = process.readAllStandardError();
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(error.contains("no display")) << error.toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

}  // namespace
}  // namespace vk
