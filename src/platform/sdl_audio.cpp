#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <filesystem>

#include "platform/end_watchdog.h"
#include "store/files.h"

namespace vk::platform {
namespace {

constexpr int kEffectChannel = 0;
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
constexpr const char* kTimidityConfig = "/etc/timidity/timgm6mb.cfg";

void ReportToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

bool Exists(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// MIDI music needs a General MIDI sound font; take the installed one.
void ChooseSoundFont() {
    for (const char* font : kSoundFonts) {
        if (Exists(font)) {
            Mix_SetSoundFonts(font);
            break;
        }
    }
    if (Exists(kTimidityConfig)) Mix_SetTimidityCfg(kTimidityConfig);
}

// An SDL reader over bytes in memory (nullptr for none), which the loader frees.
SDL_RWops* MemoryReader(const Bytes& bytes) {
    if (bytes.empty()) return nullptr;
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

SdlAudio::SdlAudio(std::function<void(const std::string&)> report)
    : report_(report ? std::move(report) : ReportToStandardError) {}

SdlAudio::~SdlAudio() {
    if (state_ != DeviceState::Open) return;
    StopMusic();
    Mix_HaltChannel(-1);
    FreeEffect();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (state_ != DeviceState::Untried) return state_ == DeviceState::Open;
    state_ = DeviceState::Missing;
    // SDL would catch SIGINT and SIGTERM and turn them into quit events that
    // nothing here reads; the signals keep their ordinary meaning instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report_(std::string("vorkand: no audio device (") + SDL_GetError() + "); sound and music stay off.");
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        report_(std::string("vorkand: no audio device (") + Mix_GetError() + "); sound and music stay off.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MID);
    ChooseSoundFont();
    Mix_AllocateChannels(1);
    state_ = DeviceState::Open;
    return true;
}

void SdlAudio::FreeEffect() {
    if (effect_) Mix_FreeChunk(effect_);
    effect_ = nullptr;
}

std::optional<Bytes> SdlAudio::ReadPlayable(const std::string& file, std::uintmax_t limit, const char* what) {
    // A slot may name a folder with a closing separator; the error names its last part.
    std::filesystem::path path(file);
    if (!path.has_filename()) path = path.parent_path();
    FileRead read = ReadFileChecked(path, limit);
    if (!read.unreadable()) return std::move(read.bytes);
    std::string line = std::string("vorkand: the ") + what + " " + file + " stays silent: " + read.error + ".";
    if (reported_.insert(line).second) report_(line);
    return std::nullopt;
}

void SdlAudio::PlayEffect(const std::string& file, bool wait) {
    if (file.empty() || !Open()) return;
    Mix_HaltChannel(kEffectChannel);
    FreeEffect();
    std::optional<Bytes> bytes = ReadPlayable(file, kSoundEffectReadLimit, "sound");
    if (!bytes) return;
    CutWaveChunksToFile(*bytes);
    // The chunk keeps its own decoded copy of the sound.
    if (SDL_RWops* reader = MemoryReader(*bytes)) effect_ = Mix_LoadWAV_RW(reader, 1);
    if (!effect_) return;
    if (Mix_PlayChannel(kEffectChannel, effect_, 0) < 0) return;
    ++effectsStarted_;
    if (!wait) return;
    // The end of the program (log-out) waits for no sound: it stops at once.
    while (Mix_Playing(kEffectChannel) && !EndRequested()) SDL_Delay(5);
    if (EndRequested()) Mix_HaltChannel(kEffectChannel);
}

bool SdlAudio::EffectPlaying() const { return state_ == DeviceState::Open && Mix_Playing(kEffectChannel) != 0; }

bool SdlAudio::MusicPlaying() const { return state_ == DeviceState::Open && Mix_PlayingMusic() != 0; }

void SdlAudio::StartMusic(const std::string& file) {
    if (file.empty() || !Open()) return;
    StopMusic();
    std::optional<Bytes> bytes = ReadPlayable(file, kMusicReadLimit, "music");
    if (!bytes || MusicChannelCountUnplayable(*bytes)) return;
    musicBytes_ = std::move(*bytes);
    if (SDL_RWops* reader = MemoryReader(musicBytes_)) music_ = Mix_LoadMUS_RW(reader, 1);
    if (music_) Mix_PlayMusic(music_, 1);
}

void SdlAudio::StopMusic() {
    if (state_ != DeviceState::Open) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_ = Bytes{};
}

}  // namespace vk::platform
