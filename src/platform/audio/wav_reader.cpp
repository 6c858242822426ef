/*
 * Turns the bytes of a RIFF/WAVE file into interleaved 16-bit samples, or into a failure that
 * names the source and the reason. readWav() checks the outer header, walks the chunks in file
 * order, has readFormat() vet the format chunk, and keeps a view of the data chunk. Samples are
 * converted only after the walk has ended, so a fault in a later chunk still refuses the whole
 * input. Chunks with other identifiers are skipped. The views point into the caller's bytes, while
 * the returned samples are a copy.
 */
#include "platform/audio/wav_reader.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/audio/audio_clip.h"

namespace gridlock {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = AudioClip::kMinSampleRate;
constexpr int kMaxRate = AudioClip::kMaxSampleRate;
// The tail of every extensible sub-format identifier; the first two bytes carry the format tag.
constexpr std::array<unsigned char, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Low byte first, whatever the machine's own order. The casts through unsigned char matter where
// char is signed: a byte of 0xFF would otherwise widen to -1 and overwrite the other half. There
// is no bounds check, so callers must know that at + 2 bytes exist.
std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Joins two 16-bit halves, low half first: the bytes 44 AC 00 00 give 0x0000AC44, which is 44100.
// Callers must know that at + 4 bytes exist.
std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(u16(b, at)) |
           (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Checks the "fmt " chunk body; returns the reason when it is not something we play.
std::optional<std::string> readFormat(std::string_view body, Format& out) {
    if (body.size() < 16)
        return "the fmt chunk is " + std::to_string(body.size()) + " bytes, less than 16";
    std::uint16_t tag = u16(body, 0);
    std::uint16_t channels = u16(body, 2);
    std::uint32_t rate = u32(body, 4);
    std::uint32_t byteRate = u32(body, 8);
    std::uint16_t blockAlign = u16(body, 12);
    std::uint16_t bits = u16(body, 14);
    // The extensible form keeps its real format tag further in. The last field read here is the
    // 14-byte tail at offset 26, which ends at 40, so the length check must come before these
    // reads.
    if (tag == kFormatExtensible) {
        if (body.size() < 40)
            return "the extensible fmt chunk is " + std::to_string(body.size()) +
                   " bytes, less than 40";
        std::uint16_t extraSize = u16(body, 16);
        if (extraSize < 22)
            return "the extensible fmt chunk declares " + std::to_string(extraSize) +
                   " extra bytes, less than 22";
        std::uint16_t validBits = u16(body, 18);
        std::uint16_t subTag = u16(body, 24);
        if (std::memcmp(body.data() + 26, kSubFormatTail.data(), kSubFormatTail.size()) != 0 ||
            subTag != kFormatPcm)
            return std::string("the extensible sub-format is not integer PCM");
        // Samples padded inside a wider container, such as 12 valid bits in 16, are refused, so
        // the conversion can take every stored bit as part of the value.
        if (validBits != bits)
            return std::to_string(validBits) + " valid bits in " + std::to_string(bits) +
                   "-bit samples are not supported";
    } else if (tag != kFormatPcm) {
        return "format tag " + std::to_string(tag) + " is not PCM (only uncompressed PCM is read)";
    }
    if (channels != 1 && channels != 2)
        return std::to_string(channels) + " channels (only mono and stereo are read)";
    if (bits != 8 && bits != 16)
        return std::to_string(bits) + " bits per sample (only 8 and 16 are read)";
    // Compared as unsigned before the narrowing to int below, so a huge rate is refused here and
    // cannot turn negative.
    if (rate < static_cast<std::uint32_t>(kMinRate) || rate > static_cast<std::uint32_t>(kMaxRate))
        return "sample rate " + std::to_string(rate) + " is outside " + std::to_string(kMinRate) +
               ".." + std::to_string(kMaxRate);
    // The header states the frame size and byte rate redundantly, and both must agree with the
    // other fields. Stereo at 16 bits gives 2 * 2 = 4 bytes a frame, so a rate of 44100 needs a
    // byte rate of 176400.
    std::uint32_t frameBytes = channels * (bits / 8u);
    if (blockAlign != frameBytes)
        return "block align " + std::to_string(blockAlign) + " does not match " +
               std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
    if (byteRate != rate * frameBytes)
        return "byte rate " + std::to_string(byteRate) + " does not match " + std::to_string(rate) +
               " frames of " + std::to_string(frameBytes) + " bytes";
    // Reached only when every check has passed, so a refused chunk leaves `out` untouched.
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    out.bitsPerSample = bits;
    return std::nullopt;
}

}  // namespace

Result<WavSamples> readWav(std::string_view bytes, const std::string& source) {
    const std::string prefix = "Cannot read WAV " + source + ": ";
    auto fail = [&](const std::string& why) { return Failure{prefix + why}; };

    if (bytes.size() < 12)
        return fail("it is " + std::to_string(bytes.size()) +
                    " bytes, too short for a RIFF header");
    if (bytes.substr(0, 4) != "RIFF") return fail("it does not start with RIFF");
    if (bytes.substr(8, 4) != "WAVE") return fail("the RIFF form is not WAVE");
    // The stored size leaves out the 8 bytes of the identifier and the size itself. The sum is
    // 64-bit so that a size near the 32-bit limit cannot wrap and slip past the check. Bytes
    // beyond riffEnd are ignored.
    std::uint64_t riffEnd = 8ull + u32(bytes, 4);
    if (riffEnd > bytes.size())
        return fail("the RIFF header claims " + std::to_string(riffEnd) +
                    " bytes but the file has " + std::to_string(bytes.size()));

    // Optionals tell a missing chunk from an empty one: a data chunk of zero bytes is accepted and
    // gives no samples.
    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    // The padding step can leave `at` one past riffEnd after an odd-sized last chunk, so the test
    // is < and not !=. A 5-byte chunk at 12 has its body at 20 and the next header at 26.
    while (at < riffEnd) {
        if (riffEnd - at < 8)
            return fail("a chunk header at byte " + std::to_string(at) + " is cut off");
        std::string_view id = bytes.substr(at, 4);
        std::uint32_t size = u32(bytes, at + 4);
        std::size_t body = at + 8;
        // Compares with what remains instead of adding to the offset; the header check above
        // ensures that body is at most riffEnd, so the subtraction cannot wrap.
        if (size > riffEnd - body)
            return fail("the '" + std::string(id) + "' chunk at byte " + std::to_string(at) +
                        " claims " + std::to_string(size) + " bytes but only " +
                        std::to_string(riffEnd - body) + " remain");
        std::string_view content = bytes.substr(body, size);
        if (id == "fmt ") {
            if (format) return fail("it has two fmt chunks");
            Format f;
            if (auto why = readFormat(content, f)) return fail(*why);
            format = f;
        } else if (id == "data") {
            if (data) return fail("it has two data chunks");
            if (!format) return fail("the data chunk comes before the fmt chunk");
            data = content;
        }
        // Chunks are padded to an even size; a missing pad byte after the last chunk is harmless.
        at = body + size + (size & 1u);
    }
    if (!format) return fail("it has no fmt chunk");
    if (!data) return fail("it has no data chunk");

    const std::size_t sampleBytes = static_cast<std::size_t>(format->bitsPerSample / 8);
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(format->channels);
    // frameBytes cannot be zero here, because readFormat() admits only 1 or 2 channels of 8 or 16
    // bits.
    if (data->size() % frameBytes != 0)
        return fail("the data chunk is " + std::to_string(data->size()) +
                    " bytes, not a whole number of " + std::to_string(frameBytes) + "-byte frames");

    WavSamples out;
    out.channels = format->channels;
    out.sampleRate = format->sampleRate;
    // Counts single values, not frames: 8 bytes of 16-bit stereo become 4 samples, which are 2
    // frames.
    out.samples.resize(data->size() / sampleBytes);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        if (sampleBytes == 1) {
            // 8-bit samples are unsigned with silence at 128.
            int v = static_cast<unsigned char>((*data)[i]) - 128;
            // Scales to the 16-bit range without overflow: byte 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            out.samples[i] = static_cast<std::int16_t>(v * 256);
        } else {
            out.samples[i] = static_cast<std::int16_t>(u16(*data, i * 2));
        }
    }
    return out;
}

}  // namespace gridlock
