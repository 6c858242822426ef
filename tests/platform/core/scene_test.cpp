/*
 * Exercises loading scenes by build index, at once and in the background, and finding objects and
 * components in them. twoScenes supplies the build list: a first scene with one recorder, and a
 * second with a marker, a recorder and an optional prepare step that waits on a flag. The tests
 * load, step the harness, then read the active scene, the journal and the load handle to see when
 * one scene gave way to the other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>

#include "recorder.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testkit::Harness;
using testkit::Journal;

struct Marker : Component {
    int value = 0;
};

// List order is the build index: Loading is 0 and Game is 1. The recipes hold the journal by
// reference and the gate by pointer, so both must outlive the loads that use them.
std::vector<SceneRecipe> twoScenes(Journal& j, std::atomic<bool>* gate = nullptr) {
    return {
        {"Loading",
         [&j](Scene&) {
             SceneObject::create("loader")->addComponent<testkit::Recorder>(j, "loader");
         },
         nullptr},
        {"Game",
         [&j](Scene&) {
             SceneObject* g = SceneObject::create("game");
             g->addComponent<Marker>()->value = 7;
             g->addComponent<testkit::Recorder>(j, "game");
         },
         gate ? std::function<void()>([gate] {
             // Runs on the worker thread while the test sets the flag from its own, hence the
             // atomic. The loop ends only once the flag is true.
             while (!gate->load())
                 std::this_thread::yield();
         })
              : std::function<void()>()},
    };
}

TEST(Scenes, LoadingReplacesSceneButKeepsKeptObjects) {
    Journal j;
    Harness h;
    h.engine().setBuildScenes(twoScenes(j));
    ASSERT_TRUE(h.engine().loadScene(0));
    EXPECT_EQ(h.engine().activeScene().name(), "Loading");
    EXPECT_EQ(h.engine().activeScene().buildIndex(), 0);
    // A Ref tests false once its object is destroyed, which lets the check after the load be made
    // without touching a dangling pointer.
    Ref<SceneObject> loader = h.engine().findObject("loader");
    SceneObject* kept = SceneObject::create("kept");
    SceneObject* keptChild = SceneObject::create("child", &kept->transform());
    h.engine().keepAcrossLoads(*keptChild);  // keeps its root
    h.frames(1);

    ASSERT_TRUE(h.engine().loadScene(1));
    EXPECT_FALSE(loader);
    EXPECT_THAT(j, testing::Contains("loader:destroyed"));
    EXPECT_NE(h.engine().findObject("kept"), nullptr);
    // The kept root has moved into a scene of its own, so replacing the active scene passes it by.
    EXPECT_EQ(h.engine().findObject("kept")->scene(), &h.engine().keptScene());
    Marker* m = h.engine().findComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 7);
}

// A scene index comes from code: one outside the build's list is a programmer error. It stops
// the test build; a release build logs it and loads nothing.
TEST(Scenes, UnknownBuildIndexIsAProgrammerError) {
    Journal j;
    Harness h;
    h.engine().setBuildScenes(twoScenes(j));
#if GRIDLOCK_ASSERTS
    // This style runs the test binary afresh for each death check instead of carrying on from a
    // bare fork, which is unreliable once a process has several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(h.engine().loadScene(2), "a scene index outside the build's scene list");
    EXPECT_DEATH(h.engine().loadSceneAsync(-1), "a scene index outside the build's scene list");
#else
    EXPECT_FALSE(h.engine().loadScene(2));
    EXPECT_EQ(h.engine().loadSceneAsync(-1), nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "[Scenes]: No scene at build index 2"));
#endif
}

TEST(Scenes, BackgroundLoadHoldsActivationAndReportsProgress) {
    Journal j;
    std::atomic<bool> gate{false};
    Harness h;
    h.engine().setBuildScenes(twoScenes(j, &gate));
    h.engine().loadScene(0);
    auto load = h.engine().loadSceneAsync(1);
    ASSERT_NE(load, nullptr);
    load->setAllowActivation(false);
    h.frames(3);
    EXPECT_EQ(load->progress(), 0.f) << "the prepare step is still running";
    gate = true;
    // The worker thread needs wall-clock time to finish; give it up to five seconds.
    for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        h.frames(1);
    }
    // With activation held, a finished prepare step leaves progress at 0.9 however many frames
    // pass, and the old scene stays active.
    h.frames(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(h.engine().activeScene().name(), "Loading");

    load->setAllowActivation(true);
    // One frame after permission is enough to build the new scene, make it active and run its
    // first-frame hooks.
    h.frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.f);
    EXPECT_EQ(h.engine().activeScene().name(), "Game");
    EXPECT_THAT(j, testing::IsSupersetOf({"game:created", "game:first"}));
}

TEST(Scenes, LoadRequestedInsideAFrameWaitsForTheNextFrame) {
    Journal j;
    Harness h;
    h.engine().setBuildScenes(twoScenes(j));
    h.engine().loadScene(0);
    struct Switcher : Component {
        // The request comes from a hook of a component in the scene to be replaced. Replacing it
        // on the spot would destroy that component while its own hook is still running.
        void onFrame() override { Engine::current().loadScene(1); }
    };
    h.engine().findObject("loader")->addComponent<Switcher>();
    h.frames(2);  // first frame runs the switcher's hook, the second replaces the scene
    EXPECT_EQ(h.engine().activeScene().name(), "Game");
}

TEST(Scenes, FindComponentSkipsInactiveObjects) {
    Harness h;
    SceneObject* off = SceneObject::create("off");
    off->addComponent<Marker>()->value = 1;
    off->setActive(false);
    SceneObject* on = SceneObject::create("on");
    SceneObject* child = SceneObject::create("child", &on->transform());
    child->addComponent<Marker>()->value = 2;
    EXPECT_EQ(h.engine().findComponent<Marker>()->value, 2);
    EXPECT_EQ(on->getComponentInChildren<Marker>()->value, 2);
    EXPECT_EQ(child->getComponentInParent<Marker>()->value, 2);
    // Looks at the object alone; the marker on its child does not count.
    EXPECT_EQ(on->getComponent<Marker>(), nullptr);
    EXPECT_EQ(off->getComponentInChildren<Marker>(), nullptr);
    // Passing true takes in inactive objects. Without it even the object the search starts from is
    // skipped when inactive.
    EXPECT_EQ(off->getComponentInChildren<Marker>(true)->value, 1);
    std::vector<Marker*> all;
    h.engine().findComponents<Marker>(all);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace gridlock
