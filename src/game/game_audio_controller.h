#pragma once
// The game's sound and haptic cues. Cars, obstacles, the level builder, the reward and the
// HUD ask for their cues here. The cues play nothing yet: the audio controller that plays
// clips and vibrations is a later piece, and will fill these in; every caller is already
// wired to them.

#include <functional>
#include <string_view>

namespace Kestrel {

class GameAudioController {
  public:
    static void VibrateShort();
    static void VibrateLevelFinish();
    static void PlayObstacleHitAudio();
    static void PlayHornShortAudio();
    static void PlayDrivingAwayAudio();
    static void PlayFinishAudio();
    static void PlayFinalCoinCollect(float pitch);
    static void PlayBounceSpawn(float pitch);
    static void PlayBounceHide(float pitch);
    static void PlayButtonAudio();

    // Told of every cue as it is asked for, before any preference or throttle decides whether
    // it plays: the operation's name and its pitch (1 for cues without one). Tests install it
    // to hear what the game asked for; empty otherwise.
    using CueListener = std::function<void(std::string_view cue, float pitch)>;
    static CueListener cueListener;

  private:
    static void Requested(std::string_view cue, float pitch = 1.f);
};

}  // namespace Kestrel
