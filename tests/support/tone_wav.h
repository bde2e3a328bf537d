// A generated sound file for tests that play sound: a mono 16-bit PCM WAV
// holding a sine tone.
#pragma once

#include "store/bytes.h"

namespace vk::test {

// A tone lasting `milliseconds` at `rate` samples per second.
Bytes ToneWav(int milliseconds, int rate = 22050);

}  // namespace vk::test
