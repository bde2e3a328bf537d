// Sound effects and music on SDL2_mixer: WAV effects on one channel (a new
// sound replaces the one playing), MIDI music through the installed General
// MIDI sound font. The audio device is opened on first use; without one the
// program stays silent and says so once on standard error. Only regular files
// within a size limit are played, read whole without blocking on a FIFO; any
// other file that a slot names stays silent and is named once on standard
// error. A sound played to its end stops when the program's end is asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "shell/sound.h"
#include "store/bytes.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vk::platform {

// The largest sound effect and music file played: far above any sound effect
// (16 MiB is some 95 seconds of CD-quality stereo) and any music file, far
// below what would strain memory.
inline constexpr std::uintmax_t kSoundEffectReadLimit = std::uintmax_t{16} << 20;
inline constexpr std::uintmax_t kMusicReadLimit = std::uintmax_t{64} << 20;

class SdlAudio : public AudioOutput {
public:
    // `report` receives the one line about a missing audio device and the
    // one line about each file that cannot be played; by default they go to
    // standard error.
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
    // Whether music is sounding, for checks.
    bool MusicPlaying() const;

private:
    void FreeEffect();
    // The bytes of a sound or music file of at most `limit` bytes, or nothing:
    // a missing file says nothing, any other file that cannot be read is named
    // once (`what`: "sound" or "music").
    std::optional<Bytes> ReadPlayable(const std::string& file, std::uintmax_t limit, const char* what);

    std::function<void(const std::string&)> report_;
    enum class DeviceState { Untried, Open, Missing } state_ = DeviceState::Untried;
    Mix_Chunk* effect_ = nullptr;
    Mix_Music* music_ = nullptr;
    Bytes musicBytes_;  // the music file, which SDL_mixer reads while it plays
    std::set<std::string> reported_;  // the lines about files said already
    int effectsStarted_ = 0;
};

}  // namespace vk::platform
