// Feeds arbitrary bytes to the program's picture and sound readers, the
// first byte choosing which: a picture file as the windows read it
// (ReadPictureFile, Qt's decoders), a sound effect or a music file as the
// sound output plays them (SDL_mixer's decoders, on SDL's silent "dummy"
// audio driver); music stating a channel count the library cannot hold in
// any format chunk of a wave or AIFF file is never played. Needs neither a display nor an audio device. Music is
// chosen least often: a MIDI file loads the whole sound font, some seconds
// under the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "platform/picture_file.h"
#include "platform/sdl_audio.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The largest picture Qt's decoders hand out (their allocation limit, 256 MiB).
constexpr qsizetype kLargestPicture = qsizetype{256} << 20;

struct Media {
    vk::test::TempDir dir;
    fs::path picture = dir / "PICTURE.BMP";
    fs::path sound = dir / "SOUND.WAV";
    std::unique_ptr<vk::platform::SdlAudio> audio;

    Media() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<vk::platform::SdlAudio>([](const std::string&) {});
        Require(audio->Open());
    }
};

Media& TheMedia() {
    static Media media;
    return media;
}

void Picture(const Media& media, std::span<const std::uint8_t> bytes) {
    vk::test::WriteFile(media.picture, bytes);
    const QImage picture = vk::platform::ReadPictureFile(media.picture);
    if (picture.isNull()) return;
    Require(picture.width() > 0 && picture.height() > 0 && picture.sizeInBytes() <= kLargestPicture);
    volatile QRgb corner = picture.pixel(picture.width() - 1, picture.height() - 1);
    (void)corner;
}

void Effect(Media& media, std::span<const std::uint8_t> bytes) {
    vk::test::WriteFile(media.sound, bytes);
    media.audio->PlayEffect(media.sound.string(), /*wait=*/false);
}

void Music(Media& media, std::span<const std::uint8_t> bytes) {
    vk::test::WriteFile(media.sound, bytes);
    media.audio->StartMusic(media.sound.string());
    Require(!vk::MusicChannelCountUnplayable(bytes) || !media.audio->MusicPlaying());
    media.audio->StopMusic();
}

}  // namespace

// A request the allocator cannot meet gets a null pointer, as from the
// system's allocator: SDL's resampler asks calloc for a negative count on a
// wave of some million samples a second, and goes on silent when refused.
// Requests beyond libFuzzer's memory limit are still caught as faults.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Media& media = TheMedia();
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 8) {
        case 0: case 1: case 2: case 3: Picture(media, bytes); break;
        case 7: Music(media, bytes); break;
        default: Effect(media, bytes); break;
    }
    return 0;
}
