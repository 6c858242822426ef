// The game's music: a calm loop in C major at 75 beats a minute, ten bars of four beats
// (32 s). Soft chords held under a gentle plucked arpeggio, a round bass, a few bell notes of
// melody, a faint shaker on the off-beats and an echo for space. Everything is rendered into
// a circular buffer, so notes still sounding at the end carry on at the start: the loop has
// no seam to click on.
#include <cmath>

#include "sound_catalogue.h"

namespace Kestrel::sounds {

namespace {

constexpr double kBeat = 60.0 / 75.0;
constexpr int kBars = 10;
constexpr double kBar = 4 * kBeat;

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Chord {
    int bass;
    int tones[4];  // the held voicing, low to high
};

// Cmaj7 Am7 Fmaj7 G6 Em7 Am7 Dm7 G Fmaj7 Gsus4, and back to Cmaj7.
const Chord kChords[kBars] = {
    {36, {60, 64, 67, 71}}, {45, {60, 64, 67, 69}}, {41, {60, 64, 65, 69}}, {43, {59, 62, 64, 67}},
    {40, {55, 59, 62, 64}}, {45, {55, 60, 64, 67}}, {38, {57, 60, 62, 65}}, {43, {55, 59, 62, 67}},
    {41, {57, 60, 64, 65}}, {43, {55, 60, 62, 67}}};

struct MelodyNote {
    int bar;
    double beat;
    int note;
};

// Chord tones, three to a bar, rising and falling over the ten bars.
const MelodyNote kMelody[] = {{0, 0.0, 76}, {0, 1.5, 79}, {0, 3.0, 83}, {1, 0.5, 81}, {1, 2.0, 79},
                              {1, 3.0, 76}, {2, 0.0, 77}, {2, 1.5, 81}, {2, 3.0, 84}, {3, 0.5, 83},
                              {3, 2.0, 81}, {3, 3.0, 79}, {4, 0.0, 79}, {4, 1.5, 76}, {4, 3.0, 74},
                              {5, 0.5, 76}, {5, 2.0, 72}, {5, 3.0, 69}, {6, 0.0, 77}, {6, 1.5, 74},
                              {6, 3.0, 81}, {7, 0.5, 79}, {7, 2.0, 83}, {7, 3.0, 86}, {8, 0.0, 84},
                              {8, 1.5, 81}, {8, 3.0, 76}, {9, 0.5, 74}, {9, 2.0, 79}};

// The arpeggio's walk over the voicing (an octave up), one step per eighth note.
const int kArpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};

void addPad(Buffer& out, double start, int note) {
    // Three slightly detuned sines spread across the stereo field: a slow swell, held for
    // the bar, and a long release that overlaps the next chord.
    const double f = midiHz(note);
    const double detune[3] = {-0.004, 0.0, 0.0045};
    const double pans[3] = {-0.7, 0.0, 0.7};
    for (int v = 0; v < 3; ++v) {
        const double fv = f * (1.0 + detune[v]);
        addSignal(
            out, start, kBar + 2.0,
            [fv](double t) {
                return 0.05 * attackRelease(t, 1.2, kBar - 1.2, 2.0) *
                       (std::sin(2.0 * kPi * fv * t) + 0.15 * std::sin(4.0 * kPi * fv * t));
            },
            pans[v]);
    }
}

void addPluck(Buffer& out, double start, int note, double level, double pan) {
    // A soft electric-piano pluck: the fundamental with a little second and third harmonic
    // that die first.
    const double f = midiHz(note);
    addSignal(
        out, start, 1.8,
        [f, level](double t) {
            return level * (std::sin(2.0 * kPi * f * t) * attackDecay(t, 0.006, 0.4) +
                            0.25 * std::sin(4.0 * kPi * f * t) * attackDecay(t, 0.006, 0.15) +
                            0.06 * std::sin(6.0 * kPi * f * t) * attackDecay(t, 0.004, 0.08));
        },
        pan);
}

void addBass(Buffer& out, double start, int note, double length) {
    const double f = midiHz(note);
    addSignal(out, start, length + 0.3, [f, length](double t) {
        const double level = attackDecay(t, 0.03, 1.2) * smoothStep(t, length + 0.3, length);
        return 0.32 * level * (std::sin(2.0 * kPi * f * t) + 0.2 * std::sin(4.0 * kPi * f * t));
    });
}

void addBellNote(Buffer& out, double start, int note) {
    const double f = midiHz(note);
    addSignal(
        out, start, 2.5,
        [f](double t) {
            return 0.11 * (std::sin(2.0 * kPi * f * t) * attackDecay(t, 0.004, 0.7) +
                           0.12 * std::sin(2.0 * kPi * 4.0 * f * t) * attackDecay(t, 0.002, 0.12));
        },
        0.1);
}

void addShaker(Buffer& out, double start, std::uint32_t seed) {
    // A breath of high noise (white noise minus its low part), 30 ms long.
    Noise noise(seed);
    LowPass low;
    std::vector<double> hiss(static_cast<std::size_t>(0.06 * out.rate));
    for (double& h : hiss) {
        const double n = noise.next();
        h = n - low.step(n, 4000.0, out.rate);
    }
    addSignal(out, start, 0.06, [&hiss, &out](double t) {
        const auto i = static_cast<std::size_t>(t * out.rate);
        return 0.025 * hiss[std::min(i, hiss.size() - 1)] * attackDecay(t, 0.004, 0.018);
    });
}

}  // namespace

Buffer makeCalmMusicLoop() {
    Buffer b(kMusicRate, 2, kBars * kBar, true);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar];
        const double at = bar * kBar;
        for (int note : chord.tones)
            addPad(b, at, note);
        addBass(b, at, chord.bass, 1.9 * kBeat);
        addBass(b, at + 2 * kBeat, chord.bass, 1.4 * kBeat);
        for (int step = 0; step < 8; ++step) {
            const double level = step % 2 == 0 ? 0.16 : 0.11;  // a lilt on the beat
            addPluck(b, at + step * kBeat / 2, chord.tones[kArpeggio[step]] + 12, level,
                     step % 2 == 0 ? -0.35 : 0.35);
        }
        for (int beat = 0; beat < 4; ++beat)
            addShaker(b, at + (beat + 0.5) * kBeat,
                      0x5A4E + static_cast<std::uint32_t>(bar * 4 + beat));
    }
    for (const MelodyNote& m : kMelody)
        addBellNote(b, m.bar * kBar + m.beat * kBeat, m.note);
    // Echoes at three quarters of a beat and a beat, left and right.
    addEcho(b, 0.75 * kBeat, kBeat, 0.3, 0.3);
    return b;
}

}  // namespace Kestrel::sounds
