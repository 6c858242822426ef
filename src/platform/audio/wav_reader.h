#pragma once
// Reads uncompressed PCM WAV files (8 or 16 bits, mono or stereo) into 16-bit samples.
// Every size in the file is checked against the bytes actually there, so a truncated or
// hand-edited file is refused with the reason rather than read past its end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/result.h"

namespace gridlock {

struct WavSamples {
    int channels = 0;                   // 1 or 2
    int sampleRate = 0;                 // frames per second
    std::vector<std::int16_t> samples;  // interleaved; 8-bit files are widened
};

// `source` names the bytes in error messages (normally the file's path).
Result<WavSamples> readWav(std::string_view bytes, const std::string& source);

}  // namespace gridlock
