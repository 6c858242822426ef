#pragma once
// Measures of 16-bit clips used by the check: peak and loudness in dBFS, and how far a loop's
// last frame jumps to its first compared with the steps around it.

#include <cstdint>
#include <vector>

namespace Kestrel::sounds {

inline constexpr double kMaxPeakDb = -1.0;
inline constexpr double kSilentDb = -30.0;
// The music's loudest stretch must be at least this much under every cue's.
inline constexpr double kMusicUnderCuesDb = 3.0;

double peakDb(const std::vector<std::int16_t>& samples);
// The RMS of the loudest 50 ms (all channels together), in dBFS.
double loudestDb(const std::vector<std::int16_t>& samples, int channels, int rate);
// The largest jump from the last frame to the first, over the largest step between
// neighbouring frames within 10 ms of the seam (per channel); a seamless loop stays near 1.
double seamJumpRatio(const std::vector<std::int16_t>& samples, int channels, int rate);

}  // namespace Kestrel::sounds
