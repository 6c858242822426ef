/*
 * Computes a sine tone in memory and passes it to AudioClip::fromSamples(), so tests can play
 * sounds without keeping audio files.
 */
#pragma once
// Generated clips for tests.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace gridlock::testaudio {

// A mono sine wave; amplitude 1 is full scale.
inline AudioClip::Ptr tone(double hz, double seconds, int rate = 22050, double amplitude = 0.5) {
    // Rounds down to whole frames: 0.25 s at 22050 Hz gives 5512, not 5512.5.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(
            32767.0 * amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
    Result<AudioClip::Ptr> clip =
        AudioClip::fromSamples(std::to_string(hz) + " Hz", std::move(samples), 1, rate);
    // Refused settings, such as an unsupported rate, give null.
    return clip.ok() ? clip.value() : nullptr;
}

}  // namespace gridlock::testaudio
