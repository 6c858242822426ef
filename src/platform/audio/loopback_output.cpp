/*
 * Wraps an OpenAL Soft loopback device, which produces samples only when asked to render. open()
 * does the shared setup; startSilent() adds a thread that renders into a scratch buffer at
 * real-time pace, while startOnDemand() leaves the pace to callers of render(). Neither makes the
 * context current, which is up to the caller. Destruction stops the thread before the context and
 * device go.
 */
#include "platform/audio/loopback_output.h"

#include <AL/alext.h>

#include <chrono>

#include "platform/core/log.h"

namespace gridlock {

namespace {

// 44100 / 100 = 441 frames, exactly 10 ms, so this and kChunkTime must change together.
constexpr int kChunkFrames = LoopbackOutput::kSilentRate / 100;  // 10 ms per render
constexpr auto kChunkTime = std::chrono::milliseconds(10);
// After a stall (a suspended process, a debugger) skip ahead instead of racing to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(100);

template <class Fn>
Fn extension(const char* name) {
    // These functions belong to an extension and are looked up by name at run time; a null device
    // asks the library itself.
    return reinterpret_cast<Fn>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::unique_ptr<LoopbackOutput> LoopbackOutput::open(int rate, ALCint sampleType) {
    auto openDevice = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                          ? extension<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT")
                          : nullptr;
    auto render = openDevice ? extension<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT") : nullptr;
    if (!openDevice || !render) {
        Log::error("[Audio]: The sound library has no loopback devices");
        return nullptr;
    }
    ALCdevice* device = openDevice(nullptr);
    if (!device) {
        Log::error("[Audio]: Cannot open a loopback device");
        return nullptr;
    }
    // Attribute and value pairs ended by 0. The sample type must match the buffer passed to
    // render: float for scratch_, 16-bit for render().
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 sampleType,
                                 ALC_FREQUENCY,
                                 rate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        Log::error("[Audio]: Cannot create a context on the loopback device");
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<LoopbackOutput>(new LoopbackOutput(device, context, render));
}

std::unique_ptr<LoopbackOutput> LoopbackOutput::startSilent() {
    std::unique_ptr<LoopbackOutput> output = open(kSilentRate, ALC_FLOAT_SOFT);
    if (!output) return nullptr;
    output->scratch_.resize(static_cast<std::size_t>(kChunkFrames) * 2);
    // Started last, once the scratch buffer has its size. The raw pointer stays good because the
    // destructor joins the thread.
    output->mixer_ = std::thread([raw = output.get()] { raw->run(); });
    return output;
}

std::unique_ptr<LoopbackOutput> LoopbackOutput::startOnDemand(int rate) {
    return open(rate, ALC_SHORT_SOFT);
}

LoopbackOutput::LoopbackOutput(ALCdevice* device, ALCcontext* context, RenderFn renderFn)
    : device_(device), context_(context), render_(renderFn) {}

LoopbackOutput::~LoopbackOutput() {
    if (mixer_.joinable()) {
        {
            // Set under the lock so that the change cannot slip in between the thread's test of
            // stopping_ and its wait, which would lose the wake-up.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        mixer_.join();
    }
    // Another context may have become current since, and that one is left alone.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void LoopbackOutput::render(std::int16_t* out, int frames) {
    if (frames > 0) render_(device_, out, frames);
}

void LoopbackOutput::run() {
    using Clock = std::chrono::steady_clock;
    // Each deadline is counted from the previous one, so time spent rendering does not slow the
    // pace.
    Clock::time_point due = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        render_(device_, scratch_.data(), kChunkFrames);
        due += kChunkTime;
        Clock::time_point now = Clock::now();
        // If 60 ms behind, the deadline stays and chunks are rendered back to back until caught
        // up; if 500 ms behind, the missed time is dropped.
        if (due < now - kMaxLag) due = now;
        // Releases the lock while waiting, which lets the destructor set stopping_ and end the
        // wait early.
        wake_.wait_until(lock, due, [this] { return stopping_; });
    }
}

}  // namespace gridlock
