#pragma once
// A sound held in memory as 16-bit PCM, loaded from a WAV file or made from samples.
// Clips are immutable and shared: players hold them as std::shared_ptr<const AudioClip>.
// The open AudioDevice uploads a clip the first time a player uses it and frees that copy
// when the clip goes away.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/result.h"

namespace gridlock {

class AudioClip {
  public:
    using Ptr = std::shared_ptr<const AudioClip>;

    // Largest file load() reads; a long stereo music track fits easily.
    static constexpr std::size_t kMaxFileBytes = 128u * 1024u * 1024u;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;

    // A missing or unreadable file logs an error naming the path and gives a silent clip, so
    // that the game keeps running without that sound. A file that is there but is not a WAV we
    // can play (not RIFF/WAVE, compressed, 24-bit, more than two channels, sizes that do not
    // fit the file...) is refused with the path and the reason.
    static Result<Ptr> load(const std::filesystem::path& file);
    // Interleaved samples; channels 1 or 2, sampleRate 1000..384000, whole frames only.
    static Result<Ptr> fromSamples(std::string name, std::vector<std::int16_t> samples,
                                   int channels, int sampleRate);
    // No frames at all: playing it is silent and ends at once.
    static Ptr silent(std::string name);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    bool isSilent() const { return samples_.empty(); }
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace gridlock
