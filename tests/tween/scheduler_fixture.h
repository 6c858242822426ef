#pragma once
// A headless engine with a tween scheduler on a kept object, as the start-up module sets
// it up, on the exact clock.

#include "platform/core/engine.h"
#include "testkit/harness.h"
#include "tween/tween.h"

namespace Kestrel::testing {

struct SchedulerRig {
    explicit SchedulerRig(double frameDelta = gridlock::testkit::Harness::kFrameDelta,
                          int frameCapacity = 300, int physicsCapacity = 30, int lateCapacity = 0)
        : h(frameDelta) {
        tween = gridlock::SceneObject::create("Tweens")->addComponent<Tween>();
        Tween::Init(frameCapacity, physicsCapacity, lateCapacity);
    }

    gridlock::testkit::Harness h;
    Tween* tween = nullptr;
};

}  // namespace Kestrel::testing
