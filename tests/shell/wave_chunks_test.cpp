#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sound.h"
#include "store/bytes.h"
#include "support/tone_wav.h"

namespace vk {
namespace {

// A chunk: its tag, the length its head states and the bytes that follow.
Bytes Chunk(std::string_view tag, std::uint32_t stated, std::size_t held) {
    Bytes chunk(tag.begin(), tag.end());
    for (int shift = 0; shift < 32; shift += 8) chunk.push_back(static_cast<std::uint8_t>(stated >> shift));
    for (std::size_t i = 0; i < held; ++i) chunk.push_back(static_cast<std::uint8_t>(0x80 + i % 50));
    return chunk;
}

Bytes Riff(std::string_view form, const std::vector<Bytes>& chunks) {
    Bytes file = Chunk("RIFF", 0xFFFFFFF0u, 0);  // the file's own length is left as stated
    file.insert(file.end(), form.begin(), form.end());
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

Bytes Format() { return Chunk("fmt ", 16, 16); }

struct WaveCase {
    const char* what;
    Bytes file;
    Bytes expected;
};

TEST(WaveChunksTest, StatedLengthsAreCutToTheBytesTheFileHolds) {
    const Bytes tone = test::ToneWav(20, 8000);
    const WaveCase cases[] = {
        {"a whole sound", tone, tone},
        {"a short file stating gigabytes", Riff("WAVE", {Format(), Chunk("data", 0xA16A00C8u, 10)}),
         Riff("WAVE", {Format(), Chunk("data", 10, 10)})},
        {"a chunk stating the most", Riff("WAVE", {Chunk("data", 0xFFFFFFFFu, 0)}),
         Riff("WAVE", {Chunk("data", 0, 0)})},
        {"an odd chunk and its pad byte before the long one",
         Riff("WAVE", {Chunk("LIST", 3, 4), Chunk("data", 1000, 6)}),
         Riff("WAVE", {Chunk("LIST", 3, 4), Chunk("data", 6, 6)})},
        {"a chunk head cut short", Riff("WAVE", {Format(), Bytes{'d', 'a', 't'}}),
         Riff("WAVE", {Format(), Bytes{'d', 'a', 't'}})},
        {"another RIFF form", Riff("AVI ", {Chunk("data", 1000, 6)}), Riff("AVI ", {Chunk("data", 1000, 6)})},
        {"no RIFF file", Bytes{'R', 'I', 'F'}, Bytes{'R', 'I', 'F'}},
    };
    for (const WaveCase& c : cases) {
        Bytes file = c.file;
        CutWaveChunksToFile(file);
        EXPECT_EQ(file, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vk
