#pragma once
// The start-up object of the loading scene. When created it applies the screen settings and,
// the first time in a run, keeps itself across scene loads and creates every start-up module;
// on its first frame it starts the modules, creates the audio listener and, after the game
// scene delay (20 seconds of game time unless the "startup.gameSceneDelay" setting says
// otherwise), loads the game scene. It also saves the game whenever the application loses
// focus. A second start-up object (the loading scene loaded again) only applies the screen
// settings.
//
// Set the authored fields before the component is created (inside a build scope).

#include <memory>

#include "framework/startup/project_init_settings.h"
#include "framework/startup/screen_settings.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/canvas.h"

namespace Kestrel {

class Initialiser final : public gridlock::Component {
  public:
    // The game scene loads this long after the first frame, in seconds of game time, unless
    // the setting says otherwise.
    static constexpr float kDefaultGameSceneDelay = 20.f;

    // Authored.
    std::shared_ptr<ProjectInitSettings> initSettings;
    gridlock::Ref<gridlock::Canvas> systemCanvas;
    ScreenSettings screenSettings;

    // The systemCanvas of the first start-up object.
    static gridlock::Canvas* SystemCanvas();
    // The first start-up object; modules parent their objects to it.
    static gridlock::SceneObject* InitialiserSceneObject();
    // The modules have been created.
    static bool IsInititalized();
    // The modules have been started.
    static bool IsStartInitialized();

    // Starts the modules now when they have not been started: then, with loadingScene, the
    // delayed game-scene load; without it, the loading tasks alone (GameLoading::SimpleLoad).
    void Initialise(bool loadingScene);

    // The delay in use: the "startup.gameSceneDelay" setting.
    static float GameSceneDelay();
    // The wait before the game scene's load: its length in seconds (0 until it starts) and
    // how far it has come, from 0 when it starts to 1 when the load is started.
    static float GameSceneWaitSeconds();
    static float GameSceneWaitFraction();

    // Forgets the first start-up object and both flags (tests).
    static void WipeStatics();

  protected:
    int order() const override { return -1000; }  // services first, before any scene code
    void onCreated() override;
    void onEnabled() override;
    void onFirstFrame() override;
    void onDisabled() override;
    void onDestroyed() override;

  private:
    void startModules();
    gridlock::Routine loadGameSceneAfter(float seconds);

    bool isFirst_ = false;  // this object created the modules
    int focusListener_ = 0;
};

}  // namespace Kestrel
