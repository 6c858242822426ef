#include "game/game_audio_controller.h"

namespace Kestrel {

// Seam: silent until the audio controller lands.
void GameAudioController::VibrateShort() {}
void GameAudioController::VibrateLevelFinish() {}
void GameAudioController::PlayObstacleHitAudio() {}
void GameAudioController::PlayHornShortAudio() {}
void GameAudioController::PlayDrivingAwayAudio() {}
void GameAudioController::PlayFinishAudio() {}
void GameAudioController::PlayBounceSpawn(float) {}
void GameAudioController::PlayBounceHide(float) {}
void GameAudioController::PlayButtonAudio() {}

}  // namespace Kestrel
