// A loaded race for the message and note window tests: the small universe,
// incoming messages of several categories, pictures and sounds in the
// program folder, a recording audio output and the sound slots played.
#pragma once

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "messages/message_directory.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/message_builder.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "turns/message_text.h"

namespace vk::test {

// Keeps the sound files it is asked to play.
class RecordingAudio : public AudioOutput {
public:
    struct Played {
        std::string file;
        bool wait;
    };
    void PlayEffect(const std::string& file, bool wait) override { played.push_back({file, wait}); }
    void StartMusic(const std::string&) override {}
    void StopMusic() override {}
    std::vector<Played> played;
};

inline constexpr int kMessageRace = 3;

// The incoming messages of the fixture: message k at [k - 1].
inline std::vector<std::string> FixtureMessages() {
    return {
        HostMessage('s', '9', 5, "Ship 5 reports\rAll systems well"),  // 1 Ships: own ship 5
        HostMessage('s', '6', 300, "Contact 300\rA foreign ship"),      // 2 Ships: a foreign ship
        HostMessage('p', '4', 20, "Natives on planet 20\rThey trade", true),  // 3 Planets, old
        HostMessage('d', '1', 10, "Space dock at 10"),                  // 4 Space dock: starbase 10
        HostMessage('i', '1', 1, "Ion storm 1 ahead"),                  // 5 Ion Storms
        "No header at all\rsecond line",                                // 6 Unsorted
        HostMessage('p', '3', 30, "Planet 30 grows"),                   // 7 Planets
        HostMessage('h', '1', 0, "Host says hello"),                    // 8 Host
    };
}

class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        loaded = std::make_unique<LoadedUniverse>(Universe::Small(kMessageRace));
        const auto program = loaded->programFolder();
        const auto bmp = program / "bmp";
        std::filesystem::create_directories(bmp);
        std::filesystem::create_directories(program / "wav");
        CurrentSession().pictureFolder = bmp;
        for (const char* name : {"qrx8.bmp", "nrav.bmp", "qrx23.bmp", "qrx208.bmp"}) SavePicture(bmp / name);
        WriteFile(program / "wav" / "qrx8.wav", "RIFF");
        WriteIncoming(FixtureMessages());
        CurrentPreferences().SoundSwitch = -1;
        Sound().Audio = &audio;
        previousHooks = SetNotifyHooks({{}, {}, {}, [this](int slot) { sounds.push_back(slot); }});
    }

    void TearDown() override {
        ResetProgramState();
        SetNotifyHooks(previousHooks);
        Sound().Audio = nullptr;
        loaded.reset();
    }

    static void SavePicture(const std::filesystem::path& path) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "BMP"));
    }

    void WriteIncoming(const std::vector<std::string>& texts) const {
        WriteFile(loaded->gameFolder() / IncomingMessageFileName(kMessageRace),
                  IncomingMessageFile(texts, MessageTextShift()));
    }

    std::filesystem::path game() const { return loaded->gameFolder(); }

    std::unique_ptr<LoadedUniverse> loaded;
    RecordingAudio audio;
    std::vector<int> sounds;
    NotifyHooks previousHooks;
};

}  // namespace vk::test
