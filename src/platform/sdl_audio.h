// Sound effects and music on SDL2_mixer: WAV effects on one channel (a new
// sound replaces the one playing), MIDI music through the installed General
// MIDI sound font. The audio device is opened on first use; without one the
// program stays silent and says so once on standard error.
#pragma once

#include <functional>
#include <string>

#include "shell/sound.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vk::platform {

class SdlAudio : public AudioOutput {
public:
    // `report` receives the one line about a missing audio device; by
    // default it goes to standard error.
    explicit SdlAudio(std::function<void(const std::string&)> report = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayEffect(const std::string& file, bool wait) override;
    void StartMusic(const std::string& file) override;
    void StopMusic() override;

    // Opens the device when not yet tried; true when it is open.
    bool Open();
    // Effects that started playing, for checks.
    int EffectsStarted() const { return effectsStarted_; }
    // Whether an effect is still sounding, for checks.
    bool EffectPlaying() const;

private:
    void FreeEffect();

    std::function<void(const std::string&)> report_;
    enum class DeviceState { Untried, Open, Missing } state_ = DeviceState::Untried;
    Mix_Chunk* effect_ = nullptr;
    Mix_Music* music_ = nullptr;
    int effectsStarted_ = 0;
};

}  // namespace vk::platform
