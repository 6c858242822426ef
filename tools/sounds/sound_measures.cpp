/*
 * Measures finished 16-bit clips for the check command. Samples are interleaved, and levels are
 * taken against 32768 before toDb turns them into decibels. The seam measure is a plain ratio, so
 * it does not depend on how loud the loop is.
 */
#include "sound_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kestrel::sounds {

namespace {

// Silence gets a finite floor instead of the logarithm's minus infinity, so it compares and prints
// like other levels.
double toDb(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

}  // namespace

// Widening to int first lets -32768 have an absolute value, 32768, which reads as 0 dBFS.
double peakDb(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return toDb(peak / 32768.0);
}

double loudestDb(const std::vector<std::int16_t>& samples, int channels, int rate) {
    // 50 ms in interleaved samples: 32000 Hz stereo gives 1600 * 2 = 3200. The rate must be at
    // least 20, or the window is empty.
    const std::size_t window =
        static_cast<std::size_t>(rate / 20) * static_cast<std::size_t>(channels);
    if (samples.empty()) return toDb(0.0);
    double best = 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double v = samples[i] / 32768.0;
        sum += v * v;
        if (i >= window) {
            const double old = samples[i - window] / 32768.0;
            sum -= old * old;
        }
        // Until the window has filled, the mean is taken over the samples so far, which also
        // covers clips shorter than 50 ms.
        const std::size_t n = std::min(i + 1, window);
        best = std::max(best, sum / static_cast<double>(n));
    }
    return toDb(std::sqrt(best));
}

double seamJumpRatio(const std::vector<std::int16_t>& samples, int channels, int rate) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t near = static_cast<std::size_t>(rate / 100);
    // Keeps the stretches at the two ends from overlapping; a shorter clip yields 0, which passes
    // as no jump.
    if (frames < 2 * near + 2) return 0.0;
    auto at = [&](std::size_t frame, int c) {
        return static_cast<int>(
            samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
    };
    double worst = 0.0;
    for (int c = 0; c < channels; ++c) {
        int step = 1;  // one step of the last bit at least
        for (std::size_t i = 1; i < near; ++i) {
            step = std::max(step, std::abs(at(i, c) - at(i - 1, c)));
            step = std::max(step, std::abs(at(frames - i, c) - at(frames - i - 1, c)));
        }
        // A jump of 300 beside a largest step of 100 gives 3, above the check's limit of 2.
        const int jump = std::abs(at(0, c) - at(frames - 1, c));
        worst = std::max(worst, static_cast<double>(jump) / step);
    }
    return worst;
}

}  // namespace Kestrel::sounds
