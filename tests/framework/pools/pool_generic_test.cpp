/*
 * Exercises the pools that hand out a component of their members instead of the scene object. A
 * typed pool keeps its component list in step with its object list, and the tests follow the two
 * through creation, growth, replacement of a destroyed member and clearing. Whether a member is
 * free shows in its active state: a request activates it, and a test gives it back by deactivating
 * it. The last test covers the separate runtime pool, which makes its copies without the registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pool_rig.h"

namespace Kestrel {
namespace {

using gridlock::LogLevel;
using gridlock::SceneObject;
using pooltest::bareTemplate;
using pooltest::carTemplate;
using pooltest::Horn;
using pooltest::PoolRig;
using pooltest::Wheel;

// Entry i of the component list belongs to member i of the object list; the other tests rely on
// this pairing when they compare by index.
TEST(GenericPool, KeepsEachMembersComponent) {
    PoolRig rig;
    auto pool = PoolManager::AddPool<Wheel>(PoolSettings("wheels", carTemplate(), 3, true));
    ASSERT_EQ(pool->pooledComponents.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pool->pooledComponents[i].get(), pool->pooledObjects[i]->getComponent<Wheel>());
    Wheel* first = pool->GetPooledComponent();
    EXPECT_EQ(first, pool->pooledComponents[0].get());
    EXPECT_TRUE(first->object().activeSelf());
    Wheel* placed = pool->GetPooledComponent(glm::vec3(0, 5, 0));
    EXPECT_EQ(placed->object().transform().position(), glm::vec3(0, 5, 0));
    // Takes the third and last free member, so the next request has to grow the pool. The new copy
    // is the fourth made, hence "Car e4", and it goes at the back of the list.
    pool->GetPooledComponent();
    Wheel* grown = pool->GetPooledComponent();
    EXPECT_EQ(grown->object().name(), "Car e4");
    EXPECT_EQ(grown, pool->pooledComponents.back().get());

    int visited = 0;
    pool->ForEach([&](Wheel* w) { visited += w ? 1 : 0; });
    EXPECT_EQ(visited, 4);
}

// The error is logged once per member, so a pool of two gives two lines. The members themselves
// stay in the object list.
TEST(GenericPool, AMemberWithoutTheComponentIsLoggedAndGetsNoEntry) {
    PoolRig rig;
    auto pool = PoolManager::AddPool<Horn>(PoolSettings("horns", carTemplate(), 2, false));
    EXPECT_TRUE(pool->pooledComponents.empty());
    EXPECT_EQ(rig.h.log().count("There's no attached component of type: Kestrel::pooltest::Horn on "
                                "template at pool called: horns"),
              2);
    EXPECT_EQ(pool->GetPooledComponent(), nullptr) << "no entry for the member taken";
    // The request still activates a member although it returns null, so a null result does not
    // mean that nothing was taken.
    EXPECT_TRUE(pool->pooledObjects[0]->activeSelf());
}

TEST(GenericPool, ADestroyedMemberIsReplacedWithAWarning) {
    PoolRig rig;
    auto pool = PoolManager::AddPool<Wheel>(PoolSettings("wheels", carTemplate(), 2, false));
    gridlock::destroy(pool->pooledObjects[0].get());
    // Lets a frame pass so that the pool meets a member that is already destroyed.
    rig.h.frames(1);
    Wheel* w = pool->GetPooledComponentSingleType(PooledObjectSettings());
    EXPECT_TRUE(rig.h.log().contains(LogLevel::Warning, "Destroyed pool object located: Car"));
    ASSERT_TRUE(w);
    // The replacement goes into slot 0 of both lists, which keeps their indices paired.
    EXPECT_EQ(&w->object(), pool->pooledObjects[0].get());
    EXPECT_EQ(w, pool->pooledComponents[0].get());
}

// Asking for several at once ignores the false growth setting. With member 0 busy, the four are
// member 1 and three new copies, e3 to e5.
TEST(GenericPool, SeveralComponentsGrowThePoolWhateverItsSetting) {
    PoolRig rig;
    auto pool = PoolManager::AddPool<Wheel>(PoolSettings("wheels", carTemplate(), 2, false));
    pool->GetPooledComponent();  // member 0 busy
    std::vector<Wheel*> four = pool->GetPooledComponents(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], pool->pooledComponents[1].get());
    EXPECT_EQ(four[1]->object().name(), "Car e3");
    EXPECT_EQ(four[3]->object().name(), "Car e5");
    for (Wheel* w : four)
        EXPECT_TRUE(w->object().activeSelf());
}

// The weights add up to 20, but the draw is from 100, so about 80 of 100 draws match no template.
// Those fall back to the first template and leave a log line.
TEST(GenericPool, MultiPicksDrawFromAHundredWhateverTheWeights) {
    PoolRig rig;
    auto pool = PoolManager::AddPool<Wheel>(PoolSettings(
        "mixed", {{carTemplate("Red"), 10, false}, {carTemplate("Blue"), 10, false}}, 1, true));
    int blue = 0, outOfRange = 0;
    for (int i = 0; i < 500; ++i) {
        // A fresh capture for each draw, so that any line in it belongs to this draw and marks it
        // as outside the weights.
        gridlock::LogCapture log;
        Wheel* w = pool->GetPooledComponent();
        ASSERT_TRUE(w);
        if (w->object().name().rfind("Blue", 0) == 0) ++blue;
        if (!log.lines().empty()) ++outOfRange;
        // Frees the member, so the next draw can reuse it instead of growing the pool.
        w->object().setActive(false);
    }
    // 10 of 100 draws pick Blue; 80 of 100 fall outside the sum and go to the first template.
    EXPECT_GT(blue, 25);
    EXPECT_LT(blue, 80);
    EXPECT_GT(outOfRange, 340);
    EXPECT_LT(outOfRange, 460);
    ASSERT_EQ(pool->multiPooledComponents.size(), 2u);
    // Asks for the second template by index, bypassing the draw. All Blue members are inactive by
    // now, so the first one is returned.
    EXPECT_EQ(pool->GetPooledComponentMultiType(PooledObjectSettings(), 1),
              pool->multiPooledComponents[1][0].get());
}

TEST(GenericPool, ClearingDropsTheComponentLists) {
    PoolRig rig;
    auto pool = PoolManager::AddPool<Wheel>(PoolSettings("wheels", carTemplate(), 2, true));
    pool->Clear();
    EXPECT_TRUE(pool->pooledComponents.empty());
    Wheel* w = pool->GetPooledComponent();
    ASSERT_TRUE(w);
    // After clearing, a request makes the one copy it needs and does not refill the pool to its
    // size of 2.
    EXPECT_EQ(pool->pooledComponents.size(), 1u);
}

// Two copies are made up front and the third request adds another. Freeing b then makes it the
// next one handed out, because a and c are still active.
TEST(RuntimeGenericPoolTest, HandsOutInactiveCopiesAndGrows) {
    PoolRig rig;
    SceneObject* parent = SceneObject::create("effects");
    RuntimeGenericPool<Wheel> pool(carTemplate("Spark"), 2, parent);
    ASSERT_EQ(pool.pooledComponents.size(), 2u);
    for (const auto& w : pool.pooledComponents) {
        EXPECT_FALSE(w->object().activeSelf());
        EXPECT_EQ(w->object().parentObject(), parent);
    }
    EXPECT_EQ(rig.registry->SpawnedObjectsAmount(), 0) << "made without the registry";
    Wheel* a = pool.GetComponent();
    Wheel* b = pool.GetComponent();
    Wheel* c = pool.GetComponent();
    EXPECT_EQ(a, pool.pooledComponents[0].get());
    EXPECT_EQ(b, pool.pooledComponents[1].get());
    EXPECT_EQ(pool.pooledComponents.size(), 3u);
    EXPECT_TRUE(c->object().activeSelf());
    b->object().setActive(false);
    EXPECT_EQ(pool.GetComponent(), b);

    // Captures the log separately because this pool reports a missing component while it is being
    // constructed.
    gridlock::LogCapture log;
    RuntimeGenericPool<Horn> silent(bareTemplate("Mute"), 1);
    EXPECT_TRUE(silent.pooledComponents.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "There's no attached component of type: Kestrel::pooltest::Horn on "
                             "template: Mute"));
}

}  // namespace
}  // namespace Kestrel
