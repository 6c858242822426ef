#pragma once
// The building blocks the sounds are made of: a buffer of samples at a fixed rate, notes
// added into it, envelopes, a seeded noise source, simple filters, and the final scaling to
// 16-bit. Everything is plain double arithmetic in a fixed order, so a build makes the same
// samples every time (the committed files are checked against it).

#include <cstdint>
#include <functional>
#include <vector>

namespace Kestrel::sounds {

inline constexpr double kPi = 3.14159265358979323846;

// Decibels relative to full scale, as a gain.
double dbToGain(double db);

// A mono or stereo buffer. With `circular`, anything added past the end wraps round to the
// start, so a buffer rendered that way loops without a seam.
struct Buffer {
    int rate = 48000;
    int channels = 1;
    bool circular = false;
    std::vector<double> samples;  // interleaved

    Buffer(int sampleRate, int channelCount, double seconds, bool wraps = false);
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    // Adds v to channel c of frame i (wrapping or dropped past the end).
    void add(std::int64_t frame, int channel, double v);
    double& at(std::size_t frame, int channel) {
        return samples[frame * static_cast<std::size_t>(channels) +
                       static_cast<std::size_t>(channel)];
    }
};

// The value of a sound at t seconds after its start.
using Signal = std::function<double(double t)>;

// Renders `signal` for `seconds` from `start` into the buffer, with a stereo position from
// -1 (left) to 1 (right) by equal-power panning (mono buffers ignore it).
void addSignal(Buffer& out, double start, double seconds, const Signal& signal, double pan = 0.0);

// Envelopes, each 0 outside its span.
double attackDecay(double t, double attack, double decayTime);  // linear rise, exponential fall
double attackRelease(double t, double attack, double hold, double release);  // smooth, flat top
// A raised-cosine fade from 0 at a to 1 at b (b > a), or down when b < a.
double smoothStep(double t, double a, double b);

// A sine whose frequency glides from f0 to f1 over `glide` seconds along an exponential
// path; the phase is the exact integral, so the glide has no steps.
double glidePhase(double t, double f0, double f1, double glide);

// Seeded white noise in -1..1 (xorshift), the same sequence for the same seed.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();

  private:
    std::uint32_t state_;
};

// One-pole low-pass with a cutoff in Hz; `cutoff` may change from sample to sample.
class LowPass {
  public:
    double step(double x, double cutoff, int rate);

  private:
    double y_ = 0.0;
};

// A resonant band-pass (two-pole), for body and formants.
class BandPass {
  public:
    BandPass(double centre, double q, int rate);
    double step(double x);

  private:
    double a1_, a2_, gain_;
    double y1_ = 0.0, y2_ = 0.0;
};

// Feedback echo over the whole buffer, left and right delays apart for width. On a
// circular buffer the echo's tail wraps round like everything else.
void addEcho(Buffer& buffer, double leftDelay, double rightDelay, double feedback, double wet);

// Scales so that the largest sample is `peakDb` dBFS.
void normalise(Buffer& buffer, double peakDb);

// Rounded to 16-bit samples.
std::vector<std::int16_t> toPcm16(const Buffer& buffer);

}  // namespace Kestrel::sounds
