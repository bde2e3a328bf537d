/*
 * Builds small sound files in memory, byte by byte, from one computed sine wave. The WAV is
 * allocated at its final size and filled at fixed positions counted from 1, while the AIFF grows
 * by appending, because its chunks must be complete before their lengths are known. Both take
 * their samples from SampleAt, so for the same length and rate they hold the same tone and differ
 * in container and byte order.
 */
#include "support/tone_wav.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vk::test {
namespace {

constexpr std::size_t kWaveFormatAt = 12;  // 0-based, after "RIFF", its length and "WAVE"
constexpr std::size_t kWaveFormatLength = 24;  // the chunk's head and its 16 bytes

// The step is 0.1 radian per sample, about 63 samples a cycle, so the pitch follows the rate: near
// 351 Hz at 22050. The peak of 8000 fits 16 bits with room to spare.
int SampleAt(int i) { return static_cast<int>(8000 * std::sin(i * 0.1)); }

void Append(Bytes& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// Writes the low `size` bytes of the value, highest first, and drops anything above them: 300 in
// two bytes becomes 1, 44.
void AppendBigEndian(Bytes& bytes, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk of a FORM file: its tag, its big-endian length and its body, with
// the pad byte after an odd length.
Bytes FormChunk(std::string_view tag, const Bytes& body) {
    Bytes chunk;
    Append(chunk, tag);
    // The length counts the body alone, without the pad byte: a body of 5 bytes states 5 but makes
    // a chunk of 14.
    AppendBigEndian(chunk, body.size(), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) chunk.push_back(0);
    return chunk;
}

// A whole rate as the 80-bit extended number AIFF writes it in.
void AppendExtended(Bytes& bytes, int rate) {
    // Finds the highest set bit of the rate, which must be positive: 22050 lies between 16384 and
    // 32768, so the exponent is 14.
    int exponent = 0;
    while ((rate >> (exponent + 1)) != 0) ++exponent;
    // The exponent is stored with a bias of 16383, so 22050 gives 16397.
    AppendBigEndian(bytes, 16383 + static_cast<std::uint64_t>(exponent), 2);
    // This format keeps its leading 1 bit explicitly, so the rate is shifted until its highest bit
    // is bit 63.
    AppendBigEndian(bytes, static_cast<std::uint64_t>(rate) << (63 - exponent), 8);
}

}  // namespace

Bytes ToneWav(int milliseconds, int rate) {
    // The product is taken in 64 bits, since 22050 times 100000 milliseconds already overflows an
    // int. A fraction of a sample is dropped.
    const int samples = static_cast<int>(static_cast<long long>(rate) * milliseconds / 1000);
    Bytes wav(44 + static_cast<std::size_t>(samples) * 2);
    auto text = [&](std::size_t pos, const char* four) { std::copy_n(four, 4, wav.begin() + static_cast<long>(pos) - 1); };
    text(1, "RIFF");
    // The RIFF length leaves out the 8 bytes of the tag and the length itself.
    PutInt32(wav, 5, static_cast<std::int32_t>(wav.size() - 8));
    text(9, "WAVE");
    text(13, "fmt ");
    PutInt32(wav, 17, 16);
    PutInt16(wav, 21, 1);  // PCM
    PutInt16(wav, 23, 1);  // mono
    PutInt32(wav, 25, rate);
    // Bytes per second: one channel of two bytes for each sample.
    PutInt32(wav, 29, rate * 2);
    PutInt16(wav, 33, 2);
    PutInt16(wav, 35, 16);
    text(37, "data");
    PutInt32(wav, 41, samples * 2);
    for (int i = 0; i < samples; ++i) PutInt16(wav, 45 + static_cast<std::size_t>(i) * 2, SampleAt(i));
    return wav;
}

Bytes ToneWavWithSecondFormat(int milliseconds, int channels, int rate) {
    Bytes wav = ToneWav(milliseconds, rate);
    const auto first = wav.begin() + static_cast<std::ptrdiff_t>(kWaveFormatAt);
    Bytes second(first, first + static_cast<std::ptrdiff_t>(kWaveFormatLength));
    // Position 11 follows the chunk's 8-byte head and its 2-byte format code. Nothing else in the
    // copy changes, so its byte rate and block size remain those of mono.
    PutInt16(second, 11, channels);
    // The insertion may move the buffer and invalidate `first`, which is why the chunk was copied
    // beforehand and `first` is not used afterwards.
    wav.insert(first + static_cast<std::ptrdiff_t>(kWaveFormatLength), second.begin(), second.end());
    // The file has grown by 24 bytes, so the RIFF length is written again.
    PutInt32(wav, 5, static_cast<std::int32_t>(wav.size() - 8));
    return wav;
}

// The channel count goes into the COMM chunk alone; the number of samples written does not depend
// on it.
Bytes ToneAiff(int milliseconds, int channels, AiffForm form, int rate) {
    const int samples = static_cast<int>(static_cast<long long>(rate) * milliseconds / 1000);
    Bytes common;
    AppendBigEndian(common, static_cast<std::uint16_t>(channels), 2);
    AppendBigEndian(common, static_cast<std::uint64_t>(samples), 4);
    AppendBigEndian(common, 16, 2);
    AppendExtended(common, rate);
    Bytes version;
    if (form == AiffForm::AiffC) {
        Append(common, "NONE");
        // The name is led by its length, 14, which makes 15 bytes and calls for the pad byte
        // below.
        Append(common, "\x0Enot compressed");
        common.push_back(0);  // the name's pad byte
        AppendBigEndian(version, 0xA2805140u, 4);  // the AIFF-C version
    }
    Bytes sound(8, 0);  // no offset, no block size
    for (int i = 0; i < samples; ++i) AppendBigEndian(sound, static_cast<std::uint16_t>(SampleAt(i)), 2);
    Bytes body;
    Append(body, form == AiffForm::AiffC ? "AIFC" : "AIFF");
    if (form == AiffForm::AiffC) {
        const Bytes chunk = FormChunk("FVER", version);
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    for (const Bytes& chunk : {FormChunk("COMM", common), FormChunk("SSND", sound)})
        body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes aiff;
    Append(aiff, "FORM");
    // The body begins with the form type, so this length includes those four bytes as well as the
    // chunks with their padding.
    AppendBigEndian(aiff, body.size(), 4);
    aiff.insert(aiff.end(), body.begin(), body.end());
    return aiff;
}

}  // namespace vk::test
