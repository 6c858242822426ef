/*
 * Owns the single sound output that may be open at a time, in one of three forms: a device opened
 * through OpenAL, a silent loopback mix that stands in when that cannot be opened, or an on-demand
 * loopback mix written to a WAV file. open() and record() both refuse while g_current is set, and
 * publish the new device there as their last step. Players register once they hold a source, and
 * clips are uploaded through bufferFor() and then shared between sources. Closing runs in a fixed
 * order: recording, sources, buffers, context.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/loopback_output.h"
#include "platform/audio/openal_call.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace gridlock {

namespace {

// Does not own the device: the caller of open() or record() does, and the destructor clears this
// pointer.
AudioDevice* g_current = nullptr;
// Incremented before use, so the first device gets 1 and 0 can stand for "no device yet", which
// AudioListener relies on.
std::uint64_t g_lastSerial = 0;
// The library reads its configuration (which backend to use) once, on its first call.
bool g_libraryStarted = false;
// Reset whenever a device opens, so the warning can appear once more after that device has closed.
bool g_missingNoted = false;
// Frames mixed per render call while recording: a tenth of a second keeps the buffer small.
constexpr int kMixChunkFrames = AudioDevice::kRecordingRate / 10;

// Sets an environment variable for the scope and puts the old value back. Only used while
// the library starts, before the game runs threads of its own.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may no longer be valid after setenv
        // changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        // The optional tells a variable that was unset from one set to an empty text; only the
        // former is removed again.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string deviceName(ALCdevice* device) {
    const ALCchar* name = nullptr;
    // The full name says which output it is ("No Output"); the short one only names the library.
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT"))
        name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // Also the way out when the extension is present but gives a null or empty name.
    if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name && *name ? name : "unnamed device";
}

}  // namespace

struct AudioDevice::Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unique_ptr<LoopbackOutput> loopback;  // instead of device and context

    // A context has to stop being current before it is destroyed, and a device can only be closed
    // once its contexts are gone. The loopback member cleans up after itself.
    ~Output() {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    bool hasContext() const { return context || loopback; }

    // Opens and makes current; false (and nothing held) when the library refuses.
    bool openDevice(const ALCchar* name) {
        device = alcOpenDevice(name);
        // Set even when opening fails, because the library has read its configuration by then and
        // a later change to the environment would have no effect.
        g_libraryStarted = true;
        if (!device) return false;
        context = alcCreateContext(device, nullptr);
        if (context && alcMakeContextCurrent(context)) return true;
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        // Cleared so that the destructor does not free them again and hasContext() reports false,
        // which lets start() fall back to the loopback.
        context = nullptr;
        device = nullptr;
        return false;
    }
};

AudioDevice::AudioDevice() : output_(std::make_unique<Output>()) {}

AudioDevice* AudioDevice::current() {
    return g_current;
}

std::unique_ptr<AudioDevice> AudioDevice::open(AudioOutput output) {
    if (g_current) {
        Log::error("[Audio]: A device is already open (\"" + g_current->name() +
                   "\"); close it before opening another");
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->start(output);
    g_missingNoted = false;
    g_current = device.get();
    return device;
}

// The file is created before the sound library is touched, so a bad path fails without leaving a
// device behind. g_current is set only when everything has worked.
Result<std::unique_ptr<AudioDevice>> AudioDevice::record(const std::filesystem::path& file) {
    if (g_current)
        return Failure{"Cannot record sound to " + file.string() +
                       ": a device is already open (\"" + g_current->name() + "\")"};
    Result<std::unique_ptr<WavStreamWriter>> writer =
        WavStreamWriter::create(file, 2, kRecordingRate);
    if (!writer) return Failure{writer.error()};
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->serial_ = ++g_lastSerial;
    g_libraryStarted = true;
    device->output_->loopback = LoopbackOutput::startOnDemand(kRecordingRate);
    if (!device->output_->loopback) {
        // The writer must let go of the file before it is removed. The error_code overload keeps a
        // failed removal from throwing, so the caller still gets the real reason below.
        writer.value().reset();
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return Failure{"Cannot record sound to " + file.string() +
                       ": the sound library cannot mix for us"};
    }
    alcMakeContextCurrent(device->output_->loopback->context());
    // Drops an error left from earlier, which the next alSucceeded() would otherwise blame on an
    // unrelated call.
    alGetError();
    device->name_ = "Recording to " + file.string();
    device->recording_ = std::move(writer).value();
    // Two samples per stereo frame: 48000 / 10 = 4800 frames, so 9600 samples.
    device->mixBuffer_.resize(static_cast<std::size_t>(kMixChunkFrames) * 2);
    Log::info("[Audio]: Opened \"" + device->name_ + "\" (nothing is heard)");
    g_missingNoted = false;
    g_current = device.get();
    return device;
}

bool AudioDevice::recording() const {
    return recording_ != nullptr;
}

void AudioDevice::mixUntil(double seconds) {
    // Written as a negated comparison so that NaN is turned away too; it would pass a plain
    // "seconds <= 0" test.
    if (!recording_ || !(seconds > 0.0)) return;
    // The target is an absolute frame count, compared with what the file already holds, so
    // rounding does not add up from call to call and a time that goes backwards mixes nothing. For
    // 0.25 s the target is 12000 frames; from an empty file the loop renders 4800, 4800 and 2400.
    const auto target = static_cast<std::uint64_t>(std::llround(seconds * kRecordingRate));
    // recording_ is tested on each pass because a failed append calls stopRecording(), which
    // empties it.
    while (recording_ && recording_->frameCount() < target) {
        const auto frames = static_cast<int>(std::min<std::uint64_t>(
            target - recording_->frameCount(), static_cast<std::uint64_t>(kMixChunkFrames)));
        output_->loopback->render(mixBuffer_.data(), frames);
        Result<void> written = recording_->append(
            std::span<const std::int16_t>(mixBuffer_.data(), static_cast<std::size_t>(frames) * 2));
        if (!written) {
            Log::error("[Audio]: " + written.error() + "; the recording stops here");
            stopRecording();
        }
    }
}

void AudioDevice::mixAlong(Engine& engine) {
    // A second call is ignored, so one service at most is registered and mixService_ stays the id
    // to remove.
    if (!recording_ || mixingEngine_) return;
    mixingEngine_ = &engine;
    mixService_ =
        engine.addFrameStartService([this, &engine] { mixUntil(engine.timeState().unscaledTime); });
}

void AudioDevice::stopRecording() {
    // The engine may have gone, or been replaced, before this device closes. The stored pointer is
    // only compared until it proves to be the current engine, and only then used.
    if (mixingEngine_ && Engine::exists() && &Engine::current() == mixingEngine_)
        mixingEngine_->removeFrameStartService(mixService_);
    mixingEngine_ = nullptr;
    if (!recording_) return;
    // Moved out first, so recording() is false from here on. The destructor calls this again after
    // a write failure has ended the recording, and that call returns at the check above.
    std::unique_ptr<WavStreamWriter> writer = std::move(recording_);
    Result<void> finished = writer->finish();
    if (!finished) {
        Log::error("[Audio]: " + finished.error());
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f",
                  static_cast<double>(writer->frameCount()) / kRecordingRate);
    Log::info("[Audio]: Wrote " + std::string(seconds) + " s of sound to " +
              writer->file().string());
}

void AudioDevice::start(AudioOutput output) {
    serial_ = ++g_lastSerial;
    Output& out = *output_;
    bool opened = false;
    if (output == AudioOutput::System) {
        opened = out.openDevice(nullptr);
        if (!opened)
            Log::warning("[Audio]: Cannot open the default sound device; playing to no output");
    } else if (!g_libraryStarted) {
        // The variable matters only while the library starts, so it is restored at the end of this
        // branch, right after the device opens.
        ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
        opened = out.openDevice(nullptr);
    } else {
        // Works when the library started on its null backend, as it does for earlier
        // headless devices of this process.
        opened = out.openDevice(kNoOutputName);
    }

    if (opened) {
        name_ = deviceName(out.device);
        // Asking for the system output is not enough: the library may itself settle on its null
        // output, which is recognised by name.
        audible_ = output == AudioOutput::System && name_ != kNoOutputName;
    } else {
        // Reached for either kind of output when opening failed. The loopback thread keeps sources
        // advancing, so sounds still end.
        out.loopback = LoopbackOutput::startSilent();
        if (out.loopback) alcMakeContextCurrent(out.loopback->context());
        name_ = kNoOutputName;
        audible_ = false;
    }
    // The device object stays valid without a context; bufferFor() then returns 0.
    if (!out.hasContext()) {
        Log::error("[Audio]: No sound output at all; sounds are not played");
        return;
    }
    Log::info("[Audio]: Opened \"" + name_ + "\"" + (audible_ ? "" : " (nothing is heard)"));
    alGetError();  // start from a clean error flag
}

AudioDevice::~AudioDevice() {
    stopRecording();
    // Sources and buffers belong to the context: give them back before it goes.
    std::vector<AudioPlayer*> players = players_;
    for (AudioPlayer* player : players)
        player->releaseSource();
    for (const auto& [clip, buffer] : buffers_) {
        ALuint id = buffer;
        alDeleteBuffers(1, &id);
    }
    if (output_->hasContext()) alSucceeded("Freeing sound buffers");
    buffers_.clear();
    g_current = nullptr;
    output_.reset();
    Log::info("[Audio]: Closed \"" + name_ + "\"");
}

unsigned AudioDevice::bufferFor(const AudioClip& clip) {
    if (clip.isSilent() || !output_->hasContext()) return 0;
    // Keyed by the clip's address, so an entry has to be dropped through forgetClip() before the
    // clip's memory is reused; otherwise a new clip at that address would play the old sound.
    if (auto found = buffers_.find(&clip); found != buffers_.end()) return found->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!alSucceeded("Making a buffer for", clip.name())) return 0;
    const auto& samples = clip.samples();
    // OpenAL wants the size in bytes and copies the data: one second of stereo at 48000 Hz is
    // 96000 samples, or 192000 bytes.
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                 clip.sampleRate());
    if (!alSucceeded("Uploading", clip.name())) {
        // A failed upload is not remembered, so the next use of the clip tries again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(&clip, buffer);
    return buffer;
}

// Does nothing for a clip that was never uploaded here. No source may still hold the buffer, or
// OpenAL refuses to delete it.
void AudioDevice::forgetClip(const AudioClip& clip) {
    auto found = buffers_.find(&clip);
    if (found == buffers_.end()) return;
    ALuint buffer = found->second;
    buffers_.erase(found);
    alDeleteBuffers(1, &buffer);
    alSucceeded("Freeing the buffer of", clip.name());
}

void AudioDevice::noteMissing() {
    if (!g_missingNoted) Log::warning("[Audio]: No audio device is open; sounds are not played");
    g_missingNoted = true;
}

void AudioDevice::addPlayer(AudioPlayer& player) {
    // Adding a player twice keeps one entry.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end())
        players_.push_back(&player);
}

void AudioDevice::removePlayer(AudioPlayer& player) {
    std::erase(players_, &player);
}

}  // namespace gridlock
