/*
 * Renders, filters and scales the sample buffers that the recipes fill. A recipe builds a Buffer,
 * and addSignal evaluates a function of time and mixes its values in through Buffer::add, which
 * alone decides whether a frame past the end wraps or is dropped. Envelopes and glidePhase depend
 * only on their arguments, while Noise and the filters carry state from call to call, so they must
 * be stepped once per sample, in order. Echo, scaling and rounding then work on the whole buffer.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace Kestrel::sounds {

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

Buffer::Buffer(int sampleRate, int channelCount, double seconds, bool wraps)
    : rate(sampleRate), channels(channelCount), circular(wraps) {
    // Rounded to whole frames: 32 s at 32000 Hz gives 1,024,000 frames, or 2,048,000 samples in
    // stereo.
    const auto frameCount = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    samples.assign(frameCount * static_cast<std::size_t>(channelCount), 0.0);
}

void Buffer::add(std::int64_t frame, int channel, double v) {
    const auto n = static_cast<std::int64_t>(frames());
    if (n == 0) return;
    if (circular) {
        // The remainder keeps the sign of frame, so -1 stays -1 and needs n added to land on the
        // last frame.
        frame %= n;
        if (frame < 0) frame += n;
    } else if (frame < 0 || frame >= n) {
        return;
    }
    at(static_cast<std::size_t>(frame), channel) += v;
}

void addSignal(Buffer& out, double start, double seconds, const Signal& signal, double pan) {
    const auto first = static_cast<std::int64_t>(std::llround(start * out.rate));
    const auto count = static_cast<std::int64_t>(std::llround(seconds * out.rate));
    // Equal power: both sides at -3 dB in the middle.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    // The middle has an angle of pi/4 and gives both sides 0.707; the squares of the two gains sum
    // to 1 at each position.
    const double gains[2] = {std::cos(angle), std::sin(angle)};
    for (std::int64_t i = 0; i < count; ++i) {
        // The signal sees time from its own start, not the buffer's, so one recipe sounds the same
        // wherever it is placed.
        const double v = signal(static_cast<double>(i) / out.rate);
        if (out.channels == 1) {
            out.add(first + i, 0, v);
        } else {
            out.add(first + i, 0, v * gains[0]);
            out.add(first + i, 1, v * gains[1]);
        }
    }
}

// Both branches meet at 1 when t equals attack. The fall does not reach 0, so the caller's length
// cuts it off: a 0.4 s decay is near 0.011 when a 1.8 s pluck ends.
double attackDecay(double t, double attack, double decayTime) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decayTime);
}

double smoothStep(double t, double a, double b) {
    // For a fade down both differences change sign: from a = 5 to b = 3, t = 4 gives -1 / -2 =
    // 0.5. a and b must differ.
    double x = (t - a) / (b - a);
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * x);
}

double attackRelease(double t, double attack, double hold, double release) {
    if (t < 0.0 || t > attack + hold + release) return 0.0;
    if (t < attack) return smoothStep(t, 0.0, attack);
    if (t < attack + hold) return 1.0;
    // Passing the end as a and the start as b makes the step run from 1 down to 0.
    return smoothStep(t, attack + hold + release, attack + hold);
}

double glidePhase(double t, double f0, double f1, double glide) {
    // f(t) = f0 * r^(t / glide) until the glide ends, then f1; the phase integrates it.
    const double k = std::log(f1 / f0) / glide;
    // Equal frequencies make k zero, and the formulas below would divide by it. Both frequencies
    // must be positive for the logarithm.
    if (std::fabs(k) < 1e-12) return 2.0 * kPi * f0 * t;
    if (t <= glide) return 2.0 * kPi * f0 * (std::exp(k * t) - 1.0) / k;
    // The phase gathered during the glide is carried on, so the sine does not jump when the
    // frequency settles.
    return 2.0 * kPi * (f0 * (std::exp(k * glide) - 1.0) / k + f1 * (t - glide));
}

// Zero would map to itself for good, which is why the constructor replaces a zero seed. The
// divisor is half the largest 32-bit value, so the state spreads over -1 to 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

double LowPass::step(double x, double cutoff, int rate) {
    // The share of the gap closed per sample: 4000 Hz at 32000 Hz gives 1 - exp(-0.785), about
    // 0.54.
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / rate);
    y_ += a * (x - y_);
    return y_;
}

BandPass::BandPass(double centre, double q, int rate) {
    // A two-pole resonator: poles at radius r, angle of the centre frequency.
    const double w = 2.0 * kPi * centre / rate;
    // A higher q moves r nearer 1, for a narrower band and longer ringing; r must stay below 1 or
    // the output would not die away.
    const double r = 1.0 - w / (2.0 * q);
    a1_ = 2.0 * r * std::cos(w);
    a2_ = -r * r;
    gain_ = (1.0 - r * r) * 0.5;
}

double BandPass::step(double x) {
    const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
    // The older output is moved first, before y1_ is overwritten.
    y2_ = y1_;
    y1_ = y;
    return y;
}

void addEcho(Buffer& buffer, double leftDelay, double rightDelay, double feedback, double wet) {
    const std::size_t n = buffer.frames();
    if (n == 0) return;
    const Buffer dry = buffer;
    for (int c = 0; c < buffer.channels; ++c) {
        // A delay must not exceed the buffer's length, or the wrapped index n + i - d would fall
        // below zero.
        const auto d =
            static_cast<std::size_t>(std::llround((c == 0 ? leftDelay : rightDelay) * buffer.rate));
        std::vector<double> echo(n, 0.0);
        // Twice round a circular buffer, so that the echo at its start hears its end.
        const int passes = buffer.circular ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                double previous = 0.0;
                if (i >= d)
                    previous = echo[i - d] +
                               dry.samples[(i - d) * static_cast<std::size_t>(buffer.channels) +
                                           static_cast<std::size_t>(c)];
                else if (buffer.circular)
                    previous = echo[n + i - d] +
                               dry.samples[(n + i - d) * static_cast<std::size_t>(buffer.channels) +
                                           static_cast<std::size_t>(c)];
                // Each repeat is feedback times the one before: with 0.3 for both feedback and
                // wet, they reach the mix at 0.09, 0.027 and so on.
                echo[i] = feedback * previous;
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            buffer.at(i, c) += wet * echo[i];
    }
}

void normalise(Buffer& buffer, double peakDb) {
    double peak = 0.0;
    for (double s : buffer.samples)
        peak = std::max(peak, std::fabs(s));
    // A silent buffer is left alone, as no gain could raise it and the division would fail.
    if (peak <= 0.0) return;
    const double gain = dbToGain(peakDb) / peak;
    for (double& s : buffer.samples)
        s *= gain;
}

std::vector<std::int16_t> toPcm16(const Buffer& buffer) {
    std::vector<std::int16_t> out(buffer.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Clamping first keeps the rounded value within 16 bits, from -32767 to 32767.
        const double v = std::clamp(buffer.samples[i], -1.0, 1.0) * 32767.0;
        out[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

}  // namespace Kestrel::sounds
