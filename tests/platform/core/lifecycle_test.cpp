/*
 * Checks when component hooks run over a life: on adding, activating, switching off, reordering,
 * building from a template and destroying. Recorders append a "name:hook" entry to a journal, and
 * each test clears it between steps so that an expectation covers one step only. A last group
 * checks template data, which can be read without building anything. Components write to journals
 * and flags they hold by reference, so those have to outlive the components.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/template.h"
#include "recorder.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testing::ElementsAre;
using testkit::Harness;
using testkit::Journal;
using testkit::Recorder;

TEST(Lifecycle, HooksRunInOrderOverAComponentsLife) {
    Harness h(0.02);  // one physics step per frame
    // Goes out of scope before the harness here, so the recorder has to be destroyed within the
    // test, as the last step does.
    Journal j;
    SceneObject* o = SceneObject::create("o");
    Recorder* r = o->addComponent<Recorder>(j, "a");
    // Both hooks run inside addComponent, before any frame.
    EXPECT_THAT(j, ElementsAre("a:created", "a:enabled"));

    j.clear();
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("a:first", "a:step", "a:frame", "a:late"));

    j.clear();
    r->setEnabled(false);
    // No step, frame or late entry may come from this frame, as the component is disabled
    // throughout.
    h.frames(1);
    r->setEnabled(true);
    EXPECT_THAT(j, ElementsAre("a:disabled", "a:enabled"));

    j.clear();
    h.frames(1);  // first frame is not repeated after re-enabling
    EXPECT_THAT(j, ElementsAre("a:step", "a:frame", "a:late"));

    j.clear();
    destroy(o);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("a:step", "a:frame", "a:late", "a:disabled", "a:destroyed"));
}

TEST(Lifecycle, OrderValueRunsLowerFirstInEveryHook) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h(0.02);
    SceneObject* o = SceneObject::create("o");
    // Added in a different order from their order values, so that plain insertion order would fail
    // the test.
    o->addComponent<Recorder>(j, "late", 10);
    o->addComponent<Recorder>(j, "early", -10);
    o->addComponent<Recorder>(j, "mid", 0);
    // Drops the created and enabled entries: they ran one by one while adding, before there was
    // anything to sort.
    j.clear();
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("early:first", "mid:first", "late:first", "early:step", "mid:step",
                               "late:step", "early:frame", "mid:frame", "late:frame", "early:late",
                               "mid:late", "late:late"));
}

TEST(Lifecycle, InactiveObjectDefersCreationUntilActivated) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h;
    SceneObject* parent = SceneObject::create("parent");
    parent->setActive(false);
    SceneObject* child = SceneObject::create("child", &parent->transform());
    child->addComponent<Recorder>(j, "c");
    h.frames(2);
    EXPECT_TRUE(j.empty());
    // The child's own switch stays on; it is inactive only through its parent. That is why its
    // recorder has seen no hook, not even created.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->setActive(true);
    EXPECT_THAT(j, ElementsAre("c:created", "c:enabled"));
    parent->setActive(false);
    // Still a single created entry: switching off adds disabled and nothing else.
    EXPECT_THAT(j, ElementsAre("c:created", "c:enabled", "c:disabled"));
}

// Switching an object on or off from inside another object's hooks nests the walks over
// component and child lists; each walk must still reach every component of its own object.
TEST(Lifecycle, HooksThatSwitchOtherObjectsReachEveryComponent) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h;
    // Passes its own switching on to another object, from inside the hook.
    struct Switch : Component {
        explicit Switch(SceneObject*& target) : other(target) {}
        SceneObject*& other;
        void onEnabled() override { other->setActive(true); }
        void onDisabled() override { other->setActive(false); }
    };
    SceneObject* b = SceneObject::create("b");
    b->setActive(false);
    b->addComponent<Recorder>(j, "b1");
    b->addComponent<Recorder>(j, "b2");
    SceneObject* child = SceneObject::create("child", &b->transform());
    child->addComponent<Recorder>(j, "c");
    SceneObject* a = SceneObject::create("a");
    a->setActive(false);
    a->addComponent<Recorder>(j, "a1");
    a->addComponent<Switch>(b);
    a->addComponent<Recorder>(j, "a2");

    // The switch sits between a1 and a2, so b and its child come up completely in the middle of
    // the walk over a's components. The outer walk must then carry on and reach a2; the way down
    // mirrors this.
    a->setActive(true);
    EXPECT_THAT(j, ElementsAre("a1:created", "a1:enabled", "b1:created", "b1:enabled", "b2:created",
                               "b2:enabled", "c:created", "c:enabled", "a2:created", "a2:enabled"));
    j.clear();
    a->setActive(false);
    EXPECT_THAT(
        j, ElementsAre("a1:disabled", "b1:disabled", "b2:disabled", "c:disabled", "a2:disabled"));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabled) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h;
    SceneObject* o = SceneObject::create("o");
    o->setActive(false);
    Recorder* r = o->addComponent<Recorder>(j, "r");
    // Disabled before the object has ever been active, so activation runs created but must hold
    // back enabled and every frame hook.
    r->setEnabled(false);
    o->setActive(true);
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("r:created"));
    EXPECT_FALSE(r->isActiveAndEnabled());
}

// A template's components see the finished tree when they are created.
class NeedsChild : public Component {
  public:
    explicit NeedsChild(bool& sawChild) : sawChild_(sawChild) {}

  protected:
    // Looks for the child by name at the moment of creation; the result shows whether the tree was
    // complete by then.
    void onCreated() override { sawChild_ = transform().find("wheel") != nullptr; }

  private:
    bool& sawChild_;
};

TEST(Lifecycle, TemplateRunsCreatedHooksAfterTheWholeTreeIsBuilt) {
    bool sawChild = false;
    Harness h;
    Template car("Car", [&](SceneObject& root) {
        // Added before the wheel exists. If created ran straight away, as it does on an active
        // object, it would not find the child and the flag would stay false.
        root.addComponent<NeedsChild>(sawChild);
        SceneObject::create("wheel", &root.transform());
    });
    SceneObject* a = car.instantiate();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Car");
    EXPECT_TRUE(sawChild);
}

TEST(Lifecycle, ComponentEnabledDuringFirstFrameStartsInTheSameFrame) {
    Journal j;  // outlives the harness, whose teardown still runs hooks
    Harness h;
    struct Spawner : Component {
        explicit Spawner(Journal& journal) : j(journal) {}
        Journal& j;
        // Adds a component while first-frame hooks are being run. The newcomer must get its own
        // first-frame hook in the same round, before its frame and late hooks.
        void onFirstFrame() override { object().addComponent<Recorder>(j, "spawned"); }
    };
    SceneObject* o = SceneObject::create("o");
    o->addComponent<Spawner>(j);
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("spawned:created", "spawned:enabled", "spawned:first",
                               "spawned:frame", "spawned:late"));
}

TEST(Lifecycle, LayerOutsideRangeIsRefusedWithAnError) {
    Harness h;
    SceneObject* o = SceneObject::create("box");
    o->setLayer(8);
    // 32 and -1 lie just outside either end of the range 0..31. Each is refused, so the layer set
    // before them stays.
    o->setLayer(32);
    o->setLayer(-1);
    EXPECT_EQ(o->layer(), 8);
    EXPECT_TRUE(h.log().contains(
        LogLevel::Error, "[SceneObject]: Layer 32 of \"box\" is outside 0..31; the layer stays 8"));
}

}  // namespace
}  // namespace gridlock

namespace gridlock {
namespace {

// Plain data to attach to a template; it is looked up by its type.
struct SkinTable {
    std::vector<int> entries;
};

TEST(Template, CarriesDataReadableWithoutBuilding) {
    // The build function is empty and never needed: nothing here instantiates the template.
    Template t("skin", [](SceneObject&) {});
    // Reads null until data of that type has been attached.
    EXPECT_EQ(t.data<SkinTable>(), nullptr);
    t.withData(SkinTable{{1, 2, 3}});
    ASSERT_NE(t.data<SkinTable>(), nullptr);
    EXPECT_EQ(t.data<SkinTable>()->entries.size(), 3u);
    Template copy = t;  // copies share the data
    // Compares the pointers, not the contents, to show that copying a template does not copy its
    // data.
    EXPECT_EQ(copy.data<SkinTable>(), t.data<SkinTable>());
}

}  // namespace
}  // namespace gridlock
