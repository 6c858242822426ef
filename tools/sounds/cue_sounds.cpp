// The game's cue sounds. Each is made from a few plain parts (sines, glides, filtered noise)
// with envelopes; the comments say what each part is for.
#include <cmath>

#include "sound_catalogue.h"

namespace Kestrel::sounds {

namespace {

// A short fade at the very end, so no clip stops on a non-zero sample.
void fadeTail(Buffer& b, double seconds) {
    const std::size_t n = b.frames();
    const auto fade = static_cast<std::size_t>(seconds * b.rate);
    for (std::size_t i = 0; i < fade && i < n; ++i) {
        const double g = smoothStep(static_cast<double>(i), 0.0, static_cast<double>(fade));
        for (int c = 0; c < b.channels; ++c)
            b.at(n - 1 - i, c) *= g;
    }
}

// A bell-like note: partials (ratio to the fundamental, level, decay time in seconds).
struct Partial {
    double ratio, level, decay;
};

double bell(double t, double f, const std::vector<Partial>& partials, double attack) {
    double v = 0.0;
    for (const Partial& p : partials)
        v += p.level * std::sin(2.0 * kPi * f * p.ratio * t) * attackDecay(t, attack, p.decay);
    return v;
}

}  // namespace

Buffer makeButtonClick() {
    // A soft "tock": a short low body that drops a little in pitch, a very short tick on top
    // and a breath of noise through two low-pass stages (no hiss); all over within 50 ms.
    Buffer b(kCueRate, 1, 0.07);
    Noise noise(0x5EED01);
    LowPass soft, softer;
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        const double body =
            std::sin(glidePhase(t, 900.0, 560.0, 0.02)) * attackDecay(t, 0.0008, 0.012);
        const double tick = 0.25 * std::sin(2.0 * kPi * 2200.0 * t) * attackDecay(t, 0.0004, 0.003);
        const double breath = softer.step(soft.step(noise.next(), 2500.0, b.rate), 2500.0, b.rate);
        b.at(i, 0) = body + tick + 0.5 * breath * attackDecay(t, 0.0005, 0.006);
    }
    fadeTail(b, 0.01);
    return b;
}

Buffer makeFinishChime() {
    // A rising major arpeggio (C6 E6 G6 C7) of bright bell notes, the last one ringing out;
    // each note has a slightly inharmonic sparkle that fades first.
    Buffer b(kCueRate, 1, 1.7);
    const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
    for (int k = 0; k < 4; ++k) {
        const bool last = k == 3;
        const std::vector<Partial> partials = {{1.0, 1.0, last ? 0.75 : 0.45},
                                               {2.0, 0.3, last ? 0.4 : 0.25},
                                               {3.0, 0.1, 0.15},
                                               {4.16, 0.12, 0.08}};
        const double f = notes[k];
        addSignal(b, 0.09 * k, 1.7 - 0.09 * k, [f, partials](double t) {
            return (0.7 + 0.1 * f / 1046.5) * bell(t, f, partials, 0.002);
        });
    }
    fadeTail(b, 0.12);
    return b;
}

Buffer makeObstacleThud() {
    // Something solid knocked: a low sine falling from 130 to 50 Hz and dying in a tenth of a
    // second, a dull knock of band-passed noise at 220 Hz, and a low rumble of noise whose
    // filter closes as it fades. No highs at all: dull, not a crack.
    Buffer b(kCueRate, 1, 0.4);
    Noise noise(0x7A0D);
    LowPass rumble, muffle, muffleMore;
    BandPass knock(220.0, 3.0, b.rate);
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        // Noise with its highs taken off first, so that nothing in the thud hisses.
        const double n = muffleMore.step(muffle.step(noise.next(), 1500.0, b.rate), 1500.0, b.rate);
        const double low = std::sin(glidePhase(t, 130.0, 50.0, 0.12)) * attackDecay(t, 0.002, 0.07);
        const double k = 5.0 * knock.step(n) * attackDecay(t, 0.001, 0.035);
        const double r = 2.4 * rumble.step(n, 600.0 * std::exp(-t / 0.05) + 120.0, b.rate) *
                         attackDecay(t, 0.001, 0.04);
        b.at(i, 0) = low + k + r;
    }
    fadeTail(b, 0.05);
    return b;
}

Buffer makeEnginePullAway() {
    // A small engine revving up and leaving: a train of narrow firing pulses whose rate rises
    // from idle (28 Hz) to about 100 Hz with a short dip at the gear change, through a
    // low-pass that opens with the revs, a little roughness from one firing to the next and
    // some exhaust noise. The level grows with the revs, then fades as the car drives off.
    Buffer b(kCueRate, 1, 1.7);
    Noise jitter(0xCA12), exhaust(0xE7A5);
    LowPass tone, roughness, pipe;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        double f = 28.0;
        if (t > 0.12) f = 28.0 + 67.0 * smoothStep(t, 0.12, 0.78);
        if (t > 0.78) f = 95.0 - 22.0 * smoothStep(t, 0.78, 0.86);
        if (t > 0.86) f = 73.0 + 32.0 * smoothStep(t, 0.86, 1.6);
        phase += 2.0 * kPi * f / b.rate;
        const double rough = 1.0 + 0.5 * roughness.step(jitter.next(), 40.0, b.rate);
        const double pulse = std::pow(0.5 + 0.5 * std::cos(phase), 8.0) - 0.2;
        const double firing = tone.step(pulse * rough, 300.0 + 12.0 * f, b.rate);
        const double hiss = 0.08 * pipe.step(exhaust.next(), 900.0, b.rate);
        const double revs = 0.45 + 0.55 * (f - 28.0) / 77.0;
        const double level =
            smoothStep(t, 0.0, 0.05) * revs * (1.0 - 0.85 * smoothStep(t, 1.05, 1.7));
        b.at(i, 0) = level * (firing + hiss);
    }
    fadeTail(b, 0.05);
    return b;
}

Buffer makeCoinTing() {
    // A small bright bell at G6 (1568 Hz): the fundamental rings for about a tenth of a second, a
    // sparkle at 2.76 times it and a glint at 5.4 times it die faster. Played from pitch
    // 0.75 to 1.25 it stays a clean ting (1.2 to 2 kHz, the top partial well under the
    // output's limit).
    Buffer b(kCueRate, 1, 0.45);
    const std::vector<Partial> partials = {
        {1.0, 1.0, 0.1}, {2.0, 0.15, 0.08}, {2.76, 0.35, 0.07}, {5.4, 0.12, 0.03}};
    addSignal(b, 0.0, 0.45, [&partials](double t) { return bell(t, 1567.98, partials, 0.001); });
    fadeTail(b, 0.05);
    return b;
}

Buffer makePopIn() {
    // Bubbles: sines whose pitch keeps rising as they fade, the way a bubble's does as it
    // bursts; a main one (380 to 1200 Hz over 0.11 s), then two smaller, higher ones.
    Buffer b(kCueRate, 1, 0.22);
    struct Bubble {
        double start, from, to, level, decay;
    };
    const Bubble bubbles[] = {{0.0, 380.0, 1200.0, 1.0, 0.05},
                              {0.035, 600.0, 1600.0, 0.5, 0.035},
                              {0.065, 800.0, 2000.0, 0.3, 0.025}};
    for (const Bubble& u : bubbles)
        addSignal(b, u.start, 0.22 - u.start, [u](double t) {
            return u.level * std::sin(glidePhase(t, u.from, u.to, 0.11)) *
                   attackDecay(t, 0.002, u.decay);
        });
    fadeTail(b, 0.02);
    return b;
}

Buffer makeShrinkAway() {
    // A soft "whoop" down: a rounded tone (a sine with a little third harmonic) gliding from
    // 1000 Hz down to 220 Hz in a quarter of a second, fading as it falls.
    Buffer b(kCueRate, 1, 0.3);
    addSignal(b, 0.0, 0.3, [](double t) {
        const double p = glidePhase(t, 1000.0, 220.0, 0.26);
        const double level = smoothStep(t, 0.0, 0.006) * (1.0 - 0.8 * smoothStep(t, 0.05, 0.3));
        return level * (std::sin(p) + 0.12 * std::sin(3.0 * p));
    });
    fadeTail(b, 0.02);
    return b;
}

Buffer makeShortHorn() {
    // A car's twin horn: two buzzy tones a major third apart (415 and 520 Hz), each a
    // sawtooth built from its harmonics, through a broad resonance near 1.2 kHz that gives
    // the horn its nasal colour; a quick swell in, a quarter second held, a short release.
    Buffer b(kCueRate, 1, 0.34);
    BandPass colour(1200.0, 1.2, b.rate);
    const double tones[] = {415.0, 520.0};
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / b.rate;
        // Real horns start a touch sharp while the membrane settles.
        const double bend = 1.0 + 0.03 * std::exp(-t / 0.015);
        double saw = 0.0;
        for (double f : tones)
            for (int k = 1; k * f < 7000.0; ++k)
                saw += std::sin(2.0 * kPi * f * bend * k * t) / k;
        const double v = 0.35 * saw + 4.0 * colour.step(saw);
        b.at(i, 0) = v * attackRelease(t, 0.012, 0.24, 0.06);
    }
    return b;
}

}  // namespace Kestrel::sounds
