#include "game/game_audio_controller.h"

namespace Kestrel {

GameAudioController::CueListener GameAudioController::cueListener;

void GameAudioController::Requested(std::string_view cue, float pitch) {
    if (cueListener) cueListener(cue, pitch);
}

// Seam: silent until the audio controller lands.
void GameAudioController::VibrateShort() {
    Requested("VibrateShort");
}
void GameAudioController::VibrateLevelFinish() {
    Requested("VibrateLevelFinish");
}
void GameAudioController::PlayObstacleHitAudio() {
    Requested("PlayObstacleHitAudio");
}
void GameAudioController::PlayHornShortAudio() {
    Requested("PlayHornShortAudio");
}
void GameAudioController::PlayDrivingAwayAudio() {
    Requested("PlayDrivingAwayAudio");
}
void GameAudioController::PlayFinishAudio() {
    Requested("PlayFinishAudio");
}
void GameAudioController::PlayFinalCoinCollect(float pitch) {
    Requested("PlayFinalCoinCollect", pitch);
}
void GameAudioController::PlayBounceSpawn(float pitch) {
    Requested("PlayBounceSpawn", pitch);
}
void GameAudioController::PlayBounceHide(float pitch) {
    Requested("PlayBounceHide", pitch);
}
void GameAudioController::PlayButtonAudio() {
    Requested("PlayButtonAudio");
}

}  // namespace Kestrel
