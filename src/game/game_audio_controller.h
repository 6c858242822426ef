#pragma once
// The game's sound and haptic cues. Cars, obstacles, the level builder, the reward and the
// HUD ask for their cues here. The cues play nothing yet: the audio controller that plays
// clips and vibrations is a later piece, and will fill these in; every caller is already
// wired to them.

namespace Kestrel {

class GameAudioController {
public:
    static void VibrateShort();
    static void VibrateLevelFinish();
    static void PlayObstacleHitAudio();
    static void PlayHornShortAudio();
    static void PlayDrivingAwayAudio();
    static void PlayFinishAudio();
    static void PlayBounceSpawn(float pitch);
    static void PlayBounceHide(float pitch);
    static void PlayButtonAudio();
};

}  // namespace Kestrel
