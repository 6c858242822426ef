#include "game/game_audio_controller.h"

#include "framework/audio/audio_controller.h"
#include "framework/audio/vibration.h"
#include "framework/settings/prefs_settings.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/time.h"
#include "tween/tween.h"

namespace Kestrel {

GameAudioController::CueListener GameAudioController::cueListener;
gridlock::Ref<GameAudioController> GameAudioController::instance;
double GameAudioController::lastVibrationTime = 0.0;
double GameAudioController::lastCoinCollectedSound = 0.0;
double GameAudioController::lastBounceSpawnSound = 0.0;
double GameAudioController::lastBounceHideSound = 0.0;

namespace {

const AudioSettings::Sounds& Clips() {
    return AudioController::Sounds();
}

}  // namespace

void GameAudioController::onCreated() {
    instance = this;
    // The stamps follow the game clock, which starts again with a new engine (a test's next
    // game); within one run the clock only grows, so starting them at 0 changes nothing.
    lastVibrationTime = lastCoinCollectedSound = lastBounceSpawnSound = lastBounceHideSound = 0.0;
}

void GameAudioController::onFirstFrame() {
    AudioController::SetVolume(PrefsSettings::GetFloat(PrefsSettings::Key::Volume));
}

void GameAudioController::Requested(std::string_view cue, float pitch) {
    if (cueListener) cueListener(cue, pitch);
}

bool GameAudioController::SoundEnabled() {
    return PrefsSettings::GetFloat(PrefsSettings::Key::Volume) != 0.f;
}

bool GameAudioController::Accept(double& stamp) {
    const double now = gridlock::Time::time();
    // Compared in single precision, as the stamps are authored in: 0.07 s apart is accepted.
    if (static_cast<float>(now - stamp) < THROTTLE_INTERVAL) return false;
    stamp = now;
    return true;
}

void GameAudioController::PlayButtonAudio() {
    Requested("PlayButtonAudio");
    if (SoundEnabled()) AudioController::PlaySound(Clips().buttonSound, 1.f, 1.f);
}

void GameAudioController::PlayFinishAudio() {
    Requested("PlayFinishAudio");
    if (SoundEnabled()) AudioController::PlaySound(Clips().finishAudioClip, 1.f, 1.f);
}

void GameAudioController::PlayObstacleHitAudio() {
    Requested("PlayObstacleHitAudio");
    if (SoundEnabled()) AudioController::PlaySound(Clips().obstacleHitAudioClip, 1.f, 1.f);
}

void GameAudioController::PlayDrivingAwayAudio() {
    Requested("PlayDrivingAwayAudio");
    if (SoundEnabled()) AudioController::PlaySound(Clips().drivingAwayAudioClip, 1.f, 1.f);
}

void GameAudioController::PlayHornShortAudio() {
    Requested("PlayHornShortAudio");
    if (!SoundEnabled()) return;
    // The horn follows the bump it comes with; the delayed half does not ask about the volume
    // again.
    Tween::DelayedCall(HORN_DELAY, [] { AudioController::PlaySound(Clips().hornShort, 1.f, 1.f); });
    PlayObstacleHitAudio();
}

void GameAudioController::PlayFinalCoinCollect(float pitch) {
    Requested("PlayFinalCoinCollect", pitch);
    if (SoundEnabled() && Accept(lastCoinCollectedSound))
        AudioController::PlaySound(Clips().finalCoinCollectClip, 1.f, pitch);
}

void GameAudioController::PlayBounceSpawn(float pitch) {
    Requested("PlayBounceSpawn", pitch);
    if (SoundEnabled() && Accept(lastBounceSpawnSound))
        AudioController::PlaySound(Clips().bounceSpawnAudioClip, 1.f, pitch);
}

void GameAudioController::PlayBounceHide(float pitch) {
    Requested("PlayBounceHide", pitch);
    if (SoundEnabled() && Accept(lastBounceHideSound))
        AudioController::PlaySound(Clips().bounceHideAudioClip, 1.f, pitch);
}

void GameAudioController::VibrateShort() {
    Requested("VibrateShort");
    // The stamp moves even with vibration off.
    if (!Accept(lastVibrationTime)) return;
    if (AudioController::IsVibrationEnabled())
        Vibration::Vibrate(static_cast<std::int64_t>(AudioController::Vibrations().shortVibration));
}

void GameAudioController::VibrateLevelFinish() {
    Requested("VibrateLevelFinish");
    if (AudioController::IsVibrationEnabled())
        Vibration::Vibrate(static_cast<std::int64_t>(AudioController::Vibrations().longVibration));
}

void GameAudioController::WipeStatics() {
    instance.reset();
    cueListener = nullptr;
    lastVibrationTime = lastCoinCollectedSound = lastBounceSpawnSound = lastBounceHideSound = 0.0;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { GameAudioController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
