/*
 * Drives the start-up object through a simulated engine: loading the loading scene creates the
 * modules, and the first frame after it starts them. Both stages are recorded in the fixture's
 * journal, so order and repeats show up as plain list comparisons. Anything a module list needs
 * must be added before the scene is loaded, since creation is over when that call returns. Further
 * tests add a second start-up object, send focus and quit notices and count the resulting save
 * writes, and copy templates under the start-up object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/startup/screen_settings.h"
#include "framework/startup/template_init_module.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "startup_rig.h"

namespace Kestrel::startuptest {
namespace {

using gridlock::Application;
using gridlock::SceneObject;
using Journal = std::vector<std::string>;

TEST_F(StartupTest, ModulesAreCreatedThenStartedInListOrder) {
    h->engine().loadScene(kLoadingScene);
    // No frame has run yet, so the two create entries are the whole journal and the start flag is
    // still false.
    EXPECT_EQ(journal, (Journal{"create First", "create Last"}));
    EXPECT_TRUE(firstModule->sawStartupObject) << "modules may parent their objects to it";
    EXPECT_TRUE(Initialiser::IsInititalized());
    EXPECT_FALSE(Initialiser::IsStartInitialized());
    ASSERT_NE(Tween::instance(), nullptr) << "the scheduler is on the start-up object";
    EXPECT_EQ(&Tween::instance()->object(), Initialiser::InitialiserSceneObject());
    EXPECT_EQ(Tween::Capacity(TweenType::Frame), 300);
    EXPECT_EQ(Tween::Capacity(TweenType::PhysicsStep), 30);
    EXPECT_EQ(Tween::Capacity(TweenType::LateFrame), 0);

    h->frames(1);
    EXPECT_EQ(journal, (Journal{"create First", "create Last", "start First", "start Last"}));
    EXPECT_TRUE(Initialiser::IsStartInitialized());
    EXPECT_NE(gridlock::AudioListener::active(), nullptr);

    h->frames(10);
    // Two creates and two starts make four entries; ten more frames must leave that number alone.
    EXPECT_EQ(journal.size(), 4u) << "nothing runs twice";
}

TEST_F(StartupTest, ScreenSettingsAreAppliedByEveryStartupObjectAndNothingElseByASecond) {
    h->engine().loadScene(kLoadingScene);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::sleepTimeout(), Application::kNeverSleep);
    h->frames(1);
    SceneObject* first = Initialiser::InitialiserSceneObject();

    // Both values are moved away from what the first object applied, so the checks below can pass
    // only if the second object applies its own settings.
    Application::setTargetFrameRate(30);
    Application::setSleepTimeout(15);
    {
        // The fields are filled in after the component is added, and the checks right after the
        // brace, with no frame between, expect 120. The settings therefore have to be in place
        // before the scope closes.
        gridlock::Engine::BuildScope scope;
        auto* second = SceneObject::create("Initialiser")->addComponent<Initialiser>();
        // Sharing the first object's module list means that a repeated create or start would add
        // to the same journal and push it past four entries.
        second->initSettings = modules;
        second->screenSettings.defaultFrameRate = AllowedFrameRates::Rate120;
    }
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_EQ(Application::sleepTimeout(), Application::kNeverSleep);
    h->frames(2);
    EXPECT_EQ(journal.size(), 4u) << "the second object creates and starts nothing";
    EXPECT_EQ(Initialiser::InitialiserSceneObject(), first);

    // The second one leaves with its scene; the first still holds the services.
    h->engine().loadScene(kLoadingScene);
    h->frames(2);
    EXPECT_TRUE(Initialiser::IsInititalized());
    EXPECT_EQ(journal.size(), 4u) << "a third object would otherwise create every service again";
    EXPECT_EQ(Initialiser::InitialiserSceneObject(), first) << "kept across loads";
}

TEST_F(StartupTest, LosingFocusSavesOnlyWhatIsPending) {
    SaveController::Initialise(false, false, 0.f);
    h->engine().loadScene(kLoadingScene);
    h->frames(1);
    const fs::path save = dir / "save";

    Application::notifyFocus(false);
    // Waiting first makes the absence check meaningful: without it a write still under way could
    // be missed and the test would pass wrongly.
    SaveController::WaitForWrites();
    EXPECT_FALSE(fs::exists(save)) << "nothing was pending";

    Application::notifyFocus(true);
    SaveController::MarkAsSaveIsRequired();
    // A change is pending here, so a save on gaining focus would leave a file. The mark has to
    // survive this call, because the next loss of focus is expected to write it.
    Application::notifyFocus(true);
    SaveController::WaitForWrites();
    EXPECT_FALSE(fs::exists(save)) << "gaining focus does nothing";

    Application::notifyFocus(false);
    SaveController::WaitForWrites();
    EXPECT_TRUE(fs::exists(save));
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 1u);

    // A second round of gaining and losing focus without a new mark keeps the count at 1, which
    // shows that the first write cleared the pending state.
    Application::notifyFocus(true);
    Application::notifyFocus(false);
    SaveController::WaitForWrites();
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 1u) << "written once";
}

// Closing the window saves what is pending, as losing focus does, also when the focus was lost
// before the change.
TEST_F(StartupTest, QuittingSavesWhatIsPendingAsLosingFocusDoes) {
    SaveController::Initialise(false, false, 0.f);
    h->engine().loadScene(kLoadingScene);
    h->frames(1);

    Application::notifyQuitting();
    SaveController::WaitForWrites();
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 0u) << "nothing was pending";

    // Focus goes while nothing is pending and the change is marked only afterwards, so the single
    // write counted below can come only from quitting.
    Application::notifyFocus(false);
    SaveController::MarkAsSaveIsRequired();
    Application::notifyQuitting();
    SaveController::WaitForWrites();
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 1u);
    EXPECT_TRUE(fs::exists(dir / "save"));
}

TEST_F(StartupTest, CustomTemplatesAreCopiedUnderTheStartupObjectAndEmptyOnesReported) {
    // The template's builder holds a reference to this counter, so it is declared first and
    // outlives the template.
    int built = 0;
    auto marker = std::make_shared<const gridlock::Template>("Marker", [&built](SceneObject& root) {
        ++built;
        root.transform().setPosition({3.f, 4.f, 5.f});
    });
    auto templates = std::make_unique<TemplateInitModule>();
    // The empty entry stands in front of the real one, so a module that stopped at the first null
    // would leave the built count at 0.
    templates->templates = {nullptr, marker};
    modules->initModules.push_back(std::move(templates));
    // The capture has to exist before the scene loads, because the message is logged during that
    // load.
    gridlock::LogCapture log;

    h->engine().loadScene(kLoadingScene);
    EXPECT_EQ(log.count("[Initialiser]: Custom template can't be null!"), 1);
    ASSERT_EQ(built, 1) << "the entry after the empty one is still built";
    gridlock::Transform& startup = Initialiser::InitialiserSceneObject()->transform();
    // Two entries give one child: the null one is reported but leaves no placeholder object
    // behind.
    ASSERT_EQ(startup.childCount(), 1);
    EXPECT_EQ(startup.child(0)->position(), glm::vec3(3.f, 4.f, 5.f)) << "world placement kept";
}

}  // namespace
}  // namespace Kestrel::startuptest
