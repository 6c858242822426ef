#pragma once
// Writes 16-bit PCM WAV files (the canonical 44-byte header): whole from samples in memory,
// or streamed as sound is made, with the sizes filled in when the stream is finished.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/io/result.h"

namespace gridlock {

// The bytes of a whole file; `samples` are interleaved frames of `channels`.
std::string encodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate);

class WavStreamWriter {
  public:
    // Creates (or replaces) the file and writes a header of an empty stream.
    static Result<std::unique_ptr<WavStreamWriter>> create(const std::filesystem::path& file,
                                                           int channels, int sampleRate);
    // Finishes the file when finish() was not called; a failure then is only logged.
    ~WavStreamWriter();
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    // Interleaved whole frames.
    Result<void> append(std::span<const std::int16_t> samples);
    // Writes the final sizes and closes the file; nothing can be appended after it.
    Result<void> finish();

    const std::filesystem::path& file() const { return file_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::uint64_t frameCount() const { return frames_; }

  private:
    WavStreamWriter(std::FILE* out, std::filesystem::path file, int channels, int sampleRate);

    std::FILE* out_;
    std::filesystem::path file_;
    int channels_;
    int sampleRate_;
    std::uint64_t frames_ = 0;
    std::string bytes_;  // reused by append(), so that streaming allocates nothing per call
};

}  // namespace gridlock
