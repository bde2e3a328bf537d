// Generated sound files for tests that play sound: a mono 16-bit PCM WAV
// holding a sine tone, the same with a second format chunk, and the tone as
// an AIFF or AIFF-C file.
#pragma once

#include "store/bytes.h"

namespace vk::test {

// A tone lasting `milliseconds` at `rate` samples per second.
Bytes ToneWav(int milliseconds, int rate = 22050);

// The tone wave with a second format chunk after the first, the same but
// for stating `channels` channels.
Bytes ToneWavWithSecondFormat(int milliseconds, int channels, int rate = 22050);

enum class AiffForm { Aiff, AiffC };

// The tone as 16-bit big-endian samples of an AIFF file (or an uncompressed
// AIFF-C file) whose COMM chunk states `channels` channels.
Bytes ToneAiff(int milliseconds, int channels, AiffForm form = AiffForm::Aiff, int rate = 22050);

}  // namespace vk::test
