/*
 * Runs tween cases against real materials, renderers, audio players, cameras, animators and
 * particle emitters in a headless engine, and checks the values they write and when they finish.
 * Nothing moves until the rig's harness runs frames, so each test starts a case, steps a fixed
 * number of 0.05 s ticks, then reads the target back. Interpolating kinds are covered by one table
 * of start and read functions. The wait kinds follow the state of their component instead, and the
 * last test covers what KillActive returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_player.h"
#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/property_block.h"
#include "platform/render/shader.h"
#include "scheduler_fixture.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_audio.h"
#include "tween/tween_kinds_render.h"

namespace Kestrel {
namespace {

using gridlock::Color;
using gridlock::SceneObject;
using gridlock::Shader;
using testing::SchedulerRig;
namespace TE = TweenExtensions;

constexpr double kStep = 0.05;  // 20 frames a second: one second is 20 ticks

// A material with a tint beside its main colour, a renderer whose block carries a colour and
// a float next to the animated ones, a sound player and an orthographic camera.
struct TargetsRig {
    // Members are built in declaration order and destroyed in reverse, so the engine is up before
    // anything below uses it and is torn down last.
    SchedulerRig rig{kStep};
    int tint = Shader::propertyToId("_TintColor");
    int glow = Shader::propertyToId("_Glow");
    int other = Shader::propertyToId("_Other");
    std::shared_ptr<gridlock::Material> material =
        std::make_shared<gridlock::Material>(Shader::find("Unlit"));
    gridlock::MeshRenderer* renderer = nullptr;
    std::shared_ptr<gridlock::PropertyBlock> block = std::make_shared<gridlock::PropertyBlock>();
    gridlock::AudioPlayer* player = nullptr;
    gridlock::Camera* camera = nullptr;

    TargetsRig() {
        // The main colour differs from the tint in every channel but alpha, so a tween that wrote
        // to the wrong colour would show up in the readings.
        material->setColor(Color(0.2f, 0.4f, 0.6f, 1.f));
        material->setColor(tint, Color(0.f, 0.f, 0.f, 1.f));
        material->setFloat(glow, 2.f);
        renderer = SceneObject::create("Car")->addComponent<gridlock::MeshRenderer>();
        gridlock::PropertyBlock initial;
        initial.setColor(tint, Color(1.f, 1.f, 1.f, 1.f));
        initial.setFloat(glow, 0.f);
        // No case animates this float; a 7 that changes means a tween replaced the block instead
        // of editing it.
        initial.setFloat(other, 7.f);
        renderer->setPropertyBlock(initial);
        renderer->getPropertyBlock(*block);  // start from what the renderer has
        player = SceneObject::create("Music")->addComponent<gridlock::AudioPlayer>();
        camera = SceneObject::create("Camera")->addComponent<gridlock::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(5.f);
    }
};

std::vector<float> channels(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Every interpolating kind over one second: halfway and at the end it has written the right
// value to the right property, and left its neighbours alone.
TEST(RenderSoundCameraKinds, EachOperationAnimatesItsOwnProperty) {
    using Start = std::function<TweenCasePtr(TargetsRig&)>;
    using Read = std::function<std::vector<float>(TargetsRig&)>;
    struct Case {
        const char* name;
        Start start;
        Read read;
        // Halfway values are compared within 1e-4, end values with exact equality.
        std::vector<float> half;
        std::vector<float> end;
        bool hasObject;  // material kinds belong to no scene object
    };
    // Returns eight numbers, the tint first and then the main colour, in the order the expected
    // lists use.
    const Read materialColors = [](TargetsRig& r) {
        std::vector<float> v = channels(r.material->getColor(r.tint));
        for (float c : channels(r.material->color()))
            v.push_back(c);
        return v;
    };
    // Reads the renderer's block, not r.block, because a tween that changed only the block it was
    // handed would have no visible effect.
    const Read blockValues = [](TargetsRig& r) {
        const gridlock::PropertyBlock& b = r.renderer->propertyBlock();
        std::vector<float> v = channels(b.getColor(r.tint));
        v.push_back(b.getFloat(r.glow));
        v.push_back(b.getFloat(r.other));
        return v;
    };
    // Halfway values are the mean of start and end. The tint goes from (0, 0, 0, 1) to (1, 0.5, 0,
    // 0), which gives (0.5, 0.25, 0, 0.5). Volume and field of view are not set by the rig, so 0.6
    // and 70 rely on defaults of 1 and 60.
    const Case cases[] = {
        {"DOColor on a material property",
         [](TargetsRig& r) { return TE::DOColor(r.material, r.tint, Color(1, 0.5f, 0, 0), 1.f); },
         materialColors,
         {0.5f, 0.25f, 0, 0.5f, 0.2f, 0.4f, 0.6f, 1},
         {1, 0.5f, 0, 0, 0.2f, 0.4f, 0.6f, 1},
         false},
        {"DoFloat on a material property",
         [](TargetsRig& r) { return TE::DoFloat(r.material, r.glow, 4.f, 1.f); },
         [](TargetsRig& r) { return std::vector<float>{r.material->getFloat(r.glow)}; },
         {3},
         {4},
         false},
        {"DOPropertyBlockColor keeps the block's other values",
         [](TargetsRig& r) {
             return TE::DOPropertyBlockColor(*r.renderer, r.tint, r.block, Color(0, 0, 0, 1), 1.f);
         },
         blockValues,
         {0.5f, 0.5f, 0.5f, 1, 0, 7},
         {0, 0, 0, 1, 0, 7},
         true},
        {"DOPropertyBlockFloat keeps the block's other values",
         [](TargetsRig& r) {
             // The glow starts at 0 in the block, while the material's own glow is 2; a halfway
             // value of 0.5 shows that the start came from the block.
             return TE::DOPropertyBlockFloat(*r.renderer, r.glow, r.block, 1.f, 1.f);
         },
         blockValues,
         {1, 1, 1, 1, 0.5f, 7},
         {1, 1, 1, 1, 1, 7},
         true},
        {"DOVolume",
         [](TargetsRig& r) { return TE::DOVolume(*r.player, 0.2f, 1.f); },
         [](TargetsRig& r) { return std::vector<float>{r.player->volume()}; },
         {0.6f},
         {0.2f},
         true},
        {"DOSize on a camera",
         [](TargetsRig& r) { return TE::DOSize(*r.camera, 3.f, 1.f); },
         [](TargetsRig& r) { return std::vector<float>{r.camera->orthographicSize()}; },
         {4},
         {3},
         true},
        {"DOFieldOfView",
         [](TargetsRig& r) { return TE::DOFieldOfView(*r.camera, 80.f, 1.f); },
         [](TargetsRig& r) { return std::vector<float>{r.camera->fieldOfView()}; },
         {70},
         {80},
         true},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, since the previous one has left its target at the end value.
        TargetsRig r;
        TweenCasePtr t = c.start(r);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(static_cast<bool>(t->parentObject), c.hasObject) << c.name;
        // Ten ticks of 0.05 s are 0.5 s, half of the one-second duration.
        r.rig.h.frames(10);
        std::vector<float> half = c.read(r);
        // Stops the test on a size mismatch, because the loop below indexes both vectors by the
        // size of the first.
        ASSERT_EQ(half.size(), c.half.size()) << c.name;
        for (std::size_t i = 0; i < half.size(); ++i)
            EXPECT_NEAR(half[i], c.half[i], 1e-4f) << c.name << " halfway [" << i << "]";
        r.rig.h.frames(10);
        EXPECT_TRUE(t->isCompleted) << c.name;
        EXPECT_EQ(c.read(r), c.end) << c.name << ": the exact end value";
    }
}

TEST(RenderSoundCameraKinds, ARemovedCameraOrPlayerKillsItsCaseSilently) {
    TargetsRig r;
    bool completed = false;
    // Shared by both cases, so a completion of either one fails the test.
    auto done = [&] { completed = true; };
    TweenCasePtr size = TE::DOSize(*r.camera, 1.f, 1.f)->OnComplete(done);
    TweenCasePtr volume = TE::DOVolume(*r.player, 0.f, 1.f)->OnComplete(done);
    r.rig.h.frames(2);
    // Two ways to lose a target: here only the camera component goes, while the player goes
    // together with its whole object.
    gridlock::destroy(r.camera);
    gridlock::destroy(&r.player->object());
    // Thirty ticks are 1.5 s, past the one-second duration, so a case that was still alive would
    // have completed by now.
    r.rig.h.frames(30);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(size->isActive);
    EXPECT_FALSE(volume->isActive);
}

TEST(WaitKinds, AnimationWaitCompletesOnceThePlayerStopsPlaying) {
    SchedulerRig rig(kStep);
    auto clip = std::make_shared<gridlock::AnimationClip>();
    clip->loop = true;
    auto controller = std::make_shared<gridlock::AnimatorController>();
    // The state without a clip gives the animator nothing to play, which is how the test ends the
    // wait later.
    controller->states = {{"Spin", clip, 1.f}, {"Idle", nullptr, 1.f}};
    auto* animator = SceneObject::create("Sign")->addComponent<gridlock::Animator>(controller);

    TweenCasePtr playing = TE::WaitForEnd(*animator);
    rig.h.frames(40);
    EXPECT_FALSE(playing->isCompleted) << "a looping clip never ends by itself";
    animator->play("Idle");
    rig.h.frames(1);
    EXPECT_TRUE(playing->isCompleted);

    // Not playing at all: done on the first tick after the delay.
    TweenCasePtr idle = TE::WaitForEnd(*animator, 0.5f);
    // The delay of 0.5 s takes ten ticks, so after eight the case is still inside it.
    rig.h.frames(8);
    EXPECT_FALSE(idle->isCompleted) << "waits out its delay";
    // Three more ticks make eleven in all: ten for the delay and one on which the wait finds
    // nothing playing.
    EXPECT_TRUE(rig.h.framesUntil([&] { return idle->isCompleted; }, 3));
}

TEST(WaitKinds, ParticleWaitCompletesWhenTheLastParticleHasDied) {
    SchedulerRig rig(kStep);
    gridlock::ParticleSettings settings;
    // Equal limits give every particle the same life of ten ticks, so all five are alive after
    // eight and gone within the next five.
    settings.lifetimeMin = settings.lifetimeMax = 0.5f;
    auto* emitter = SceneObject::create("Burst")->addComponent<gridlock::ParticleEmitter>(settings);
    emitter->emit(5);
    TweenCasePtr wait = TE::WaitForEnd(*emitter);
    rig.h.frames(8);
    EXPECT_FALSE(wait->isCompleted) << "particles still alive";
    EXPECT_TRUE(rig.h.framesUntil([&] { return wait->isCompleted; }, 5));
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST(KillActive, KillsOnlyARunningCase) {
    TargetsRig r;
    EXPECT_FALSE(TE::KillActive(nullptr));
    TweenCasePtr running = TE::DOVolume(*r.player, 0.f, 1.f);
    EXPECT_TRUE(TE::KillActive(running));
    // Lets the list tick once, so the second call meets a case that has been through its removal.
    r.rig.h.frames(1);
    EXPECT_FALSE(TE::KillActive(running)) << "already killed";
    // Takes two ticks of 0.05 s; the five below leave room for rounding.
    TweenCasePtr finished = TE::DOVolume(*r.player, 0.5f, 0.1f);
    r.rig.h.frames(5);
    ASSERT_TRUE(finished->isCompleted);
    EXPECT_FALSE(TE::KillActive(finished));
    // The refused kill must leave the value that the finished tween wrote.
    EXPECT_EQ(r.player->volume(), 0.5f);
}

}  // namespace
}  // namespace Kestrel
