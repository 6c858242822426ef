// [SECTION] index
//   single pools          members, taking, growth, clearing; missing templates
//   multi-type pools      members per template, picks by weight
//   weights and settings  weight sharing, the settings records

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pool_rig.h"

namespace Kestrel {
namespace {

using gridlock::LogLevel;
using gridlock::SceneObject;
using pooltest::bareTemplate;
using pooltest::carTemplate;
using pooltest::PoolRig;
using ::testing::ElementsAre;

// A ref whose object was destroyed tests false, so it is listed as "<gone>" instead of being
// followed. The list therefore keeps its length and order, and a failed match shows which slot
// lost its object.
std::vector<std::string> names(const std::vector<gridlock::Ref<SceneObject>>& members) {
    std::vector<std::string> out;
    for (const auto& m : members)
        out.push_back(m ? m->name() : "<gone>");
    return out;
}

// ---------------------------------------------------------------------------------------
// [SECTION] single pools

TEST(SinglePool, InitialisationMakesInactiveNumberedMembersUnderTheContainer) {
    // The rig comes first in the tests that use a registry: its constructor brings up the engine
    // harness and adds the PoolManager component before the static AddPool call runs.
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 3, true, rig.container));
    ASSERT_TRUE(pool);
    // The members exist as soon as AddPool returns; nothing has been taken yet.
    EXPECT_TRUE(pool->inited);
    EXPECT_TRUE(pool->isRuntimeCreated);
    EXPECT_THAT(names(pool->pooledObjects), ElementsAre("Car 1", "Car 2", "Car 3"));
    for (const auto& m : pool->pooledObjects) {
        EXPECT_FALSE(m->activeSelf());
        EXPECT_EQ(m->parentObject(), rig.container);
    }
    EXPECT_EQ(rig.registry->SpawnedObjectsAmount(), 3);
}

TEST(SinglePool, AFullPoolGrowsOnlyWhenAllowed) {
    // A new rig for each pass gives the second pool named "cars" its own registry, so the growing
    // and the fixed case cannot affect each other's members or numbers.
    for (bool grows : {true, false}) {
        PoolRig rig;
        auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 3, grows));
        // The taken members stay active, and active means busy, so after three takes the pool of
        // three has nothing free.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pool->GetPooledObject());
        SceneObject* fourth = pool->GetPooledObject();
        if (grows) {
            ASSERT_TRUE(fourth);
            // The "e" marks a member added by growth. Its number carries on from the members
            // already made: 1 to 3 came from initialisation, so this one is 4.
            EXPECT_EQ(fourth->name(), "Car e4");
            EXPECT_TRUE(fourth->activeSelf());
            EXPECT_EQ(pool->pooledObjects.size(), 4u);
        } else {
            EXPECT_EQ(fourth, nullptr);
        }
    }
}

TEST(SinglePool, TakesTheFreeMemberWithTheLowestIndex) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 3, false));
    SceneObject* a = pool->GetPooledObject();
    SceneObject* b = pool->GetPooledObject();
    EXPECT_EQ(a, pool->pooledObjects[0].get()) << "the first created of two free ones";
    EXPECT_EQ(b, pool->pooledObjects[1].get());
    // Deactivating the object is all it takes to give it back; no call on the pool is needed for
    // the next take to find it.
    a->setActive(false);  // given back by its user
    EXPECT_EQ(pool->GetPooledObject(), a);
    // Slots 0 and 1 are active again here, which leaves slot 2 as the only possible answer in a
    // pool that may not grow.
    EXPECT_EQ(pool->GetPooledObject(), pool->pooledObjects[2].get());
}

TEST(SinglePool, HierarchyTestCountsMembersUnderInactiveParentsAsFree) {
    PoolRig rig;
    // One member and no growth: a take can return only this member or null, so the result shows
    // directly whether it was counted as free.
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 1, false));
    SceneObject* shelf = SceneObject::create("shelf");
    SceneObject* member = pool->GetPooledObject();
    member->transform().setParent(&shelf->transform());
    // Switching the parent off makes the member inactive in the hierarchy but leaves its own flag
    // set. The two kinds of take differ on exactly this state.
    shelf->setActive(false);
    EXPECT_TRUE(member->activeSelf());
    EXPECT_EQ(pool->GetPooledObject(), nullptr) << "active itself: busy";
    // The hierarchy take hands out the same object that the plain take has just refused, and it
    // also moves it to the requested position.
    EXPECT_EQ(pool->GetHierarchyPooledObject(glm::vec3(1, 2, 3)), member);
    EXPECT_EQ(member->transform().position(), glm::vec3(1, 2, 3));
}

TEST(SinglePool, TakeOverloadsPlaceAndActivateAsAsked) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 2, false));
    // Passing false skips the activation. Since a free member is one that is inactive, a caller
    // must activate this object itself before the next take, or both callers end up with the same
    // one.
    SceneObject* hidden = pool->GetPooledObject(false);
    EXPECT_FALSE(hidden->activeSelf()) << "taken but left inactive: still free";
    SceneObject* placed = pool->GetPooledObject(glm::vec3(4, 0, 2));
    // The second member was never touched, yet the first is returned again, because it was still
    // inactive and has the lower index.
    EXPECT_EQ(placed, hidden);
    EXPECT_TRUE(placed->activeSelf());
    EXPECT_EQ(placed->transform().position(), glm::vec3(4, 0, 2));
}

TEST(SinglePool, PreparationAppliesLocalRotationLastAndParentFirst) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 1, false));
    SceneObject* parent = SceneObject::create("parent");
    // The parent is both moved and turned so that world and local values differ. Under a parent at
    // the origin without rotation, a wrong order of steps would give the same numbers.
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    // The setters are chained in an order unlike the one in which the values take effect: local
    // rotation is set first and the parent last. The record only stores values and flags, and the
    // pool decides the order when it prepares the member.
    SceneObject* m =
        pool->GetPooledObject(PooledObjectSettings()
                                  .SetLocalRotation(gridlock::Transform::fromEuler({0, 0, 30}))
                                  .SetRotation(gridlock::Transform::fromEuler({0, 45, 0}))
                                  .SetPosition({1, 2, 3})
                                  .SetLocalScale(2.f)
                                  .SetParrent(parent));
    EXPECT_EQ(m->parentObject(), parent);
    // The requested position is a world position: it holds although the parent sits at x = 10, so
    // it is not an offset from the parent.
    EXPECT_NEAR(glm::distance(m->transform().position(), glm::vec3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(m->transform().localEulerAngles().z, 30.f, 1e-3f);
    // World rotation of 45 degrees under a parent turned by 90 would leave a local y of -45. A
    // local y of 0 with z at 30 shows that the local rotation was applied afterwards and replaced
    // it.
    EXPECT_NEAR(m->transform().localEulerAngles().y, 0.f, 1e-3f);
    EXPECT_EQ(m->transform().localScale(), glm::vec3(2.f));
}

TEST(SinglePool, ClearDestroysEveryMemberAndAGrowingPoolStartsAgain) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 3, true));
    // The refs are copied because Clear empties the pool's own vector. The copies are the only way
    // left to see whether the objects really went away.
    std::vector<gridlock::Ref<SceneObject>> old = pool->pooledObjects;
    pool->Clear();
    EXPECT_TRUE(pool->pooledObjects.empty());
    // The pool still counts as initialised after Clear, so the next take does not build the
    // starting three again; it adds a single member through growth.
    EXPECT_TRUE(pool->inited);
    rig.h.frames(1);  // destruction is deferred to the end of the frame
    for (const auto& m : old)
        EXPECT_FALSE(m);
    SceneObject* next = pool->GetPooledObject();
    ASSERT_TRUE(next);
    // The numbering is not reset by Clear. Three members were made before, so the new one is
    // number 4, with the "e" of a grown member.
    EXPECT_EQ(next->name(), "Car e4");
}

TEST(SinglePool, ADestroyedMemberIsReplacedInItsSlot) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 2, false));
    // Destroying the object behind the pool's back leaves a null ref in slot 0, but only after the
    // frame has ended, hence the frame step before the take.
    gridlock::destroy(pool->pooledObjects[0].get());
    rig.h.frames(1);
    SceneObject* taken = pool->GetPooledObject();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken, pool->pooledObjects[0].get());
    // The replacement takes the next number, 2 + 1 = 3, and has no "e": filling an empty slot is
    // not growth, so it works although this pool may not grow.
    EXPECT_EQ(taken->name(), "Car 3");
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
}

TEST(SinglePool, NullMembersAreRemovedWithAnInfoLine) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 4, false));
    // The two destroyed members sit next to each other on purpose. A loop that erased an entry and
    // then stepped forward would skip the second one.
    gridlock::destroy(pool->pooledObjects[1].get());
    gridlock::destroy(pool->pooledObjects[2].get());
    rig.h.frames(1);
    PoolManager::RemoveAllNullObjects();
    // One line is logged per removed ref, so two lines are expected for the two gaps.
    EXPECT_EQ(rig.h.log().count("Found null ref in pool: cars"), 2);
    EXPECT_THAT(names(pool->pooledObjects), ElementsAre("Car 1", "Car 4"));
}

TEST(SinglePool, ReturningEverythingDeactivatesAndCanReparent) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 2, false, rig.container));
    SceneObject* elsewhere = SceneObject::create("elsewhere");
    SceneObject* a = pool->GetPooledObject(PooledObjectSettings().SetParrent(elsewhere));
    SceneObject* b = pool->GetPooledObject(PooledObjectSettings().SetParrent(elsewhere));
    pool->ResetParrents();
    // ResetParrents moves members back under the pool's container and does nothing else; a stays
    // active and therefore busy.
    EXPECT_EQ(a->parentObject(), rig.container);
    EXPECT_TRUE(a->activeSelf()) << "activity unchanged";
    // The reset above also brought b home, so it is moved away again. Otherwise the next check
    // could not tell whether the call with false leaves parents alone.
    b->transform().setParent(&elsewhere->transform());
    pool->ReturnToPoolEverything(false);
    EXPECT_EQ(b->parentObject(), elsewhere);
    EXPECT_FALSE(b->activeSelf());
    // The members are already inactive at this point, and they are still reparented: the argument
    // controls the parent apart from the activity.
    pool->ReturnToPoolEverything(true);
    EXPECT_EQ(b->parentObject(), rig.container);
}

TEST(SinglePool, CreatePoolObjectsTopsUpToACount) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("cars", carTemplate(), 2, false));
    // The argument is a total, not an amount to add: with 2 members present, asking for 5 makes 3
    // more. This works with growth turned off, and the names carry no "e".
    pool->CreatePoolObjects(5);
    EXPECT_THAT(names(pool->pooledObjects),
                ElementsAre("Car 1", "Car 2", "Car 3", "Car 4", "Car 5"));
    // A total below the present count removes nothing.
    pool->CreatePoolObjects(1);
    EXPECT_EQ(pool->pooledObjects.size(), 5u);
}

TEST(Pools, MissingTemplatesAreLoggedAndRetriedOnTheNextTake) {
    PoolRig rig;
    auto single = PoolManager::AddPool(PoolSettings("empty", gridlock::Template(), 3, true));
    // With no template, the pool is still returned but stays uninitialised, which is what lets a
    // later take try again.
    EXPECT_FALSE(single->inited);
    EXPECT_TRUE(rig.h.log().contains(
        LogLevel::Error, "[PoolManager] There's no attached template at pool: \"empty\""));
    EXPECT_EQ(single->GetPooledObject(), nullptr);
    // The count of two is the proof of the retry: one line from AddPool and one from the take just
    // above.
    EXPECT_EQ(rig.h.log().count("[PoolManager] There's no attached template at pool: \"empty\""),
              2);

    auto multi = PoolManager::AddPool(PoolSettings(
        "mixed", {{carTemplate(), 50, false}, {gridlock::Template(), 50, false}}, 2, false));
    EXPECT_TRUE(multi->inited) << "one template is enough";
    EXPECT_TRUE(rig.h.log().contains(
        LogLevel::Error, "[PoolManager] There's not attached template at pool: \"mixed\""));
    EXPECT_EQ(multi->multiPooledObjects[0].size(), 2u);
    // The missing template keeps an empty sub-pool at its own index, so the sub-pool indices still
    // line up with the template list.
    EXPECT_TRUE(multi->multiPooledObjects[1].empty());
}

TEST(Pools, AllTemplatesAssigned) {
    PoolRig rig;
    struct Case {
        PoolSettings settings;
        bool expected;
    };
    // An empty list counts as not assigned (c), and one missing template is enough to fail a list
    // (d). The size is 0 because only the templates matter here, and the pools are built directly
    // without AddPool.
    const Case cases[] = {
        {PoolSettings("a", carTemplate(), 0, false), true},
        {PoolSettings("b", gridlock::Template(), 0, false), false},
        {PoolSettings("c", std::vector<MultiPoolTemplate>{}, 0, false), false},
        {PoolSettings("d", {{carTemplate(), 1, false}, {gridlock::Template(), 1, false}}, 0, false),
         false},
        {PoolSettings("e", {{carTemplate(), 1, false}, {bareTemplate("Cone"), 1, false}}, 0, false),
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pool(c.settings).IsAllTemplatesAssigned(), c.expected) << c.settings.name;
}

// ---------------------------------------------------------------------------------------
// [SECTION] multi-type pools

TEST(MultiPool, EveryTemplateGetsSizeMembers) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings("props",
                                                  {{bareTemplate("Cone"), 30, false},
                                                   {bareTemplate("Barrel"), 30, false},
                                                   {bareTemplate("Tree"), 40, false}},
                                                  2, false));
    ASSERT_EQ(pool->multiPooledObjects.size(), 3u);
    EXPECT_THAT(names(pool->multiPooledObjects[0]), ElementsAre("Cone 1", "Cone 2"));
    // One counter runs through the whole pool, not one per template: Cone gets 1 and 2, Barrel 3
    // and 4, Tree 5 and 6.
    EXPECT_THAT(names(pool->multiPooledObjects[2]), ElementsAre("Tree 5", "Tree 6"));
    EXPECT_EQ(rig.registry->SpawnedObjectsAmount(), 6);
    EXPECT_EQ(pool->GetMultiPooledObjectByIndex(1, PooledObjectSettings())->name(), "Barrel 3");
}

int countPicks(Pool& pool, int draws, int index) {
    int hits = 0;
    for (int i = 0; i < draws; ++i) {
        // The result is used without a null check, so the pool passed in must be able to supply a
        // member for any pick.
        SceneObject* m = pool.GetPooledObject();
        // rfind with position 0 is a prefix test: "Left 1" starts with "Left". The template names
        // in one pool must not be prefixes of each other, or hits would be counted for the wrong
        // template.
        if (m->name().rfind(pool.MultiPoolTemplateByIndex(index).template_.name(), 0) == 0) ++hits;
        // Handing the member straight back keeps one member per template enough for thousands of
        // draws, so the pool never has to grow.
        m->setActive(false);
    }
    return hits;
}

TEST(MultiPool, PicksFollowTheWeights) {
    PoolRig rig;
    auto even = PoolManager::AddPool(PoolSettings(
        "even", {{bareTemplate("Left"), 50, false}, {bareTemplate("Right"), 50, false}}, 1, true));
    const int left = countPicks(*even, 2000, 0);
    // With 2000 draws at 50 in 100, about 1000 hits are expected and the standard deviation is
    // about 22. The bounds lie 150 away, more than six deviations, so a chance failure is very
    // unlikely.
    EXPECT_GT(left, 850);
    EXPECT_LT(left, 1150);

    auto rare = PoolManager::AddPool(PoolSettings(
        "rare", {{bareTemplate("Common"), 99, false}, {bareTemplate("Rare"), 1, false}}, 1, true));
    const int rareHits = countPicks(*rare, 5000, 1);
    // 5000 draws at 1 in 100 give about 50 hits with a deviation of about 7. The range is wide
    // enough for chance but still excludes a weight that is ignored, which would give about 2500.
    EXPECT_GT(rareHits, 20);
    EXPECT_LT(rareHits, 90);
}

TEST(MultiPool, APickOutsideTheWeightsUsesTheFirstTemplate) {
    PoolRig rig;
    auto pool = PoolManager::AddPool(PoolSettings(
        "weightless", {{bareTemplate("A"), 0, false}, {bareTemplate("B"), 0, false}}, 1, false));
    // Both weights are 0, so their sum is 0 and the drawn value 1 lies beyond it. The pool logs
    // that and falls back to index 0, so the caller still gets an object.
    SceneObject* m = pool->GetPooledObject();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "A 1");
    EXPECT_TRUE(rig.h.log().contains(
        LogLevel::Error,
        "[Pool Manager] Random value(1) is out of weights sum range at pool: \"weightless\""));
}

TEST(MultiPool, AFullSubPoolGrowsOnlyWhenAllowed) {
    PoolRig rig;
    auto pool =
        PoolManager::AddPool(PoolSettings("solo", {{bareTemplate("Cone"), 100, false}}, 1, true));
    pool->GetPooledObject();
    EXPECT_EQ(pool->GetPooledObject()->name(), "Cone e2");
    // The flag is read at the time of a take, so changing it on a live pool works at once: both
    // members are busy and the next take returns null.
    pool->autoSizeIncrement = false;
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    gridlock::LogCapture log;
    // The pool has one template, so index 5 does not exist. The call reports it and returns null
    // instead of falling back to the first template as a random pick does.
    EXPECT_EQ(pool->GetMultiPooledObjectByIndex(5, PooledObjectSettings()), nullptr);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "[PoolManager] Pool \"solo\" has no template at index 5"));
}

// ---------------------------------------------------------------------------------------
// [SECTION] weights and settings

std::vector<int> weightsOf(const MultiPoolTemplateList& list) {
    std::vector<int> out;
    for (const auto& r : *list)
        out.push_back(r.weight);
    return out;
}

TEST(PoolWeights, RecalculationSharesWhatLockedWeightsLeave) {
    struct Case {
        std::vector<std::pair<int, bool>> records;  // weight, locked
        std::vector<int> expected;
    };
    // Unlocked records share 100 minus the locked sum, whatever their old weights were, and the
    // remainder goes to the earliest ones. 100 - 30 = 70 over three is 23 with 1 left, giving 24,
    // 23, 23; 100 - 70 = 30 over four gives 8, 8, 7, 7. Locked weights are never changed, so a
    // locked 120 leaves -20 and the two others get -10 each.
    const Case cases[] = {
        {{{30, true}, {10, false}, {10, false}, {10, false}}, {30, 24, 23, 23}},
        {{{1, false}, {1, false}, {1, false}}, {34, 33, 33}},
        {{{10, true}, {20, true}}, {10, 20}},
        {{{70, true}, {5, false}, {5, false}, {5, false}, {5, false}}, {70, 8, 8, 7, 7}},
        {{{120, true}, {1, false}, {1, false}}, {120, -10, -10}},
    };
    for (const Case& c : cases) {
        auto list = MakeMultiPoolTemplateList();
        for (auto [weight, locked] : c.records)
            list->push_back({bareTemplate("t"), weight, locked});
        PoolSettings settings("w", list, 0, false);
        settings.RecalculateWeights();
        EXPECT_EQ(weightsOf(settings.multiPoolTemplatesList), c.expected);
        // The pool can start from the same list because the call on settings put its result into a
        // new list; the original still holds the weights of the case.
        Pool pool(PoolSettings("w", list, 0, false));
        pool.RecalculateWeights();
        EXPECT_EQ(weightsOf(pool.multiPoolTemplatesList), c.expected);
    }
}

TEST(PoolWeights, AllLockedKeepsTheSameList) {
    auto list = MakeMultiPoolTemplateList({{bareTemplate("a"), 40, true}});
    PoolSettings settings("w", list, 0, false);
    settings.RecalculateWeights();
    // This compares which list is referenced, not its contents. With no unlocked record there is
    // nothing to share out, so no new list is made.
    EXPECT_EQ(settings.multiPoolTemplatesList, list);
    // The settings see this record because they still refer to the caller's list.
    list->push_back({bareTemplate("b"), 5, false});
    settings.RecalculateWeights();
    EXPECT_NE(settings.multiPoolTemplatesList, list) << "a rebalanced list is a new list";
    // The caller's list keeps its 5; the value 100 - 40 = 60 for the unlocked record goes only
    // into the new list.
    EXPECT_EQ(weightsOf(list), (std::vector<int>{40, 5}));
}

TEST(PoolSettingsRecord, ConstructorsAndReset) {
    PoolRig rig;
    PoolSettings named(carTemplate("Truck"), 4, true, rig.container);
    // This constructor takes no name, so the pool is named after its template.
    EXPECT_EQ(named.name, "Truck");
    EXPECT_EQ(named.type, PoolType::Single);
    EXPECT_EQ(named.size, 4);
    EXPECT_TRUE(named.autoSizeIncrement);
    EXPECT_EQ(named.objectsContainer.get(), rig.container);

    auto list = MakeMultiPoolTemplateList({{bareTemplate("a"), 50, false}});
    PoolSettings multi("m", list, 2, false);
    EXPECT_EQ(multi.type, PoolType::Multi);
    EXPECT_FALSE(multi.singlePoolTemplate.valid());
    list->push_back({bareTemplate("b"), 50, false});
    EXPECT_EQ(multi.multiPoolTemplatesList->size(), 2u) << "the caller's list is referenced";

    Pool pool(multi);
    PoolSettings copy(pool);
    // Making settings from a pool copies the list, unlike making them from a list, so adding or
    // removing records in the copy leaves the running pool alone.
    EXPECT_NE(copy.multiPoolTemplatesList, pool.multiPoolTemplatesList);
    EXPECT_EQ(copy.multiPoolTemplatesList->size(), 2u);
    EXPECT_EQ(copy.name, "m");
    EXPECT_EQ(copy.size, 2);

    copy.SetName("x").SetSize(7).SetAutoSizeIncrement(false).SetType(PoolType::Single);
    EXPECT_EQ(copy.name, "x");
    copy.Reset();
    EXPECT_EQ(copy.name, "");
    EXPECT_EQ(copy.type, PoolType::Single);
    EXPECT_EQ(copy.size, 10);
    EXPECT_TRUE(copy.autoSizeIncrement);
    // After Reset the list is empty but still there, so it can be dereferenced without a check.
    EXPECT_TRUE(copy.multiPoolTemplatesList->empty());
    EXPECT_FALSE(copy.objectsContainer);
}

TEST(PoolSettingsRecord, AnyTypeOtherThanSingleIsMulti) {
    PoolRig rig;
    PoolSettings settings("odd", {{bareTemplate("Cone"), 100, false}}, 1, false);
    // The value 7 matches no named type. Pools are told apart by comparing with Single alone, so
    // the multi path is taken and fills the per-template lists.
    settings.SetType(static_cast<PoolType>(7));
    auto pool = PoolManager::AddPool(settings);
    ASSERT_EQ(pool->multiPooledObjects.size(), 1u);
    EXPECT_EQ(pool->GetPooledObject()->name(), "Cone 1");
}

TEST(PooledObjectSettingsRecord, SettersRaiseTheirFlags) {
    PooledObjectSettings s(false, true);
    EXPECT_FALSE(s.Activate());
    EXPECT_TRUE(s.UseActiveOnHierarchy());
    // The flags start lowered, and a lowered flag is how a value that was never set is told from
    // one set to zero.
    EXPECT_FALSE(s.ApplyPosition() || s.ApplyLocalPosition() || s.ApplyEulerRotation() ||
                 s.ApplyLocalEulerRotation() || s.ApplyRotation() || s.ApplyLocalRotation() ||
                 s.ApplyLocalScale() || s.ApplyParrent());
    s.SetActivate(true).SetLocalScale(3.f).SetEulerRotation({0, 90, 0});
    EXPECT_TRUE(s.Activate());
    EXPECT_TRUE(s.ApplyLocalScale());
    // A single number sets the scale on the three axes.
    EXPECT_EQ(s.LocalScale(), glm::vec3(3.f));
    EXPECT_TRUE(s.ApplyEulerRotation());
    // Euler and quaternion rotation have separate flags, so setting one does not claim the other.
    EXPECT_FALSE(s.ApplyRotation());
}

}  // namespace
}  // namespace Kestrel
