/*
 * Checks the sound player, the help viewer and the check for a display against the real classes.
 * The sound tests choose an SDL audio driver through the environment, write files into a temporary
 * folder, ask for effects and music, then compare the player's counters and playing states with
 * the lines it passed to its report callback. The help test puts a recorder in place of the
 * desktop's file viewer and a scripted answer in place of the message box. The display test passes
 * each case its own environment map and arguments, so the machine's real display has no say.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/desktop_help.h"
#include "platform/display_check.h"
#include "platform/sdl_audio.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/tone_wav.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

// Shared ground for the sound tests: a temporary folder for the files, and the lines the player
// reports. Both are members, so they outlive the player that a test creates as a local variable
// and whose callback writes to them.
class SdlSound : public ::testing::Test {
protected:
    // The driver choice belongs to the whole process. Clearing it here, and not at the end of a
    // test, also covers a test that a failed ASSERT leaves early.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    test::TempDir dir;
    std::vector<std::string> reports;
};

TEST_F(SdlSound, PlaysAGeneratedWaveToItsEndOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::WriteFile(dir / "tone.wav", test::ToneWav(300));
    // Long enough to be still sounding when the call that started it returns.
    test::WriteFile(dir / "long.wav", test::ToneWav(30000));
    platform::SdlAudio audio([this](const std::string& line) { reports.push_back(line); });
    ASSERT_TRUE(audio.Open());

    // With true the call returns once the sound has ended; with false it returns while the sound
    // is still playing.
    audio.PlayEffect((dir / "tone.wav").string(), true);
    EXPECT_FALSE(audio.EffectPlaying()) << "the call waited for the sound's end";
    EXPECT_EQ(audio.EffectsStarted(), 1);

    audio.PlayEffect((dir / "long.wav").string(), false);
    audio.PlayEffect((dir / "long.wav").string(), false);  // replaces the first
    EXPECT_TRUE(audio.EffectPlaying()) << "the call returned while the sound plays";
    // One tone and two long sounds: a replaced effect still counts as started.
    EXPECT_EQ(audio.EffectsStarted(), 3);

    audio.PlayEffect((dir / "absent.wav").string(), true);  // nothing, no message
    test::WriteFile(dir / "bad.wav", "not a sound");
    audio.PlayEffect((dir / "bad.wav").string(), true);
    audio.StartMusic((dir / "absent.mid").string());
    audio.StopMusic();
    // The count stays at 3 because neither the absent nor the broken file counts as a started
    // effect.
    EXPECT_EQ(audio.EffectsStarted(), 3);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SdlSound, WithoutAnAudioDeviceStaysSilentAndSaysSoOnce) {
    // SDL has no driver of this name, so opening the device fails even on a machine with working
    // sound.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    test::WriteFile(dir / "tone.wav", test::ToneWav(50));
    platform::SdlAudio audio([this](const std::string& line) { reports.push_back(line); });
    // Open has not been called yet: a play request without a device must be harmless, and the
    // three requests and the later Open must together give a single report.
    audio.PlayEffect((dir / "tone.wav").string(), true);
    audio.PlayEffect((dir / "tone.wav").string(), false);
    audio.StartMusic((dir / "tone.wav").string());
    audio.StopMusic();
    EXPECT_FALSE(audio.Open());
    EXPECT_EQ(audio.EffectsStarted(), 0);
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no audio device"), std::string::npos);
}

// What a sound or music slot may name in place of a sound: a regular file
// within the limit plays; a missing or broken one plays nothing and says
// nothing; anything else is named once on standard error, stays silent and
// never blocks the program; no file of the program folder changes.
TEST_F(SdlSound, OnlyRegularFilesWithinTheLimitArePlayed) {
    namespace fs = std::filesystem;
    using test::Odd;
    // Turns a form into the function that a row stores, so that the table can list odd files by
    // name.
    const auto odd = [](Odd form) { return [form](const fs::path& path) { return test::PutOdd(path, form); }; };
    const auto sparse = [](std::uintmax_t size) {
        return [size](const fs::path& path) { return test::PutSparseFile(path, size); };
    };
    struct Row {
        const char* what;
        std::function<bool(const fs::path&)> put;
        const char* soundSaid;  // what the line about the sound says of the file; nullptr: nothing said
        const char* musicSaid;
        bool plays = false;
        Odd form = Odd::Empty;  // Odd::Unreadable: played by a user without read permission
    };
    // The two limits differ: 16777216 bytes (16 MiB) for a sound, 67108864 (64 MiB) for music. A
    // file of 16777217 bytes is therefore refused by name as a sound but passes the size check as
    // music, where it plays nothing and is not reported.
    const Row rows[] = {
        {"a good file",
         [](const fs::path& path) {
             test::WriteFile(path, test::ToneWav(30000));  // still sounding when the checks look
             return true;
         },
         nullptr, nullptr, true},
        {"a missing file", [](const fs::path& path) { return fs::remove(path); }, nullptr, nullptr},
        {"a wave of 256 channels",  // none in the byte the music player divides by
         [](const fs::path& path) {
             Bytes wave = test::ToneWav(300);
             // Bytes 22 and 23 of the wave header hold the channel count, low byte first: 0 + 1 *
             // 256 = 256, whose low byte is 0.
             wave[22] = 0;
             wave[23] = 1;
             test::WriteFile(path, wave);
             return true;
         },
         nullptr, nullptr},
        {"an empty file", odd(Odd::Empty), nullptr, nullptr},
        {"a FIFO", odd(Odd::Fifo), "is a pipe (FIFO), not a file", "is a pipe (FIFO), not a file"},
        {"a folder", odd(Odd::Folder), "is a folder, not a file", "is a folder, not a file"},
        {"a device", test::PutDeviceLink, "is not a regular file", "is not a regular file"},
        {"a dangling link", odd(Odd::DanglingLink), "is a link to nothing", "is a link to nothing"},
        {"a file of 3 GiB", odd(Odd::HugeSparse), "is too large (3221225472 bytes, at most 16777216 expected)",
         "is too large (3221225472 bytes, at most 67108864 expected)"},
        {"a byte over the sound limit", sparse(platform::kSoundEffectReadLimit + 1),
         "is too large (16777217 bytes, at most 16777216 expected)", nullptr},
        {"a byte over the music limit", sparse(platform::kMusicReadLimit + 1),
         "is too large (67108865 bytes, at most 16777216 expected)",
         "is too large (67108865 bytes, at most 67108864 expected)"},
        {"an unreadable file", odd(Odd::Unreadable), "cannot be opened (Permission denied)", "cannot be opened (Permission denied)", false, Odd::Unreadable},
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path file = dir.makeDir("program/wav") / "boom.wav";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a good file which its function then replaces. The row of the
        // missing file depends on this: fs::remove returns true only if there was something to
        // remove.
        test::WriteFile(file, test::ToneWav(300));
        ASSERT_TRUE(row.put(file));
        // Taken after the odd file is in place, so that a later difference can come only from the
        // playing.
        const auto before = test::SnapshotEntries(dir.path());
        test::RunWithOddForm(row.form, dir.path(), [&] {
            // Engaged for the FIFO row alone, and before the player exists, so that an opening for
            // reading at any point of the playing is noticed.
            std::optional<test::FifoReaderWatch> watch;
            if (fs::is_fifo(file)) watch.emplace(file);
            std::vector<std::string> said;
            platform::SdlAudio audio([&said](const std::string& line) { said.push_back(line); });
            ASSERT_TRUE(audio.Open());
            // Two rounds show that a refusal is reported once, not once per request, while a good
            // file counts as two started effects.
            for (int time = 0; time < 2; ++time) {
                audio.PlayEffect(file.string(), false);
                audio.StartMusic(file.string());
            }
            EXPECT_EQ(audio.EffectsStarted(), row.plays ? 2 : 0);
            EXPECT_EQ(audio.EffectPlaying(), row.plays);
            EXPECT_EQ(audio.MusicPlaying(), row.plays);
            audio.StopMusic();
            // The sound's line comes before the music's, as in the calls above. For the folder row
            // the first line reads "vorkand: the sound", the path, then "stays silent: boom.wav is
            // a folder, not a file."
            std::vector<std::string> expected;
            for (const auto& [what, problem] : {std::pair{"sound", row.soundSaid}, std::pair{"music", row.musicSaid}}) {
                if (problem) {
                    expected.push_back(std::string("vorkand: the ") + what + " " + file.string() +
                                       " stays silent: boom.wav " + problem + ".");
                }
            }
            EXPECT_EQ(said, expected);
            if (watch) {
                EXPECT_EQ(watch->readersSeen(), 0) << "the FIFO was opened for reading";
            }
        });
        EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        // The next row writes its good file under the same path, so a FIFO, folder or link must be
        // gone by then; writing through a link would reach its target instead. The error code
        // keeps a removal that fails from throwing.
        std::error_code error;
        fs::remove_all(file, error);
    }
}

// Music whose format chunks state a channel count the sound library cannot
// hold in its byte (none, or 256 read as none) is not played, whichever of
// its format chunks states it and whatever the container: its player would
// divide by the count and end the program. The same files with a count the
// library holds play.
TEST_F(SdlSound, MusicOfAChannelCountOutsideOneTo255StaysSilent) {
    using test::AiffForm;
    const struct {
        const char* what;
        Bytes file;
        bool plays;
    } rows[] = {
        {"a wave with a second format chunk of no channels", test::ToneWavWithSecondFormat(30000, 0), false},
        {"a wave with a second format chunk of 256 channels", test::ToneWavWithSecondFormat(30000, 256), false},
        {"a wave with a second format chunk of two channels", test::ToneWavWithSecondFormat(30000, 2), true},
        {"an AIFF file of no channels", test::ToneAiff(30000, 0), false},
        {"an AIFF file of 256 channels", test::ToneAiff(30000, 256), false},
        {"an AIFF file of one channel", test::ToneAiff(30000, 1), true},
        {"an AIFF-C file of no channels", test::ToneAiff(30000, 0, AiffForm::AiffC), false},
        {"an AIFF-C file of 256 channels", test::ToneAiff(30000, 256, AiffForm::AiffC), false},
        {"an AIFF-C file of two channels", test::ToneAiff(30000, 2, AiffForm::AiffC), true},
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // One player serves all the rows, so a refused file must also leave it able to play the next
    // good one.
    platform::SdlAudio audio([this](const std::string& line) { reports.push_back(line); });
    ASSERT_TRUE(audio.Open());
    // The wave rows use this name too, so a wave has to play in spite of the .aif ending.
    const auto file = dir / "music.aif";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        test::WriteFile(file, row.file);
        audio.StartMusic(file.string());
        EXPECT_EQ(audio.MusicPlaying(), row.plays);
        // Stops the long tone before the file is rewritten, so that the next row's playing state
        // is its own.
        audio.StopMusic();
    }
    EXPECT_TRUE(reports.empty());
}

// Takes the desktop's URL requests in place of a viewer.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public Q_SLOTS:
    // Qt finds this slot by the name given to setUrlHandler. Renaming it or changing its parameter
    // still compiles, but the requests no longer arrive.
    void Open(const QUrl& url) { urls.push_back(url); }
};

TEST(DesktopHelpViewer, OpensTheHelpFileOrSaysItIsMissing) {
    test::TempDir dir;
    test::WriteFile(dir / "qrxhelp.chm", "help");
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    platform::DesktopHelp help;
    help.Sync(dir / "qrxhelp.chm");
    // Sync alone must not bring up a viewer; the Command call below does.
    EXPECT_TRUE(recorder.urls.empty());
    help.Command(dir / "qrxhelp.chm", 1, 67);
    // The handler is set for the whole process, so it is taken off before the first ASSERT that
    // could leave the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0].toLocalFile().toStdString(), (dir / "qrxhelp.chm").string());

    // Answers the message box with Ok, so that the test does not wait for a user, and keeps the
    // request for the checks below.
    test::ScriptedMsgBox boxes({platform::MsgAnswer::Ok});
    help.ReportMissing(dir / "gone.chm");
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("gone.chm")));
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("missing")));
}

TEST(DisplayCheck, NeedsADisplayUnlessThePlatformNeedsNone) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<const char*> args;
        bool missing;
    };
    // An empty DISPLAY counts as none. A named platform needs its own display: wayland is not
    // served by DISPLAY, but the list "wayland;xcb" is, as one entry that can run is enough. The
    // -platform argument works like the variable.
    const Case cases[] = {
        {{}, {}, true},
        {{{"DISPLAY", ":0"}}, {}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        {{{"DISPLAY", ""}}, {}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, {}, true},
        {{}, {"-platform", "offscreen"}, false},
    };
    for (const Case& c : cases) {
        // The first entry stands for the program's name, as in main; the case's own arguments
        // follow it.
        std::vector<char*> argv{const_cast<char*>("vorkand")};
        for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
        // Keeps a variable that is unset (no value) apart from one set to an empty string, which
        // the case with the empty DISPLAY relies on.
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional(it->second);
        };
        const auto result = platform::MissingDisplay(static_cast<int>(argv.size()), argv.data(), lookup);
        // On a failure this shows the value of the first variable in key order: with DISPLAY and
        // QT_QPA_PLATFORM both set, that is the value of DISPLAY.
        EXPECT_EQ(result.has_value(), c.missing) << (c.env.empty() ? "" : c.env.begin()->second);
        if (result) {
            // The message has to stay a single line, without even a line break at its end.
            EXPECT_EQ(result->find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vk

#include "sound_help_test.moc"
