#pragma once
// No output, mixed by us: a loopback device rendered in real time into a scratch buffer
// that nobody hears. The library's own null output can only be chosen before the library
// first starts, so when the default device turns out unusable afterwards this takes its
// place: sources still advance and finish as they would on a real device.

#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gridlock {

class LoopbackOutput {
  public:
    static constexpr int kRate = 44100;

    // Null (with an error line) when the library has no loopback devices.
    static std::unique_ptr<LoopbackOutput> start();
    ~LoopbackOutput();
    LoopbackOutput(const LoopbackOutput&) = delete;
    LoopbackOutput& operator=(const LoopbackOutput&) = delete;

    ALCdevice* device() const { return device_; }
    ALCcontext* context() const { return context_; }

  private:
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    LoopbackOutput(ALCdevice* device, ALCcontext* context, RenderFn render);
    void run();

    ALCdevice* device_;
    ALCcontext* context_;
    RenderFn render_;
    std::vector<float> scratch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread mixer_;
};

}  // namespace gridlock
