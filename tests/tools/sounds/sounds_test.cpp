// The sounds tool: the generated set passing its check, the check naming each kind of bad
// clip, the committed clips matching the generator, and each clip measured against what it
// is meant to sound like.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/audio/wav_reader.h"
#include "platform/audio/wav_writer.h"
#include "platform/io/files.h"
#include "sounds/sound_catalogue.h"
#include "sounds/sound_commands.h"

namespace Kestrel::sounds {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Looks a clip up by scanning the catalogue. A missing name records a failure without ending the
// test, and the first entry is returned instead, so the caller goes on with the wrong sound. The
// catalogue must hold at least one entry.
const Sound& named(const std::string& file) {
    for (const Sound& s : soundCatalogue())
        if (s.file == file) return s;
    ADD_FAILURE() << "no sound " << file;
    return soundCatalogue().front();
}

// Runs the generator once for the whole suite. Tests only read from generated(); one that needs a
// damaged clip works on a copy, since a change to the shared set would reach the tests that run
// after it.
class SoundsToolFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps two runs at the same time out of each other's directory. The
        // removal below clears what an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("gridlock_sounds_" + std::to_string(getpid()));
        fs::remove_all(root_);
        std::ostringstream out, err;
        ASSERT_EQ(generateCommand((root_ / "generated").string(), out, err), 0) << err.str();
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path generated() { return root_ / "generated"; }
    // Replaces the named directory with a fresh copy. Without options, fs::copy takes the files
    // directly inside and does not descend into subdirectories, so the set has to stay flat.
    static fs::path copyOfGenerated(const std::string& name) {
        const fs::path dir = root_ / name;
        fs::remove_all(dir);
        fs::copy(generated(), dir);
        return dir;
    }
    static gridlock::WavSamples read(const fs::path& file) {
        auto bytes = gridlock::Files::readAll(file, 64u << 20);
        // These checks do not stop the function, so the conditionals handle failure: an unreadable
        // file is parsed as an empty string, and a failed parse gives empty samples.
        EXPECT_TRUE(bytes) << bytes.error();
        auto wav = gridlock::readWav(bytes ? bytes.value() : std::string(), file.string());
        EXPECT_TRUE(wav) << wav.error();
        return wav ? wav.value() : gridlock::WavSamples{};
    }
    static void write(const fs::path& file, const std::vector<std::int16_t>& samples, int channels,
                      int rate) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the next read opens it.
        std::ofstream(file, std::ios::binary) << gridlock::encodeWav(samples, channels, rate);
    }

    static inline fs::path root_;
};

TEST_F(SoundsToolFiles, GeneratedSetPassesTheCheck) {
    std::ostringstream out, err;
    EXPECT_EQ(checkCommand(generated().string(), out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST_F(SoundsToolFiles, CommittedClipsMatchTheGenerator) {
    for (const Sound& sound : soundCatalogue()) {
        auto fresh = gridlock::Files::readAll(generated() / sound.file, 64u << 20);
        auto committed =
            gridlock::Files::readAll(fs::path(SOUNDS_ASSET_DIR) / sound.file, 64u << 20);
        // An unreadable file ends the test before value() is reached, while a mismatch below is
        // recorded and the loop goes on to the next clip.
        ASSERT_TRUE(fresh) << fresh.error();
        ASSERT_TRUE(committed) << committed.error() << " (run `sounds generate assets/sounds`)";
        EXPECT_TRUE(fresh.value() == committed.value())
            << sound.file << " differs from the generator's (run `sounds generate assets/sounds`)";
    }
}

TEST_F(SoundsToolFiles, CheckNamesEachBadClip) {
    using Damage = std::function<void(const fs::path& dir)>;
    // Builds a Damage that multiplies a clip's samples by gain. The lambda holds copies of both
    // arguments because it runs after scaled() has returned. The clamp keeps the product within 16
    // bits: 30000 at gain 1.5 is 45000 and becomes 32767.
    const auto scaled = [](const std::string& file, double gain) -> Damage {
        return [file, gain](const fs::path& dir) {
            gridlock::WavSamples w = read(dir / file);
            for (std::int16_t& s : w.samples)
                s = static_cast<std::int16_t>(std::clamp(s * gain, -32768.0, 32767.0));
            write(dir / file, w.samples, w.channels, w.sampleRate);
        };
    };
    // One way to spoil a clip and the complaint it must bring. The name is also the directory of
    // the copy, so it must not be "generated", which would delete the shared set.
    struct Case {
        const char* name;
        std::string file;
        Damage damage;
        std::string expected;
    };
    const Case cases[] = {
        {"missing", "pop_in.wav", [](const fs::path& d) { fs::remove(d / "pop_in.wav"); },
         "missing or unreadable"},
        {"not_wav", "pop_in.wav",
         [](const fs::path& d) { std::ofstream(d / "pop_in.wav") << "not a sound"; },
         "not a WAV we play"},
        {"stereo_cue", "pop_in.wav",
         [](const fs::path& d) {
             write(d / "pop_in.wav", {0, 0, 100, 100}, 2, 48000);
         },
         "is 2 channel(s) at 48000 Hz, expected 1 at 48000 Hz"},
        {"too_loud", "finish_chime.wav", scaled("finish_chime.wav", 1.5), "not under -1 dBFS"},
        {"silent", "coin_ting.wav", scaled("coin_ting.wav", 0.0), "is silent"},
        {"loud_music", "music_calm_loop.wav", scaled("music_calm_loop.wav", 2.5),
         "is not quieter than the cues"},
        {"short_music", "music_calm_loop.wav",
         [](const fs::path& d) {
             gridlock::WavSamples w = read(d / "music_calm_loop.wav");
             // Half the loop falls under 30 s only while the generated one is shorter than 60 s.
             w.samples.resize(w.samples.size() / 2);
             write(d / "music_calm_loop.wav", w.samples, w.channels, w.sampleRate);
         },
         "less than 30 s"},
        {"seam_click", "music_calm_loop.wav",
         [](const fs::path& d) {
             // Cut at a point the loop was not made to end on.
             gridlock::WavSamples w = read(d / "music_calm_loop.wav");
             // Twice 7919 samples is 7919 whole stereo frames, so left and right stay paired after
             // the cut.
             w.samples.resize(w.samples.size() - 2 * 7919);
             write(d / "music_calm_loop.wav", w.samples, w.channels, w.sampleRate);
         },
         "clicks where it loops"},
    };
    for (const Case& c : cases) {
        const fs::path dir = copyOfGenerated(c.name);
        c.damage(dir);
        std::ostringstream out, err;
        EXPECT_EQ(checkCommand(dir.string(), out, err), 1) << c.name;
        EXPECT_THAT(err.str(), HasSubstr("sounds: " + (dir / c.file).string() + ": ")) << c.name;
        EXPECT_THAT(err.str(), HasSubstr(c.expected)) << c.name;
    }
}

// --- What each clip sounds like, measured -----------------------------------------------

// Mono samples in -1..1 over [from, to) seconds.
std::vector<double> span(const gridlock::WavSamples& w, double from, double to) {
    std::vector<double> out;
    const auto first = static_cast<std::size_t>(from * w.sampleRate);
    // Capping at the clip's frame count lets a span reach past the end: it comes out shorter, or
    // empty when it starts there.
    const auto last = std::min(static_cast<std::size_t>(to * w.sampleRate),
                               w.samples.size() / static_cast<std::size_t>(w.channels));
    for (std::size_t i = first; i < last; ++i) {
        double v = 0.0;
        for (int c = 0; c < w.channels; ++c)
            v += w.samples[i * static_cast<std::size_t>(w.channels) + static_cast<std::size_t>(c)];
        out.push_back(v / w.channels / 32768.0);
    }
    return out;
}

// Measures how strongly one frequency is present, in a single pass with two state values. The
// result is not divided by the length, so two powers compare fairly only over spans of the same
// length.
double powerAt(const std::vector<double>& x, double hz, int rate) {
    // Goertzel, on a Hann window.
    const double w = 2.0 * M_PI * hz / rate, k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The weight rises from 0 at the first sample to 1 in the middle and falls back, which
        // keeps a strong tone from leaking into readings far from it. The coin check compares
        // powers a million to one and needs that.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / x.size());
        const double s = x[i] * hann + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The loudest frequency between lo and hi, in 5 Hz steps.
double dominant(const std::vector<double>& x, int rate, double lo = 40.0, double hi = 6000.0) {
    // Starting below zero lets the first frequency win even in silence, so a silent or empty span
    // reports lo. On a tie the lower frequency stays.
    double best = lo, bestPower = -1.0;
    for (double f = lo; f <= hi; f += 5.0)
        if (const double p = powerAt(x, f, rate); p > bestPower) {
            bestPower = p;
            best = f;
        }
    return best;
}

// The power-weighted mean frequency between 40 Hz and 8 kHz (50 Hz steps).
double centroid(const std::vector<double>& x, int rate) {
    double sum = 0.0, weighted = 0.0;
    for (double f = 40.0; f <= 8000.0; f += 50.0) {
        const double p = powerAt(x, f, rate);
        sum += p;
        weighted += p * f;
    }
    // Equal power at 140 Hz and 540 Hz gives 340 Hz; a silent span gives 0 in place of a division
    // by zero.
    return sum > 0.0 ? weighted / sum : 0.0;
}

double rms(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// Measures short windows of the generated clips against one another or against a known pitch. The
// literal 48000 is handed to the analysis, so the cues must have that rate. In the coin's last
// check, 18000 / 1.25 is 14400 Hz: a partial there would sound at 18000 Hz when played 1.25 times
// as fast.
TEST_F(SoundsToolFiles, EachClipSoundsLikeWhatItIsFor) {
    auto clip = [](const std::string& file) { return read(generated() / file); };

    const auto click = clip("button_click.wav");
    EXPECT_LT(rms(span(click, 0.04, 0.07)), 0.05 * rms(span(click, 0.0, 0.02)))
        << "a click is over in a few tens of milliseconds";
    EXPECT_LT(centroid(span(click, 0.0, 0.03), 48000), 2500) << "and soft, not a crack";

    const auto chime = clip("finish_chime.wav");
    // The search moves in 5 Hz steps from 40 Hz, so the nearest it can report to 1046.5 is 1045;
    // the tolerance of 15 covers that step.
    EXPECT_NEAR(dominant(span(chime, 0.0, 0.08), 48000), 1046.5, 15) << "the chime starts on C6";
    EXPECT_NEAR(dominant(span(chime, 0.4, 1.0), 48000), 2093.0, 15) << "and rises to C7";

    const auto thud = clip("obstacle_thud.wav");
    EXPECT_LT(centroid(span(thud, 0.0, 0.1), 48000), 400) << "a thud is dull: all lows";

    const auto engine = clip("engine_pull_away.wav");
    EXPECT_GT(centroid(span(engine, 1.2, 1.5), 48000),
              1.5 * centroid(span(engine, 0.0, 0.15), 48000))
        << "the engine revs up";
    EXPECT_LT(rms(span(engine, 1.55, 1.7)), 0.3 * rms(span(engine, 0.9, 1.05)))
        << "and is heard driving away";

    const auto coin = clip("coin_ting.wav");
    EXPECT_NEAR(dominant(span(coin, 0.0, 0.1), 48000), 1568, 15) << "a ting at G6";
    EXPECT_LT(rms(span(coin, 0.3, 0.4)), 0.15 * rms(span(coin, 0.0, 0.1))) << "that rings out";
    // Played at the highest pitch the coins use, the top partial stays far below the limit.
    EXPECT_LT(powerAt(span(coin, 0.0, 0.1), 18000.0 / 1.25, 48000),
              1e-6 * powerAt(span(coin, 0.0, 0.1), 1568, 48000));

    const auto pop = clip("pop_in.wav");
    EXPECT_GT(dominant(span(pop, 0.07, 0.11), 48000, 200, 3000),
              1.5 * dominant(span(pop, 0.0, 0.03), 48000, 200, 3000))
        << "a pop-in bubbles upwards";

    const auto shrink = clip("shrink_away.wav");
    EXPECT_LT(dominant(span(shrink, 0.2, 0.26), 48000, 100, 3000),
              0.5 * dominant(span(shrink, 0.0, 0.05), 48000, 100, 3000))
        << "a shrink falls";
    EXPECT_LT(shrink.samples.size(), 48000u / 2) << "and is short";

    const auto horn = clip("horn_short.wav");
    const auto held = span(horn, 0.05, 0.25);
    const double tone = dominant(held, 48000, 300, 700);
    // Either tone may be the stronger, so both are accepted here; the power check below makes sure
    // the other one is there too.
    EXPECT_TRUE(std::fabs(tone - 415) <= 10 || std::fabs(tone - 520) <= 10)
        << "the horn sounds its two tones, not " << tone << " Hz";
    const double low = powerAt(held, 415, 48000), high = powerAt(held, 520, 48000);
    EXPECT_GT(std::min(low, high), 0.1 * std::max(low, high)) << "a major third apart";
    EXPECT_LT(horn.samples.size(), 48000u / 2) << "and it is short";

    const auto music = clip("music_calm_loop.wav");
    // The division by 2 turns interleaved stereo samples into frames, which the rate counts per
    // second.
    EXPECT_GE(music.samples.size() / 2, 30u * static_cast<std::size_t>(music.sampleRate));
    EXPECT_EQ(named("music_calm_loop.wav").field, "music.gameMusic");
}

}  // namespace
}  // namespace Kestrel::sounds
