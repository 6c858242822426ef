#pragma once
// The sound output, opened once by the app before players are used and closed at exit.
// Only one device is open at a time; players and the listener find it through current().
// With no device open, players keep their settings and play nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/result.h"

namespace gridlock {

class AudioClip;
class AudioPlayer;
class Engine;
class WavStreamWriter;

enum class AudioOutput {
    // The system's default device; when none can be opened, no output (every call still works).
    System,
    // No output at all, for --headless: sources play and finish in real time, nothing is heard.
    None,
};

class AudioDevice {
  public:
    // The name no output is reported under.
    static constexpr const char* kNoOutputName = "No Output";

    // Never fails to give a usable device, except while another device is open (null and an
    // error line). Logs which output was opened.
    static std::unique_ptr<AudioDevice> open(AudioOutput output);
    // An output that hears nothing and writes the whole mix to a WAV file (16-bit PCM,
    // kRecordingRate, stereo). Sound advances only as far as mixUntil() is told, so a run on
    // the exact clock records the same file every time. Fails when the file cannot be
    // created, when a device is already open, or when the library cannot mix for us.
    static Result<std::unique_ptr<AudioDevice>> record(const std::filesystem::path& file);
    static AudioDevice* current();

    static constexpr int kRecordingRate = 48000;

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // As the sound library reports it: "No Output", "Wave File Writer", a sound card's name...
    const std::string& name() const { return name_; }
    // False when what is played goes nowhere.
    bool audible() const { return audible_; }
    // Unique per device opened in this process, so that holders of placement know to resend it.
    std::uint64_t serial() const { return serial_; }

    // Recording only (nothing happens otherwise): mixes the sound from where the file ends
    // up to `seconds` after the device opened and appends it. A write failure is logged
    // once and ends the recording; the game goes on.
    void mixUntil(double seconds);
    bool recording() const;
    // Recording only: mixes along with the engine's unscaled clock, at the start of each of
    // its frames (what a frame starts is heard from that frame's time on). Stops when this
    // device closes.
    void mixAlong(Engine& engine);

  private:
    friend class AudioClip;
    friend class AudioPlayer;

    struct Output;  // the library's device and context, kept out of this header

    AudioDevice();
    void start(AudioOutput output);
    void stopRecording();

    // The uploaded copy of the clip, made on first use; 0 for a silent clip or when the upload
    // failed (logged), which plays as silence.
    unsigned bufferFor(const AudioClip& clip);
    void forgetClip(const AudioClip& clip);
    // Logs once between devices that there is nothing to play on.
    static void noteMissing();
    void addPlayer(AudioPlayer& player);
    void removePlayer(AudioPlayer& player);

    std::unique_ptr<Output> output_;
    std::string name_;
    bool audible_ = false;
    std::uint64_t serial_ = 0;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
    std::vector<AudioPlayer*> players_;  // those holding a source of this device
    std::unique_ptr<WavStreamWriter> recording_;
    std::vector<std::int16_t> mixBuffer_;
    Engine* mixingEngine_ = nullptr;
    int mixService_ = 0;
};

}  // namespace gridlock
