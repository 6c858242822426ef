/*
 * Checks what queued destruction does to handles, hooks and neighbouring objects. destroy() only
 * marks its target; the object keeps running through the frame and goes at its end, so each test
 * queues, runs a frame and then looks. Recorders write their hooks into a journal, which shows the
 * order and how often each hook ran, while Ref handles show whether an object is still there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testing::ElementsAre;
using testkit::Harness;
using testkit::Journal;
using testkit::Recorder;

TEST(Destruction, HandlesReadAbsentOnlyAfterTheFrameEnds) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h;
    SceneObject* parent = SceneObject::create("parent");
    SceneObject* child = SceneObject::create("child", &parent->transform());
    // Handles are taken for parent, child and component alike, since the raw pointers must not be
    // used once the frame has ended.
    Ref<SceneObject> parentRef = parent;
    Ref<SceneObject> childRef = child;
    Ref<Recorder> rec = child->addComponent<Recorder>(j, "c");

    destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parentRef->isDestroyQueued());
    h.frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(rec);
    EXPECT_EQ(rec.get(), nullptr);
    EXPECT_THAT(j, testing::Contains("c:destroyed"));
}

TEST(Destruction, ASlotReusedByANewObjectDoesNotReviveOldHandles) {
    Harness h;
    Ref<SceneObject> old = SceneObject::create("old");
    destroy(old.get());
    h.frames(1);
    // Created only after the old object is gone, so it may take over the same storage. The old
    // handle must still read absent and differ from a handle to the new object.
    SceneObject* fresh = SceneObject::create("fresh");
    EXPECT_FALSE(old);
    EXPECT_NE(Ref<SceneObject>(fresh), old);
}

TEST(Destruction, DestroyingAComponentLeavesTheObject) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h(0.02);
    SceneObject* o = SceneObject::create("o");
    Recorder* a = o->addComponent<Recorder>(j, "a");
    o->addComponent<Recorder>(j, "b");
    h.frames(1);
    j.clear();
    destroy(a);
    h.frames(1);
    // The doomed component still runs its step, frame and late hooks in turn with its neighbour;
    // disabled and destroyed come after all of them.
    EXPECT_THAT(j, ElementsAre("a:step", "b:step", "a:frame", "b:frame", "a:late", "b:late",
                               "a:disabled", "a:destroyed"));
    EXPECT_EQ(o->components().size(), 1u);
    j.clear();
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("b:step", "b:frame", "b:late"));
}

// A destroyed hook that destroys another object: both go in the same frame.
class DestroysOther : public Component {
  public:
    explicit DestroysOther(SceneObject* other) : other_(other) {}

  protected:
    void onDestroyed() override { destroy(other_.get()); }

  private:
    Ref<SceneObject> other_;
};

TEST(Destruction, DestructionQueuedByADestroyedHookHappensInTheSameFrame) {
    Harness h;
    Ref<SceneObject> b = SceneObject::create("b");
    SceneObject* a = SceneObject::create("a");
    a->addComponent<DestroysOther>(b.get());
    // Only a is queued here. Its hook queues b while the end of the frame is already being worked
    // off, so b must be picked up in that same pass and not a frame later.
    destroy(a);
    h.frames(1);
    EXPECT_FALSE(b);
}

TEST(Destruction, DestroyingTwiceIsHarmless) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h;
    SceneObject* o = SceneObject::create("o");
    o->addComponent<Recorder>(j, "r");
    destroy(o);
    destroy(o);
    h.frames(1);
    // A second request for the same object must not run the hook again.
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:destroyed"), 1);
}

}  // namespace
}  // namespace gridlock
