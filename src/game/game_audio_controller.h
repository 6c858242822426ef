#pragma once
// Where game events become sounds and vibrations. A component of the game scene with only
// static operations, so that cars, the level builder, the reward and the HUD call it
// without a reference. Each cue picks its clip or length from the audio settings, checks the
// player's preferences, drops a cue of a throttled kind that comes less than 0.07 s (game
// time) after the last one of that kind, and hands the rest to AudioController or Vibration.

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace Kestrel {

class GameAudioController final : public gridlock::Component {
  public:
    // Forgets the class-wide state, as at process start. Every engine does it when it is
    // destroyed (platform/core/engine_lifetime.h); tests may call it between phases.
    static void WipeStatics();
    static constexpr float THROTTLE_INTERVAL = 0.07f;  // seconds of game time
    static constexpr float HORN_DELAY = 0.1f;

    static void PlayButtonAudio();
    static void PlayFinishAudio();
    static void PlayObstacleHitAudio();
    static void PlayDrivingAwayAudio();
    static void PlayHornShortAudio();
    static void PlayFinalCoinCollect(float pitch);
    static void PlayBounceSpawn(float pitch);
    static void PlayBounceHide(float pitch);
    static void VibrateShort();
    static void VibrateLevelFinish();

    // The stored volume preference is not exactly 0.
    static bool SoundEnabled();

    static GameAudioController* Instance() { return instance.get(); }

    // Told of every cue as it is asked for, before any preference or throttle decides whether
    // it plays: the operation's name and its pitch (1 for cues without one). Tests install it
    // to hear what the game asked for; empty otherwise.
    using CueListener = std::function<void(std::string_view cue, float pitch)>;
    static CueListener cueListener;

  protected:
    void onCreated() override;
    void onFirstFrame() override;

  private:
    static void Requested(std::string_view cue, float pitch = 1.f);
    // Whether a cue whose kind last played at `stamp` may play now; moves the stamp if so.
    static bool Accept(double& stamp);

    static gridlock::Ref<GameAudioController> instance;
    static double lastVibrationTime;
    static double lastCoinCollectedSound;
    static double lastBounceSpawnSound;
    static double lastBounceHideSound;
};

}  // namespace Kestrel
