#pragma once
// Reads back what the sound library's wave-file output wrote (an extensible WAV, 16-bit
// integer or 32-bit float), or our own recordings (plain 16-bit PCM), and measures it: where it is
// loud, how loud, at what frequency. Deliberately separate from the reader under test, so that one
// cannot hide the other's faults.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace gridlock::testaudio {

struct Stretch {
    std::size_t begin = 0;  // first frame
    std::size_t end = 0;    // one past the last frame
};

struct RenderedWave {
    int rate = 0;
    std::vector<std::vector<float>> channels;  // one list of samples per channel, in -1..1

    // Fails with the reason in `error`.
    bool read(const std::filesystem::path& file, std::string& error);

    std::vector<float> mixdown() const;
};

// Loud stretches: runs of 10 ms windows whose RMS is over `threshold`, split where at least
// 50 ms stay under it.
std::vector<Stretch> loudStretches(const std::vector<float>& samples, int rate,
                                   float threshold = 0.02f);
// Both measured away from the edges, where the mixer ramps the gain.
double rms(const std::vector<float>& samples, Stretch s, int rate);
double frequency(const std::vector<float>& samples, Stretch s, int rate);
double seconds(Stretch s, int rate);

}  // namespace gridlock::testaudio
