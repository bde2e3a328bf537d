/*
 * Builds small sound files in memory, most of them with lengths or channel counts that do not add
 * up, and checks how CutWaveChunksToFile and MusicChannelCountUnplayable take them. The chunk
 * builders take the stated length apart from the bytes held, so a chunk can claim more than it
 * has; Riff, Form and Aiff then join chunks behind a file head. Each test walks a table of such
 * files, and the text of a case names it when its check fails. The first test compares whole files
 * byte for byte, the second only a yes or no.
 */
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
    // Lowest byte first, as RIFF stores lengths: 1000 becomes E8 03 00 00.
    for (int shift = 0; shift < 32; shift += 8) chunk.push_back(static_cast<std::uint8_t>(stated >> shift));
    // The filler runs from 0x80 to 0xB1 and repeats, so it holds no ASCII letter and cannot be
    // mistaken for a chunk tag.
    for (std::size_t i = 0; i < held; ++i) chunk.push_back(static_cast<std::uint8_t>(0x80 + i % 50));
    return chunk;
}

Bytes Riff(std::string_view form, const std::vector<Bytes>& chunks) {
    // Input and expected file both carry this length, so a case also fails if the cut changes the
    // RIFF head.
    Bytes file = Chunk("RIFF", 0xFFFFFFF0u, 0);  // the file's own length is left as stated
    file.insert(file.end(), form.begin(), form.end());
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// The form without the RIFF head, which the sound library reads as well.
Bytes Form(const std::vector<Bytes>& chunks) {
    // The first chunk head starts at byte 4 here, not at byte 12 as behind a RIFF head.
    Bytes file{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// Its body is filler, not a real format; that is enough where only lengths matter. Cases that look
// at channels use FormatOf.
Bytes Format() { return Chunk("fmt ", 16, 16); }

struct WaveCase {
    const char* what;
    Bytes file;
    Bytes expected;
};

// Only the stated length may change, down to what is left of the file: 0xA16A00C8 with 10 bytes
// held becomes 10. The LIST case states 3 bytes and holds 4, the last being the pad; the data head
// is found only if the pad is skipped, and its 1000 then becomes 6. A head cut short, another RIFF
// form and files too short for any chunk must come back unchanged.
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
        {"the form without the RIFF head", Form({Format(), Chunk("data", 0xC1557698u, 50)}),
         Form({Format(), Chunk("data", 50, 50)})},
        {"another RIFF form", Riff("AVI ", {Chunk("data", 1000, 6)}), Riff("AVI ", {Chunk("data", 1000, 6)})},
        {"no RIFF file", Bytes{'R', 'I', 'F'}, Bytes{'R', 'I', 'F'}},
        {"the form's name alone", Bytes{'W', 'A', 'V', 'E'}, Bytes{'W', 'A', 'V', 'E'}},
    };
    for (const WaveCase& c : cases) {
        // The cut works in place and the table is const, so each case is run on a copy.
        Bytes file = c.file;
        CutWaveChunksToFile(file);
        EXPECT_EQ(file, c.expected) << c.what;
    }
}

// A format chunk of PCM with the given channels at 8000 samples a second.
Bytes FormatOf(int channels, std::size_t held = 16) {
    Bytes chunk = Chunk("fmt ", 16, 0);
    // Low byte first: 256 channels give 0 and 1, so a reader of the low byte alone would see none.
    const auto low = static_cast<std::uint8_t>(channels & 0xFF), high = static_cast<std::uint8_t>(channels >> 8);
    // Only the channel count varies; the rate (0x1F40 is 8000) and the other fields stay those of
    // 8-bit mono.
    const std::uint8_t body[16] = {1, 0, low, high, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
    // A `held` below 16 cuts the chunk while its head still states 16; 3 ends it after the first
    // channel byte. It must not exceed 16, the size of `body`.
    chunk.insert(chunk.end(), body, body + held);
    return chunk;
}

// An AIFF file of the given chunks, lengths big-endian.
Bytes Aiff(std::string_view form, const std::vector<Bytes>& chunks) {
    Bytes file{'F', 'O', 'R', 'M', 0xFF, 0xFF, 0xFF, 0xF0};
    file.insert(file.end(), form.begin(), form.end());
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// An AIFF chunk stating `stated` bytes and holding `body`.
Bytes BigChunk(std::string_view tag, std::uint32_t stated, const Bytes& body) {
    Bytes chunk(tag.begin(), tag.end());
    // Highest byte first, so 18 becomes 0 0 0 18. No pad byte is added after an odd body; a caller
    // that needs one puts it in `body`.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(stated >> shift));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// A COMM chunk of the given channels, 16-bit at 8000 samples a second.
Bytes CommonOf(int channels) {
    const auto high = static_cast<std::uint8_t>(channels >> 8), low = static_cast<std::uint8_t>(channels & 0xFF);
    // The rate is an 80-bit extended float: exponent 0x400B less the bias 0x3FFF is 12, and 0xFA
    // over 0x80 is 1.953125, which times 4096 gives 8000.
    return BigChunk("COMM", 18, {high, low, 0, 0, 0, 2, 0, 16, 0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0});
}

// One bad format or COMM chunk is enough, wherever it stands, even after the data. The two kinds
// differ when the file ends inside the channel count: a cut format chunk is expected to pass, a
// cut COMM chunk to be reported.
TEST(WaveChunksTest, AChannelCountOutsideOneTo255IsFound) {
    Bytes silent = test::ToneWav(20, 8000);
    // Byte 22 follows the 12-byte RIFF head, the 8-byte chunk head and the 2-byte format tag; this
    // relies on the format chunk coming first.
    silent[22] = silent[23] = 0;  // the channel count of the generated wave
    const struct {
        const char* what;
        Bytes file;
        bool unplayable;
    } cases[] = {
        {"a whole sound", test::ToneWav(20, 8000), false},
        {"a whole sound of no channels", silent, true},
        {"one channel", Riff("WAVE", {FormatOf(1), Chunk("data", 4, 4)}), false},
        {"255 channels", Riff("WAVE", {FormatOf(255), Chunk("data", 4, 4)}), false},
        {"256 channels, none in a byte", Riff("WAVE", {FormatOf(256), Chunk("data", 4, 4)}), true},
        {"65535 channels", Riff("WAVE", {FormatOf(65535), Chunk("data", 4, 4)}), true},
        {"no channels in the form without the RIFF head", Form({FormatOf(0)}), true},
        {"no channels after another chunk", Riff("WAVE", {Chunk("LIST", 3, 4), FormatOf(0)}), true},
        {"a second format chunk of no channels", test::ToneWavWithSecondFormat(20, 0, 8000), true},
        {"a second format chunk of 256 channels", test::ToneWavWithSecondFormat(20, 256, 8000), true},
        {"a second format chunk of two channels", test::ToneWavWithSecondFormat(20, 2, 8000), false},
        {"a second format chunk of no channels after the data", Riff("WAVE", {FormatOf(2), Chunk("data", 4, 4), FormatOf(0)}),
         true},
        // An odd chunk without its pad byte: the format chunk is found
        // where the library looks, one byte earlier than the pad puts it.
        {"no channels after an odd chunk without its pad byte",
         Riff("WAVE", {FormatOf(1), Chunk("LIST", 3, 3), FormatOf(0)}), true},
        {"a format cut before its channels", Riff("WAVE", {FormatOf(0, 3)}), false},
        {"no format chunk", Riff("WAVE", {Chunk("data", 4, 4)}), false},
        {"another RIFF form", Riff("AVI ", {FormatOf(0)}), false},
        {"an AIFF file", test::ToneAiff(20, 1, test::AiffForm::Aiff, 8000), false},
        {"an AIFF file of 255 channels", test::ToneAiff(20, 255, test::AiffForm::Aiff, 8000), false},
        {"an AIFF file of no channels", test::ToneAiff(20, 0, test::AiffForm::Aiff, 8000), true},
        {"an AIFF file of 256 channels", test::ToneAiff(20, 256, test::AiffForm::Aiff, 8000), true},
        {"an AIFF-C file", test::ToneAiff(20, 2, test::AiffForm::AiffC, 8000), false},
        {"an AIFF-C file of no channels", test::ToneAiff(20, 0, test::AiffForm::AiffC, 8000), true},
        {"a second COMM chunk of no channels", Aiff("AIFF", {CommonOf(1), CommonOf(0)}), true},
        {"a COMM chunk stating one byte, its channels read past it",
         Aiff("AIFF", {BigChunk("COMM", 1, {0, 0, 0, 0}), CommonOf(1)}), true},
        {"a COMM chunk whose channels the file ends in", Aiff("AIFF", {BigChunk("COMM", 18, {0x01})}), true},
        {"a COMM chunk whose channels the file lacks", Aiff("AIFF", {BigChunk("COMM", 18, {})}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(MusicChannelCountUnplayable(c.file), c.unplayable) << c.what;
}

}  // namespace
}  // namespace vk
