#pragma once
// Sound mixed by us rather than by a sound card: the library's loopback device, either
//  - silent: rendered in real time by a thread of its own into a scratch buffer nobody hears.
//    The library's own null output can only be chosen before the library first starts, so
//    when the default device turns out unusable afterwards this takes its place: sources
//    still advance and finish as they would on a real device; or
//  - on demand: rendered only when render() is asked for frames, 16-bit stereo, so that
//    sources advance exactly as far as the caller's clock (recording a run to a file).

#include <AL/alc.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gridlock {

class LoopbackOutput {
  public:
    static constexpr int kSilentRate = 44100;

    // Both null (with an error line) when the library has no loopback devices.
    static std::unique_ptr<LoopbackOutput> startSilent();
    static std::unique_ptr<LoopbackOutput> startOnDemand(int rate);
    ~LoopbackOutput();
    LoopbackOutput(const LoopbackOutput&) = delete;
    LoopbackOutput& operator=(const LoopbackOutput&) = delete;

    ALCdevice* device() const { return device_; }
    ALCcontext* context() const { return context_; }

    // On demand only: mixes the next `frames` stereo frames into `out` (2 samples a frame).
    void render(std::int16_t* out, int frames);

  private:
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    LoopbackOutput(ALCdevice* device, ALCcontext* context, RenderFn renderFn);
    static std::unique_ptr<LoopbackOutput> open(int rate, ALCint sampleType);
    void run();

    ALCdevice* device_;
    ALCcontext* context_;
    RenderFn render_;
    // The real-time thread, when silent.
    std::vector<float> scratch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread mixer_;
};

}  // namespace gridlock
