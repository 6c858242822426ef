/*
 * Makes sound clips from a WAV file, from samples in memory or as silence. All three ways end in
 * one constructor that checks nothing, so channels, rate and sample count have to be valid before
 * it is called.
 */
#include "platform/audio/audio_clip.h"

#include <utility>

#include "platform/audio/audio_device.h"
#include "platform/audio/wav_reader.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

namespace gridlock {

namespace {
constexpr int kSilentRate = 44100;
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {}

AudioClip::~AudioClip() {
    // Runs while the samples still exist, so the device can let go of the clip before they are
    // freed.
    if (AudioDevice* device = AudioDevice::current()) device->forgetClip(*this);
}

Result<AudioClip::Ptr> AudioClip::load(const std::filesystem::path& file) {
    Result<std::string> bytes = Files::readAll(file, kMaxFileBytes);
    // A file that cannot be read is logged and still yields a successful, silent clip, whereas one
    // that reads but does not parse yields a Failure. Success therefore does not prove that there
    // is sound.
    if (!bytes) {
        Log::error("[Audio]: " + bytes.error() + "; playing silence instead");
        return silent(file.string());
    }
    Result<WavSamples> wav = readWav(bytes.value(), file.string());
    if (!wav) return Failure{wav.error()};
    WavSamples& w = wav.value();
    return Ptr(new AudioClip(file.string(), std::move(w.samples), w.channels, w.sampleRate));
}

Result<AudioClip::Ptr> AudioClip::fromSamples(std::string name, std::vector<std::int16_t> samples,
                                              int channels, int sampleRate) {
    const std::string prefix = "Cannot make clip \"" + name + "\": ";
    if (channels != 1 && channels != 2)
        return Failure{prefix + std::to_string(channels) + " channels (only 1 or 2)"};
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return Failure{prefix + "sample rate " + std::to_string(sampleRate) + " is outside " +
                       std::to_string(kMinSampleRate) + ".." + std::to_string(kMaxSampleRate)};
    // Five samples in two channels leave a remainder of 1 and are refused; six make three frames.
    // Zero samples pass. The channel check must come first, as zero channels would divide by zero
    // here.
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        return Failure{prefix + std::to_string(samples.size()) + " samples are not whole " +
                       std::to_string(channels) + "-channel frames"};
    return Ptr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

AudioClip::Ptr AudioClip::silent(std::string name) {
    return Ptr(new AudioClip(std::move(name), {}, 1, kSilentRate));
}

}  // namespace gridlock
