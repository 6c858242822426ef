#include "framework/startup/initialiser.h"

#include <algorithm>

#include "framework/audio/audio_controller.h"
#include "framework/save/save_controller.h"
#include "framework/startup/game_loading.h"
#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/io/settings.h"
#include "platform/render/application.h"

namespace Kestrel {

namespace {

struct StartupState {
    gridlock::Ref<gridlock::Canvas> systemCanvas;
    gridlock::Ref<gridlock::SceneObject> initialiserObject;
    bool isInitialised = false;
    bool isStartInitialised = false;
    // The wait before the game scene's load, in game time.
    double waitStartedAt = 0.0;
    float waitSeconds = 0.f;
    bool waitStarted = false;
    bool waitOver = false;
};

StartupState& startup() {
    static StartupState s;
    return s;
}

}  // namespace

gridlock::Canvas* Initialiser::SystemCanvas() {
    return startup().systemCanvas.get();
}

gridlock::SceneObject* Initialiser::InitialiserSceneObject() {
    return startup().initialiserObject.get();
}

bool Initialiser::IsInititalized() {
    return startup().isInitialised;
}

bool Initialiser::IsStartInitialized() {
    return startup().isStartInitialised;
}

float Initialiser::GameSceneDelay() {
    return gridlock::Settings::getFloat("startup.gameSceneDelay");
}

float Initialiser::GameSceneWaitSeconds() {
    return startup().waitSeconds;
}

float Initialiser::GameSceneWaitFraction() {
    const StartupState& s = startup();
    if (s.waitOver) return 1.f;
    if (!s.waitStarted || s.waitSeconds <= 0.f) return 0.f;
    const double waited = gridlock::Time::time() - s.waitStartedAt;
    return static_cast<float>(std::clamp(waited / s.waitSeconds, 0.0, 1.0));
}

void Initialiser::WipeStatics() {
    startup() = StartupState{};
}

void Initialiser::onCreated() {
    // Every start-up object applies the screen settings, also a second one.
    screenSettings.Initialise();
    StartupState& s = startup();
    if (s.isInitialised) return;
    s.isInitialised = true;
    isFirst_ = true;
    s.systemCanvas = systemCanvas;
    s.initialiserObject = &object();
    gridlock::Engine::current().keepAcrossLoads(object());
    if (initSettings) initSettings->Init(*this);
}

void Initialiser::onEnabled() {
    // Only the first start-up object saves: a second one (the loading scene loaded again)
    // does nothing beyond the screen settings.
    if (!isFirst_ || focusListener_ != 0) return;
    focusListener_ = gridlock::Application::addFocusListener([](bool hasFocus) {
        // Losing focus may be the last chance to write (the player switches away and the
        // system ends the process); gaining it changes nothing.
        if (!hasFocus) SaveController::Save();
    });
}

void Initialiser::onDisabled() {
    if (focusListener_ == 0) return;
    gridlock::Application::removeFocusListener(focusListener_);
    focusListener_ = 0;
}

void Initialiser::onFirstFrame() {
    if (startup().isStartInitialised) return;
    startModules();
    startRoutine(loadGameSceneAfter(GameSceneDelay()));
}

void Initialiser::Initialise(bool loadingScene) {
    if (startup().isStartInitialised) return;
    startModules();
    if (loadingScene)
        startRoutine(loadGameSceneAfter(GameSceneDelay()));
    else
        GameLoading::SimpleLoad();
}

void Initialiser::onDestroyed() {
    // Only the object that created the modules gives the flag up: a second start-up object
    // going with its scene must not let a third one create every service again.
    if (isFirst_) startup().isInitialised = false;
}

void Initialiser::startModules() {
    if (initSettings) initSettings->StartInit(*this);
    AudioController::CreateAudioListener();
    startup().isStartInitialised = true;
}

gridlock::Routine Initialiser::loadGameSceneAfter(float seconds) {
    StartupState& s = startup();
    s.waitStartedAt = gridlock::Time::time();
    s.waitSeconds = std::max(seconds, 0.f);
    s.waitStarted = true;
    co_await gridlock::WaitSeconds(seconds);
    s.waitOver = true;
    GameLoading::LoadGameScene();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { Initialiser::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
