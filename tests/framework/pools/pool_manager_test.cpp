/*
 * Covers the registry that finds pools by name, and what its static functions do with and without
 * an instance in the scene. Pools arrive in two ways: authored in the registry's list before it
 * starts, or added later from settings or as an already built pool. In both cases a pool becomes
 * initialised when it is registered, and the first pool to hold a name keeps it. The remaining
 * tests cover removal, unloading, access by index and the count of copies, which runs across all
 * pools.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "pool_rig.h"

namespace Kestrel {
namespace {

using gridlock::LogLevel;
using gridlock::SceneObject;
using pooltest::bareTemplate;
using pooltest::carTemplate;
using pooltest::PoolRig;
using pooltest::Wheel;

// Uses the bare harness because PoolRig brings a registry of its own. Each call must then give
// null or false instead of failing on the absent instance.
TEST(PoolRegistry, WithoutARegistryEverythingIsRefusedWithAnError) {
    gridlock::testkit::Harness h;
    PoolManager::InitSingletone(nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "[PoolManager]: Please, add PoolManager behaviour at scene."));
    EXPECT_FALSE(PoolManager::PoolExists("cars"));
    EXPECT_EQ(PoolManager::AddPool(PoolSettings("cars", carTemplate(), 1, true)), nullptr);
    EXPECT_EQ(PoolManager::GetPoolByName("cars"), nullptr);
    EXPECT_TRUE(
        h.log().contains(LogLevel::Error, "[PoolManager] Not found pool with name: 'cars'"));
    EXPECT_EQ(PoolManager::SpawnObject(carTemplate(), nullptr), nullptr);

    // A pool built directly still needs the registry to make copies.
    Pool loose(PoolSettings("loose", carTemplate(), 2, true));
    // The pool may grow, yet it returns null: building the Pool object works without a registry,
    // but copying its template does not.
    EXPECT_EQ(loose.GetPooledObject(), nullptr);
}

TEST(PoolRegistry, AuthoredPoolsAreRegisteredAndInitialisedWhenTheRegistryStarts) {
    gridlock::testkit::Harness h;
    PoolManager* registry;
    {
        // The list is filled after addComponent, so the registry must not start until this scope
        // closes; otherwise it would start with an empty list.
        gridlock::Engine::BuildScope scope;
        registry = SceneObject::create("Pools")->addComponent<PoolManager>();
        auto cars = std::make_shared<Pool>();
        cars->name = "cars";
        cars->singlePoolTemplate = carTemplate();
        cars->size = 2;
        auto twin = std::make_shared<Pool>();
        twin->name = "cars";
        twin->singlePoolTemplate = bareTemplate("Other");
        registry->poolsList = {cars, twin};
    }
    EXPECT_EQ(PoolManager::instance.get(), registry);
    auto cars = PoolManager::GetPoolByName("cars");
    ASSERT_TRUE(cars);
    EXPECT_EQ(cars, registry->poolsList[0]) << "the first of two authored namesakes wins";
    EXPECT_TRUE(cars->inited);
    EXPECT_EQ(cars->pooledObjects.size(), 2u);
    // The namesake stays in the list but is never initialised, so being listed does not mean that
    // a pool is ready for use.
    EXPECT_FALSE(registry->poolsList[1]->inited);
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "[Pool manager] Adding a new pool failed. Name \"cars\" already "
                                 "exists."));
}

// A second registry component can exist in the scene, but it does not take over the static
// instance.
TEST(PoolRegistry, TheFirstRegistryStaysInUse) {
    PoolRig rig;
    auto* second = SceneObject::create("More pools")->addComponent<PoolManager>();
    EXPECT_EQ(PoolManager::instance.get(), rig.registry);
    EXPECT_NE(PoolManager::instance.get(), second);
}

// A name already in use is an error in the log but not a null result: the caller gets the
// registered pool, and the Bus template and size 5 are ignored.
TEST(PoolRegistry, ATakenNameReturnsTheRegisteredPool) {
    PoolRig rig;
    auto first = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 1, true));
    auto again = PoolManager::AddPool(PoolSettings("cars", bareTemplate("Bus"), 5, true));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(rig.h.log().contains(
        LogLevel::Error, "[Pool manager] Adding a new pool failed. Name \"cars\" already exists."));
    EXPECT_EQ(rig.registry->poolsList.size(), 1u);
    // Constructing a pool does not register it, so the taken name doesn't matter here, and
    // isRuntimeCreated stays false.
    EXPECT_FALSE(Pool(PoolSettings("cars", carTemplate(), 0, false)).isRuntimeCreated);

    // The overload for a built pool also turns down a taken name. The rejected pool is left
    // uninitialised, and lookups still find the first.
    auto built = std::make_shared<Pool>(PoolSettings("cars", carTemplate(), 1, true));
    PoolManager::AddPool(built);
    EXPECT_EQ(PoolManager::GetPoolByName("cars"), first) << "nothing registered";
    EXPECT_FALSE(built->inited);
}

// Construction alone leaves a pool uninitialised; adding it does the rest. The registry keeps the
// very same shared pool, not a copy, so the caller's pointer stays the registered one.
TEST(PoolRegistry, RegistersPoolsBuiltElsewhere) {
    PoolRig rig;
    auto built = std::make_shared<Pool>(PoolSettings("cones", bareTemplate("Cone"), 3, false));
    EXPECT_FALSE(built->inited);
    PoolManager::AddPool(built);
    EXPECT_TRUE(built->inited);
    EXPECT_EQ(PoolManager::GetPoolByName("cones"), built);
    EXPECT_EQ(rig.registry->poolsList.back(), built);
}

// A typed lookup needs both the name and the component type to match; a plain pool or one of
// another component type gives null. Adding a typed pool under its own name again returns the
// existing one, and the size of 9 has no effect.
TEST(PoolRegistry, LookupsByKind) {
    PoolRig rig;
    PoolManager::AddPool(PoolSettings("plain", carTemplate(), 1, true));
    auto wheels = PoolManager::AddPool<Wheel>(PoolSettings("wheels", carTemplate(), 1, true));
    ASSERT_TRUE(wheels);
    EXPECT_EQ(PoolManager::GetPoolByName<Wheel>("wheels"), wheels);
    EXPECT_EQ(PoolManager::GetPoolByName<Wheel>("plain"), nullptr) << "a pool of another kind";
    EXPECT_EQ(PoolManager::GetPoolByName<pooltest::Horn>("wheels"), nullptr);
    EXPECT_EQ(PoolManager::GetPoolByName<Wheel>("trucks"), nullptr);
    EXPECT_TRUE(rig.h.log().contains(LogLevel::Error,
                                     "[PoolManager] Not found generic pool with name: 'trucks'"));
    EXPECT_EQ(PoolManager::AddPool<Wheel>(PoolSettings("wheels", carTemplate(), 9, true)), wheels);
}

TEST(PoolRegistry, DestroyPoolClearsAndUnregisters) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 2, true));
    // Taken before the pool is destroyed, while the member list is still filled. The reference
    // tracks the object and reads as empty once it is gone.
    gridlock::Ref<SceneObject> member = pool->pooledObjects[0];
    PoolManager::DestroyPool(pool);
    EXPECT_FALSE(PoolManager::PoolExists("cars"));
    EXPECT_TRUE(rig.registry->poolsList.empty());
    // Destruction is checked after a frame has run, not straight after DestroyPool.
    rig.h.frames(1);
    EXPECT_FALSE(member);
}

// Both objects are moved under a board first, so the test can tell that unloading changes the
// parent as well as deactivating them.
TEST(PoolRegistry, UnloadGivesEverythingBackUnderItsContainer) {
    PoolRig rig;
    auto cars = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 2, true, rig.container));
    auto cones = PoolManager::AddPool(PoolSettings("cones", bareTemplate("Cone"), 1, true));
    SceneObject* board = SceneObject::create("board");
    SceneObject* car = cars->GetPooledObject(PooledObjectSettings().SetParrent(board));
    SceneObject* cone = cones->GetPooledObject(PooledObjectSettings().SetParrent(board));
    PoolManager::Unload();
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(car->parentObject(), rig.container);
    EXPECT_FALSE(cone->activeSelf());
    EXPECT_EQ(cone->parentObject(), nullptr) << "no container: the scene root";
}

// Pool 0 has both templates and pool 1 an empty one. An index outside the list, on either side,
// counts as fully assigned, so a true result doesn't prove that the pool exists.
TEST(PoolRegistry, IndexedHelpers) {
    PoolRig rig;
    PoolManager::AddPool(PoolSettings(
        "mixed", {{carTemplate(), 1, false}, {bareTemplate("B"), 1, false}}, 0, false));
    PoolManager::AddPool(PoolSettings("empty", gridlock::Template(), 0, false));
    EXPECT_TRUE(PoolManager::IsAllTemplatesAssignedAtPool(0));
    EXPECT_FALSE(PoolManager::IsAllTemplatesAssignedAtPool(1));
    EXPECT_TRUE(PoolManager::IsAllTemplatesAssignedAtPool(2)) << "outside the list";
    EXPECT_TRUE(PoolManager::IsAllTemplatesAssignedAtPool(-1));
    // The weights are rescaled to add up to 100: two templates at 1 each end at 50 each.
    PoolManager::RecalculateWeightsAtPool(0);
    PoolManager::RecalculateWeightsAtPool(9);  // outside: nothing
    auto mixed = PoolManager::GetPoolByName("mixed");
    EXPECT_EQ((*mixed->multiPoolTemplatesList)[0].weight, 50);
    EXPECT_EQ((*mixed->multiPoolTemplatesList)[1].weight, 50);
}

// Three and two copies are made up front. Both cones are taken, so the third request makes the
// sixth copy. It is named e6 and not e3 because the number runs across all pools.
TEST(PoolRegistry, CountsCopiesOfEveryPool) {
    PoolRig rig;
    PoolManager::AddPool(PoolSettings("a", carTemplate(), 3, true));
    auto b = PoolManager::AddPool(PoolSettings("b", bareTemplate("Cone"), 2, true));
    b->GetPooledObject();
    b->GetPooledObject();
    EXPECT_EQ(b->GetPooledObject()->name(), "Cone e6");
    EXPECT_EQ(rig.registry->SpawnedObjectsAmount(), 6);
}

}  // namespace
}  // namespace Kestrel
