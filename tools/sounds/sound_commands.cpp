/*
 * Writes the catalogue's sounds to a folder as WAV files, and checks such a folder against the
 * same catalogue. Generating renders, encodes and writes one sound at a time and stops at the
 * first failure. Checking reads each file back, judges it on its own, and compares the music with
 * the cues once the loop has seen them all. Problems go to err, and the return value is 0 or 1 for
 * use as an exit status.
 */
#include "sound_commands.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/audio/wav_reader.h"
#include "platform/audio/wav_writer.h"
#include "platform/io/files.h"
#include "sound_catalogue.h"
#include "sound_measures.h"

namespace Kestrel::sounds {

namespace {

// A seam this many times the steps around it is a click.
constexpr double kMaxSeamJump = 2.0;
constexpr double kMaxCueSeconds = 3.0;

std::string decibels(double db) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << db << " dBFS";
    return s.str();
}

}  // namespace

// A failure returns at once, so files written before it stay in the folder. An existing folder is
// no error, and files already there under the same names are replaced.
int generateCommand(const std::string& outDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        err << "sounds: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    for (const Sound& sound : soundCatalogue()) {
        const std::string path = (std::filesystem::path(outDir) / sound.file).string();
        const std::vector<std::int16_t> samples = renderSound(sound);
        const std::string bytes = gridlock::encodeWav(samples, sound.channels, sound.rate);
        std::ofstream file(path, std::ios::binary);
        // The flush pushes buffered bytes out while the result can still be tested; a full disk
        // might otherwise show up only in the destructor, which reports nothing.
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !file.flush()) {
            err << "sounds: cannot write " << path << "\n";
            return 1;
        }
        // samples counts every channel, so the music's 2,048,000 samples / 2 channels / 32000 Hz
        // give 32 s.
        const double seconds = static_cast<double>(samples.size()) / sound.channels / sound.rate;
        out << sound.file << ": " << seconds << " s, peak " << decibels(peakDb(samples)) << "\n";
    }
    return 0;
}

int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err) {
    int problems = 0;
    // Starts at 0 dBFS, the top of the scale, so the first cue measured replaces it through
    // std::min.
    double quietestCue = 0.0;
    struct Music {
        std::string path;
        double loudest;
    };
    std::vector<Music> music;
    for (const Sound& sound : soundCatalogue()) {
        const std::filesystem::path path = std::filesystem::path(dir) / sound.file;
        // Reports and counts but does not leave the loop, so one run lists the problems of every
        // sound. Where later steps depend on the failed one, the caller adds a continue.
        const auto report = [&](const std::string& what) {
            err << "sounds: " << path.string() << ": " << what << "\n";
            ++problems;
        };
        auto bytes = gridlock::Files::readAll(path, 64u * 1024u * 1024u);
        if (!bytes) {
            report("missing or unreadable");
            continue;
        }
        auto wav = gridlock::readWav(bytes.value(), path.string());
        if (!wav) {
            report("not a WAV we play (" + wav.error() + ")");
            continue;
        }
        const gridlock::WavSamples& w = wav.value();
        // A file in the wrong format is left out of the loudness comparison. Passing this test
        // also means that the divisors below are the catalogue's own non-zero values.
        if (w.channels != sound.channels || w.sampleRate != sound.rate) {
            report("is " + std::to_string(w.channels) + " channel(s) at " +
                   std::to_string(w.sampleRate) + " Hz, expected " +
                   std::to_string(sound.channels) + " at " + std::to_string(sound.rate) + " Hz");
            continue;
        }
        const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.sampleRate;
        const double peak = peakDb(w.samples);
        if (peak >= kMaxPeakDb) report("peaks at " + decibels(peak) + ", not under -1 dBFS");
        if (peak < kSilentDb) report("is silent (peak " + decibels(peak) + ")");
        const double loudest = loudestDb(w.samples, w.channels, w.sampleRate);
        if (sound.music) {
            if (seconds < kMinMusicSeconds)
                report("lasts " + std::to_string(seconds) + " s, less than 30 s");
            const double jump = seamJumpRatio(w.samples, w.channels, w.sampleRate);
            if (jump > kMaxSeamJump)
                report("clicks where it loops: the last frame jumps " + std::to_string(jump) +
                       " times the steps around it");
            // Kept for later, since a cue further down the catalogue may still lower quietestCue.
            music.push_back({path.string(), loudest});
        } else {
            if (seconds > kMaxCueSeconds)
                report("lasts " + std::to_string(seconds) + " s, more than a cue's 3 s");
            quietestCue = std::min(quietestCue, loudest);
        }
    }
    // With the quietest cue at -14 dBFS the music may reach -17 at its loudest; exactly 3 dB under
    // still passes.
    for (const Music& m : music)
        if (m.loudest > quietestCue - kMusicUnderCuesDb) {
            err << "sounds: " << m.path << ": is not quieter than the cues (loudest "
                << decibels(m.loudest) << ", the quietest cue " << decibels(quietestCue) << ")\n";
            ++problems;
        }
    if (problems > 0) return 1;
    out << "sounds: all " << soundCatalogue().size() << " sounds in " << dir << " are fine\n";
    return 0;
}

}  // namespace Kestrel::sounds
