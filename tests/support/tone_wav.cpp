#include "support/tone_wav.h"

#include <algorithm>
#include <cmath>

namespace vk::test {

Bytes ToneWav(int milliseconds, int rate) {
    const int samples = static_cast<int>(static_cast<long long>(rate) * milliseconds / 1000);
    Bytes wav(44 + static_cast<std::size_t>(samples) * 2);
    auto text = [&](std::size_t pos, const char* four) { std::copy_n(four, 4, wav.begin() + static_cast<long>(pos) - 1); };
    text(1, "RIFF");
    PutInt32(wav, 5, static_cast<std::int32_t>(wav.size() - 8));
    text(9, "WAVE");
    text(13, "fmt ");
    PutInt32(wav, 17, 16);
    PutInt16(wav, 21, 1);  // PCM
    PutInt16(wav, 23, 1);  // mono
    PutInt32(wav, 25, rate);
    PutInt32(wav, 29, rate * 2);
    PutInt16(wav, 33, 2);
    PutInt16(wav, 35, 16);
    text(37, "data");
    PutInt32(wav, 41, samples * 2);
    for (int i = 0; i < samples; ++i) {
        PutInt16(wav, 45 + static_cast<std::size_t>(i) * 2, static_cast<std::int32_t>(8000 * std::sin(i * 0.1)));
    }
    return wav;
}

}  // namespace vk::test
