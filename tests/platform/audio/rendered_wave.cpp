/*
 * Parses a WAV file into one list of float samples per channel, and measures sounds in such lists.
 * read() walks the chunks, takes the layout from the fmt chunk and stops at the first data chunk.
 * Callers usually go on to mixdown() and loudStretches(), and pass the stretches found to the
 * measuring functions. Positions are counted in frames throughout, and each measurement needs the
 * sample rate the frames were made with.
 */
#include "rendered_wave.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gridlock::testaudio {

namespace {

constexpr double kEdgeSeconds = 0.02;

// Joins bytes with the lowest first: 80 BB 00 00 in hex gives 0xBB80 = 48000. It does no bounds
// check, so callers make sure that the bytes exist. The unsigned cast keeps bytes of 0x80 and over
// from being sign-extended into the higher bits.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Trims 20 ms from each end, 960 frames at 48 kHz, but only if the stretch is longer than four
// such edges, here 3840 frames. Shorter ones come back whole, as trimming would leave little to
// measure.
Stretch inner(Stretch s, int rate) {
    auto edge = static_cast<std::size_t>(kEdgeSeconds * rate);
    if (s.end - s.begin > 4 * edge) return {s.begin + edge, s.end - edge};
    return s;
}

}  // namespace

bool RenderedWave::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length test comes first because compare() throws when its start lies past the end of the
    // string.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = file.string() + " is not a RIFF WAVE file (" + std::to_string(b.size()) + " bytes)";
        return false;
    }
    int channelCount = 0, bits = 0, sampleFormat = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        std::size_t size = le(b, at + 4, 4);
        std::size_t body = at + 8;
        // Cannot wrap around: the loop condition guarantees that body is at most b.size().
        if (size > b.size() - body) {
            error = "chunk '" + id + "' runs past the end of " + file.string();
            return false;
        }
        if (id == "fmt ") {
            const bool plain = size >= 16 && le(b, body, 2) == 1;
            // The extensible kind needs all 40 bytes, since its real format is read from offset 24
            // of the body.
            if (!plain && (size < 40 || le(b, body, 2) != 0xFFFE)) {
                error = "the fmt chunk is neither plain PCM nor the extensible kind";
                return false;
            }
            channelCount = static_cast<int>(le(b, body + 2, 2));
            rate = static_cast<int>(le(b, body + 4, 4));
            bits = static_cast<int>(le(b, body + 14, 2));
            // The extensible kind names its format in the first field of the sub-format.
            sampleFormat = plain ? 1 : static_cast<int>(le(b, body + 24, 2));
        } else if (id == "data") {
            // If no fmt chunk came before the data, all three values are still 0 and the check
            // below refuses the file.
            bool pcm16 = sampleFormat == 1 && bits == 16;
            bool float32 = sampleFormat == 3 && bits == 32;
            if (channelCount < 1 || !(pcm16 || float32)) {
                error = "unexpected sample format " + std::to_string(sampleFormat) + " with " +
                        std::to_string(bits) + " bits, " + std::to_string(channelCount) +
                        " channels";
                return false;
            }
            std::size_t sampleBytes = static_cast<std::size_t>(bits / 8);
            // Integer division drops an incomplete last frame.
            std::size_t frames = size / (sampleBytes * static_cast<std::size_t>(channelCount));
            channels.assign(static_cast<std::size_t>(channelCount), std::vector<float>(frames));
            for (std::size_t f = 0; f < frames; ++f) {
                for (std::size_t c = 0; c < channels.size(); ++c) {
                    // Samples are interleaved by frame: in 16-bit stereo, frame 3 of channel 1
                    // starts (3 * 2 + 1) * 2 = 14 bytes into the data.
                    std::size_t pos = body + (f * channels.size() + c) * sampleBytes;
                    std::uint32_t raw = le(b, pos, static_cast<int>(sampleBytes));
                    float v;
                    if (float32) {
                        std::memcpy(&v, &raw, sizeof v);
                    } else {
                        // The cast to 16 bits brings the sign back: 0xFFFF becomes -1, not 65535.
                        // Dividing by 32768 maps the lowest value to exactly -1.
                        v = static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.f;
                    }
                    channels[c][f] = v;
                }
            }
            return true;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one pad byte that its
        // size does not count.
        at = body + size + (size & 1u);
    }
    error = file.string() + " has no data chunk";
    return false;
}

// Averages the channels, so a sound at 0.5 in one of two channels comes out at 0.25. All channels
// must be as long as the first, which read() ensures.
std::vector<float> RenderedWave::mixdown() const {
    if (channels.empty()) return {};
    std::vector<float> out(channels[0].size(), 0.f);
    for (const auto& channel : channels)
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += channel[i] / static_cast<float>(channels.size());
    return out;
}

std::vector<Stretch> loudStretches(const std::vector<float>& samples, int rate, float threshold) {
    const auto window = static_cast<std::size_t>(rate / 100);
    const std::size_t quietToSplit = 5;  // windows
    std::vector<Stretch> out;
    // Starting as if after a long silence makes the first loud window open a stretch, so
    // out.back() below always has an element.
    std::size_t quietRun = quietToSplit;
    for (std::size_t w = 0; w + window <= samples.size(); w += window) {
        double sum = 0;
        for (std::size_t i = w; i < w + window; ++i)
            sum += double(samples[i]) * samples[i];
        bool loud = std::sqrt(sum / static_cast<double>(window)) > threshold;
        if (loud) {
            // A gap of four quiet windows is absorbed, as the end simply moves past it; from five
            // on, a new stretch begins. Samples after the last full window are not looked at.
            if (quietRun >= quietToSplit) out.push_back({w, w + window});
            out.back().end = w + window;
            quietRun = 0;
        } else {
            ++quietRun;
        }
    }
    return out;
}

double rms(const std::vector<float>& samples, Stretch s, int rate) {
    s = inner(s, rate);
    double sum = 0;
    for (std::size_t i = s.begin; i < s.end; ++i)
        sum += double(samples[i]) * samples[i];
    return s.end > s.begin ? std::sqrt(sum / static_cast<double>(s.end - s.begin)) : 0.0;
}

// Counts sign changes, of which a sine has two per cycle. A 440 Hz tone of 0.25 s is trimmed to
// 0.21 s and gives about 185 crossings: 185 / 2 / 0.21 is roughly 440. Zero counts as positive, so
// touching it from above is no crossing.
double frequency(const std::vector<float>& samples, Stretch s, int rate) {
    s = inner(s, rate);
    int crossings = 0;
    for (std::size_t i = s.begin + 1; i < s.end; ++i)
        if ((samples[i - 1] < 0.f) != (samples[i] < 0.f)) ++crossings;
    return crossings / 2.0 / seconds(s, rate);
}

double seconds(Stretch s, int rate) {
    return static_cast<double>(s.end - s.begin) / rate;
}

}  // namespace gridlock::testaudio
