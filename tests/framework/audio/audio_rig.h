/*
 * Builds all that the audio controller needs to run in a test without a sound device, and takes it
 * down again. Preferences are opened first in a temporary folder, then come the engine, the tweens
 * that drive fades, and a device that mixes in step with the engine's clock. A test creates an
 * AudioRig, calls Init to start the controller, and moves time on through h(). The preferences,
 * the engine and the controller are reached through static calls, so one rig should live at a
 * time.
 */
#pragma once
// The audio controller on a headless engine with the exact clock: a throw-away preference
// store with the shipped preference defaults, the tween scheduler, and a recording output
// mixed along with the clock, so that a player plays for exactly its clip's length. Clips
// are tones made here.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/audio/audio_controller.h"
#include "framework/settings/prefs_settings.h"
#include "framework/settings/prefs_settings_asset.h"
#include "platform/audio/audio_device.h"
#include "platform/io/preference_store.h"
#include "testkit/harness.h"
#include "tween/tween.h"

namespace Kestrel::audiotest {

namespace fs = std::filesystem;

// Makes a mono sine tone of seconds * rate samples, so 0.5 s at 48000 gives 24000. The peak of
// 8000 is about a quarter of the 16-bit range, so four tones at once stay below 32767. Gives null
// if the clip cannot be made.
inline gridlock::AudioClip::Ptr Tone(double seconds, double hz = 440.0, int rate = 48000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            8000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    auto clip =
        gridlock::AudioClip::fromSamples(std::to_string(hz) + " Hz", std::move(samples), 1, rate);
    return clip ? clip.value() : nullptr;
}

class AudioRig {
  public:
    explicit AudioRig(double frameDelta = gridlock::testkit::Harness::kFrameDelta) {
        std::string pattern = (fs::temp_directory_path() / "gridlock-audioc-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the pattern holds the real folder
        // name afterwards.
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        folder_ = pattern;
        EXPECT_TRUE(gridlock::Preferences::openInFolder(folder_));
        auto container = ParsePrefsSettingsAsset(
            R"({"settings": [{"key": "Vibration", "type": "Bool", "default": true},
                             {"key": "Volume", "type": "Float", "default": 1.0}]})",
            "prefs_settings.json");
        EXPECT_TRUE(container) << container.error();
        prefs_.settings = container.value();
        prefs_.Init();
        harness_ = std::make_unique<gridlock::testkit::Harness>(frameDelta);
        gridlock::SceneObject::create("Tweens")->addComponent<Tween>();
        Tween::Init(300, 30, 0);
        auto device = gridlock::AudioDevice::record(folder_ / "mix.wav");
        EXPECT_TRUE(device) << device.error();
        if (device) device_ = std::move(device).value();
        if (device_) device_->mixAlong(harness_->engine());
        startupObject_ = gridlock::SceneObject::create("Initialiser");
    }
    // The device goes first because it mixes along with the harness's engine. Both are reset by
    // hand since members are destroyed after this body, which would be too late for closing the
    // preferences and removing the folder that holds the recording.
    ~AudioRig() {
        device_.reset();
        harness_.reset();
        gridlock::Preferences::close();
        // With an error code remove_all reports a failure there and does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Settings with a clip in every field: music of 2 s, sounds of 0.5 s.
    static std::shared_ptr<AudioSettings> Settings() {
        auto s = std::make_shared<AudioSettings>();
        s->music.gameMusic = Tone(2.0, 220.0);
        AudioSettings::Sounds& c = s->sounds;
        // The eight sound fields share one clip, so Playing cannot tell them apart.
        c.buttonSound = c.finishAudioClip = c.obstacleHitAudioClip = c.drivingAwayAudioClip =
            c.finalCoinCollectClip = c.bounceSpawnAudioClip = c.bounceHideAudioClip = c.hornShort =
                Tone(0.5);
        s->vibrations = {30, 300};
        return s;
    }
    void Init(std::shared_ptr<const AudioSettings> settings = Settings()) {
        AudioController::Init(std::move(settings), *startupObject_);
    }

    gridlock::testkit::Harness& h() { return *harness_; }
    gridlock::SceneObject& startupObject() { return *startupObject_; }
    const fs::path& folder() const { return folder_; }

    // Players of the pool that are playing this clip now.
    static int Playing(const gridlock::AudioClip::Ptr& clip) {
        // Compares clip pointers, so two tones made with the same values count as different clips.
        int n = 0;
        for (const auto& p : AudioController::AudioSources())
            if (p && p->playing() && p->clip() == clip) ++n;
        return n;
    }

  private:
    fs::path folder_;
    PrefsSettings prefs_;
    std::unique_ptr<gridlock::testkit::Harness> harness_;
    std::unique_ptr<gridlock::AudioDevice> device_;
    gridlock::SceneObject* startupObject_ = nullptr;
};

}  // namespace Kestrel::audiotest
