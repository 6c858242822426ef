/*
 * Builds 16-bit PCM WAV data, either as one string or as a file that grows with each append. Both
 * ways share the same header and sample encoding, which put the low byte first on any machine. A
 * stream starts with a header whose data size is zero, counts the frames it has written, and goes
 * back at the end to overwrite that header with the final sizes. A null out_ marks a finished
 * stream, on which append() fails and finish() does nothing.
 */
#include "platform/audio/wav_writer.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/core/log.h"

namespace gridlock {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit: a stream stops growing before its sizes would wrap.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string header(int channels, int sampleRate, std::uint32_t dataBytes) {
    const auto frameBytes = static_cast<std::uint32_t>(channels) * 2u;
    std::string out;
    out.reserve(kHeaderBytes);
    out += "RIFF";
    // The RIFF size covers everything after its own 8 bytes, so 100 bytes of samples give 36 + 100
    // = 136.
    put32(out, kHeaderBytes - 8 + dataBytes);
    out += "WAVEfmt ";
    // Length of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * frameBytes);
    put16(out, frameBytes);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    return out;
}

void appendSamples(std::string& out, std::span<const std::int16_t> samples) {
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
}

std::string ioError(const std::filesystem::path& file, const char* what) {
    return "Cannot " + std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

}  // namespace

std::string encodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate) {
    std::string out = header(channels, sampleRate, static_cast<std::uint32_t>(samples.size() * 2));
    appendSamples(out, samples);
    return out;
}

Result<std::unique_ptr<WavStreamWriter>> WavStreamWriter::create(const std::filesystem::path& file,
                                                                 int channels, int sampleRate) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return Failure{ioError(file, "create")};
    const std::string h = header(channels, sampleRate, 0);
    if (std::fwrite(h.data(), 1, h.size(), out) != h.size()) {
        // The message is built before fclose(), which may change errno.
        Failure failure{ioError(file, "write")};
        std::fclose(out);
        return failure;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WavStreamWriter>(new WavStreamWriter(out, file, channels, sampleRate));
}

WavStreamWriter::WavStreamWriter(std::FILE* out, std::filesystem::path file, int channels,
                                 int sampleRate)
    : out_(out), file_(std::move(file)), channels_(channels), sampleRate_(sampleRate) {}

WavStreamWriter::~WavStreamWriter() {
    if (!out_) return;
    Result<void> finished = finish();
    if (!finished) Log::error("[Audio]: " + finished.error());
}

Result<void> WavStreamWriter::append(std::span<const std::int16_t> samples) {
    if (!out_) return Failure{"Cannot write " + file_.string() + ": it is already finished"};
    // Works out the total before anything is written, so a refused append leaves the file as it
    // was. With 100 stereo frames written, 50 more samples give (200 + 50) * 2 = 500 bytes.
    const std::uint64_t bytes =
        (frames_ * static_cast<std::uint64_t>(channels_) + samples.size()) * 2;
    if (bytes > kMaxDataBytes)
        return Failure{"Cannot write " + file_.string() + ": a WAV file holds at most 4 GiB"};
    bytes_.clear();
    appendSamples(bytes_, samples);
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), out_) != bytes_.size())
        return Failure{ioError(file_, "write")};
    // Counted only after a complete write. The division relies on the caller passing whole frames.
    frames_ += samples.size() / static_cast<std::size_t>(channels_);
    return {};
}

Result<void> WavStreamWriter::finish() {
    if (!out_) return {};
    // Cleared before any step that can fail, so the file is closed exactly once and a later
    // finish() or the destructor returns at once.
    std::FILE* out = std::exchange(out_, nullptr);
    // The narrowing is lossless because append() keeps the total within kMaxDataBytes.
    const auto dataBytes =
        static_cast<std::uint32_t>(frames_ * static_cast<std::uint64_t>(channels_) * 2);
    const std::string h = header(channels_, sampleRate_, dataBytes);
    const bool written =
        std::fseek(out, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), out) == h.size();
    Failure failure{written ? "" : ioError(file_, "finish")};
    // Closing flushes buffered bytes, so it can fail even when the writes seemed to succeed. An
    // earlier write error takes precedence, with its text already captured above.
    if (std::fclose(out) != 0 && written) return Failure{ioError(file_, "close")};
    if (!written) return failure;
    return {};
}

}  // namespace gridlock
