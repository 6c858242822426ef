// [SECTION] index
//   initialisation  single and multi-type pools filled at the start
//   taking          a free member, by type and by weight
//   creating        members added as a pool grows
//   giving back     returning and clearing, weights, a taken member's set-up

#include "framework/pools/pool.h"

#include "framework/pools/pool_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace Kestrel {

namespace {
// These go between a copy's name and the registry's counter. With the counter at 12, a copy named
// Coin becomes "Coin 12" when made by filling or replacing and "Coin e12" when made by growth.
const std::string kInitAddition = " ";
const std::string kGrowAddition = " e";

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

Pool::Pool() = default;

// Makes no members; that waits for Initialize or the first take. The template list is shared with
// the settings, and a null one is replaced by an empty list. isRuntimeCreated is settled here by
// asking the registry for the name, so it depends on whether a pool of that name was known before
// this one was built.
Pool::Pool(const PoolSettings& settings)
    : name(settings.name),
      type(settings.type),
      singlePoolTemplate(settings.singlePoolTemplate),
      multiPoolTemplatesList(settings.multiPoolTemplatesList ? settings.multiPoolTemplatesList
                                                             : MakeMultiPoolTemplateList()),
      size(settings.size),
      autoSizeIncrement(settings.autoSizeIncrement),
      objectsContainer(settings.objectsContainer),
      isRuntimeCreated(!PoolManager::PoolExists(settings.name)) {}

// The list is a public field that may be set to null, which counts as no templates. Index checks
// elsewhere rely on this before they dereference the list.
int Pool::MultiPoolTemplatesAmount() const {
    return multiPoolTemplatesList ? static_cast<int>(multiPoolTemplatesList->size()) : 0;
}

gridlock::Transform* Pool::containerTransform() const {
    gridlock::SceneObject* container = objectsContainer.get();
    return container ? &container->transform() : nullptr;
}

// Returns null when there is no template or the registry yields no copy, so callers must check. It
// stores the member nowhere: the caller puts it in a list or a slot.
gridlock::SceneObject* Pool::spawnMember(const gridlock::Template& from,
                                         const std::string& nameAddition) {
    // Without a template there is nothing to copy; Initialize has said so already.
    if (!from.valid()) return nullptr;
    gridlock::SceneObject* member = PoolManager::SpawnObject(from, ObjectsContainer());
    if (!member) return nullptr;
    // The counter is read after the copy is made. The registry instance must exist by now, since
    // it is dereferenced here.
    member->setName(member->name() + nameAddition +
                    std::to_string(PoolManager::instance->SpawnedObjectsAmount()));
    // Being inactive is what marks a member as free, so a new one can be taken at once.
    member->setActive(false);
    return member;
}

// ---------------------------------------------------------------------------------------
// [SECTION] initialisation

void Pool::Initialize() {
    // The flag is set inside the two initialisers and not here, so a pool that found no valid
    // template stays uninitialised and tries again on the next call or take.
    if (inited) return;
    if (isSingle())
        initializeSingle();
    else
        initializeMulti();
}

void Pool::initializeSingle() {
    pooledObjects.clear();
    if (!singlePoolTemplate.valid()) {
        gridlock::Log::error("[PoolManager] There's no attached template at pool: " + quoted(name));
        return;
    }
    for (int i = 0; i < size; ++i)
        AddObjectToPoolSingleType(kInitAddition);
    inited = true;
}

// Every template gets its own `size` members, so three valid templates and a size of 10 make 30.
// One valid template is enough for the pool to count as initialised.
void Pool::initializeMulti() {
    multiPooledObjects.clear();
    const int templates = MultiPoolTemplatesAmount();
    for (int i = 0; i < templates; ++i) {
        // A sub-pool is added even for a template that is not valid, so that sub-pool i keeps
        // matching template i.
        multiPooledObjects.emplace_back();
        if ((*multiPoolTemplatesList)[static_cast<std::size_t>(i)].template_.valid()) {
            for (int k = 0; k < size; ++k)
                AddObjectToPoolMultiType(i, kInitAddition);
            inited = true;
        } else {
            gridlock::Log::error("[PoolManager] There's not attached template at pool: " +
                                 quoted(name));
        }
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] taking

gridlock::SceneObject* Pool::GetPooledObject(const PooledObjectSettings& settings) {
    if (isSingle()) return GetPooledObjectSingleType(settings);
    return GetPooledObjectMultiType(settings, -1);
}

gridlock::SceneObject* Pool::GetPooledObject(bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, false));
}

// The flag is inverted on its way into the settings: checkTypeActiveSelf false asks for the
// hierarchy test in isFree. The position is stored only when setPosition is true; otherwise the
// member keeps the place it has.
gridlock::SceneObject* Pool::GetPooledObject(bool checkTypeActiveSelf, bool activateObject,
                                             bool setPosition, glm::vec3 position) {
    PooledObjectSettings settings(activateObject, !checkTypeActiveSelf);
    if (setPosition) settings.SetPosition(position);
    return GetPooledObject(settings);
}

gridlock::SceneObject* Pool::GetPooledObject(glm::vec3 position, bool activateObject) {
    return GetPooledObject(true, activateObject, true, position);
}

gridlock::SceneObject* Pool::GetHierarchyPooledObject(bool activateObject) {
    return GetPooledObject(false, activateObject, false, glm::vec3(0.f));
}

gridlock::SceneObject* Pool::GetHierarchyPooledObject(glm::vec3 position, bool activateObject) {
    return GetPooledObject(false, activateObject, true, position);
}

// The two tests differ for a member that is active itself but sits under an inactive parent: the
// hierarchy test calls it free, the other one taken.
bool Pool::isFree(const gridlock::SceneObject& member, const PooledObjectSettings& settings) {
    return settings.UseActiveOnHierarchy() ? !member.activeInHierarchy() : !member.activeSelf();
}

// Scans from the front and takes the first free member, filling the pool first if Initialize has
// not run. Returns null when none is free and the pool may not grow, or when no copy can be made.
gridlock::SceneObject* Pool::GetPooledObjectSingleType(const PooledObjectSettings& settings) {
    if (!inited) initializeSingle();
    for (std::size_t i = 0; i < pooledObjects.size(); ++i) {
        gridlock::SceneObject* member = pooledObjects[i].get();
        if (!member) {
            // Someone destroyed a member: put a fresh copy in its place.
            member = spawnMember(singlePoolTemplate, kInitAddition);
            // No copy could be made, so the slot stays empty and the scan moves on.
            if (!member) continue;
            pooledObjects[i] = member;
        }
        if (isFree(*member, settings)) {
            SetupPooledObject(*member, settings);
            return member;
        }
    }
    if (!autoSizeIncrement) return nullptr;
    gridlock::SceneObject* member = AddObjectToPoolSingleType(kGrowAddition);
    if (member) SetupPooledObject(*member, settings);
    return member;
}

int Pool::weightsSum() const {
    int sum = 0;
    if (multiPoolTemplatesList)
        for (const MultiPoolTemplate& r : *multiPoolTemplatesList)
            sum += r.weight;
    return sum;
}

// Walks the running sum of weights until it reaches r. With weights 50, 30 and 20, r = 65 passes
// 50 and stops at 80, giving index 1; index 0 covers 1 to 50 and index 2 covers 81 to 100. A
// template of weight 0 adds no numbers of its own and is not picked by the walk.
int Pool::pickWeightedIndex(int maxRandom) {
    // Uniform in 1 .. maxRandom, both ends included (an empty range yields 1).
    const int r = gridlock::Random::global().range(1, maxRandom + 1);
    int running = 0;
    const int count = MultiPoolTemplatesAmount();
    for (int i = 0; i < count; ++i) {
        running += (*multiPoolTemplatesList)[static_cast<std::size_t>(i)].weight;
        if (r <= running) return i;
    }
    // Reached when r lies above the sum of the weights, for instance when all are 0 and r is 1.
    // Index 0 is then used, and callers still check it against the template count, which rejects
    // it for an empty list.
    gridlock::Log::error("[Pool Manager] Random value(" + std::to_string(r) +
                         ") is out of weights sum range at pool: " + quoted(name));
    return 0;
}

// Searches only the sub-pool of the chosen template: if all its members are taken, it grows or
// returns null and does not turn to another template.
gridlock::SceneObject* Pool::GetPooledObjectMultiType(const PooledObjectSettings& settings,
                                                      int poolIndex) {
    if (!inited) initializeMulti();
    if (poolIndex == -1) poolIndex = pickWeightedIndex(weightsSum());
    if (poolIndex < 0 || poolIndex >= MultiPoolTemplatesAmount()) {
        gridlock::Log::error("[PoolManager] Pool " + quoted(name) + " has no template at index " +
                             std::to_string(poolIndex));
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(poolIndex);
    // There can be fewer sub-pools than templates, as after Clear. The take then goes straight to
    // growth, where the missing sub-pool is added.
    if (index < multiPooledObjects.size()) {
        for (auto& member : multiPooledObjects[index]) {
            // Destroyed members are passed over here; only single-type takes replace them.
            if (member && isFree(*member, settings)) {
                SetupPooledObject(*member, settings);
                return member.get();
            }
        }
    }
    if (!autoSizeIncrement) return nullptr;
    gridlock::SceneObject* member = AddObjectToPoolMultiType(poolIndex, kGrowAddition);
    if (member) SetupPooledObject(*member, settings);
    return member;
}

gridlock::SceneObject* Pool::GetMultiPooledObjectByIndex(int index,
                                                         const PooledObjectSettings& settings) {
    return GetPooledObjectMultiType(settings, index);
}

// Hands out a copy of the record, so changing its weight or lock does not affect the pool.
MultiPoolTemplate Pool::MultiPoolTemplateByIndex(int index) const {
    if (index < 0 || index >= MultiPoolTemplatesAmount()) {
        gridlock::Log::error("[PoolManager] Pool " + quoted(name) + " has no template at index " +
                             std::to_string(index));
        return {};
    }
    return (*multiPoolTemplatesList)[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------
// [SECTION] creating

gridlock::SceneObject* Pool::AddObjectToPoolSingleType(const std::string& nameAddition) {
    // The member comes back inactive and not set up; takes call SetupPooledObject on it
    // themselves.
    gridlock::SceneObject* member = spawnMember(singlePoolTemplate, nameAddition);
    if (!member) return nullptr;
    pooledObjects.emplace_back(member);
    // The hook runs once the member is in the list. PoolGeneric uses it to record the component.
    InitGenericSingleObject(*member);
    return member;
}

gridlock::SceneObject* Pool::AddObjectToPoolMultiType(int poolIndex,
                                                      const std::string& nameAddition) {
    if (poolIndex < 0 || poolIndex >= MultiPoolTemplatesAmount()) {
        gridlock::Log::error("[PoolManager] Pool " + quoted(name) + " has no template at index " +
                             std::to_string(poolIndex));
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(poolIndex);
    gridlock::SceneObject* member =
        spawnMember((*multiPoolTemplatesList)[index].template_, nameAddition);
    if (!member) return nullptr;
    // Fills any gap with empty sub-pools, so that the index below exists and still matches the
    // template's.
    if (multiPooledObjects.size() <= index) multiPooledObjects.resize(index + 1);
    multiPooledObjects[index].emplace_back(member);
    InitGenericMultiObject(poolIndex, *member);
    return member;
}

void Pool::CreatePoolObjects(int count) {
    if (!isSingle()) return;
    // Counts list entries, including those whose member was destroyed. With 10 entries, a count of
    // 15 adds 5, while a count of 8 gives -2 and the loop does not run: nothing is ever removed.
    const int missing = count - static_cast<int>(pooledObjects.size());
    for (int i = 0; i < missing; ++i)
        AddObjectToPoolSingleType(kInitAddition);
}

// ---------------------------------------------------------------------------------------
// [SECTION] giving back

void Pool::ReturnToPoolEverything(bool resetParrent) {
    // Null when the pool has no container, in which case resetting the parent leaves the members
    // without one.
    gridlock::Transform* container = containerTransform();
    forEachMember([&](gridlock::SceneObject& member) {
        if (resetParrent) member.transform().setParent(container, true);
        member.setActive(false);
    });
}

// Moves members that are in use as well, and leaves their active state alone.
void Pool::ResetParrents() {
    gridlock::Transform* container = containerTransform();
    forEachMember(
        [&](gridlock::SceneObject& member) { member.transform().setParent(container, true); });
}

// The members are destroyed only while the engine exists, but the lists are emptied either way.
// inited is not touched, so a later Initialize on a filled and cleared pool does nothing and
// members come back only through growth.
void Pool::Clear() {
    if (gridlock::Engine::exists())
        forEachMember([](gridlock::SceneObject& member) { gridlock::destroy(&member); });
    if (isSingle()) {
        pooledObjects.clear();
    } else {
        for (auto& subPool : multiPooledObjects)
            subPool.clear();
        multiPooledObjects.clear();
    }
    // Lets a derived pool drop what it stored alongside the members.
    OnPoolCleared();
}

// If any record is unlocked, the pool gets a list of its own here and no longer shares the one its
// settings gave it. References into the former list do not follow.
void Pool::RecalculateWeights() {
    multiPoolTemplatesList = RecalculatedWeights(multiPoolTemplatesList);
}

bool Pool::IsAllTemplatesAssigned() const {
    if (isSingle()) return singlePoolTemplate.valid();
    // A multi-type pool with no templates counts as not assigned. This also covers a null list,
    // which the loop below would dereference.
    if (MultiPoolTemplatesAmount() == 0) return false;
    for (const MultiPoolTemplate& r : *multiPoolTemplatesList)
        if (!r.template_.valid()) return false;
    return true;
}

// Works on the single-type list only. The index advances only past entries that are kept, because
// erasing moves the next entry into position i; two empty entries in a row are therefore both
// removed.
void Pool::DeleteAllNullRefsInSpawnedObjects() {
    for (std::size_t i = 0; i < pooledObjects.size();) {
        if (pooledObjects[i]) {
            ++i;
            continue;
        }
        gridlock::Log::info("Found null ref in pool: " + name);
        pooledObjects.erase(pooledObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The parent is set first because local position, rotation and scale are relative to it. Where the
// settings carry several forms of one value, the later call wins: local over world position, and
// rotation over Euler angles.
void Pool::SetupPooledObject(gridlock::SceneObject& member, const PooledObjectSettings& settings) {
    gridlock::Transform& t = member.transform();
    if (settings.ApplyParrent()) {
        gridlock::SceneObject* parent = settings.Parrent();
        t.setParent(parent ? &parent->transform() : nullptr, true);
    }
    if (settings.ApplyPosition()) t.setPosition(settings.Position());
    if (settings.ApplyLocalPosition()) t.setLocalPosition(settings.LocalPosition());
    if (settings.ApplyEulerRotation()) t.setEulerAngles(settings.EulerRotation());
    if (settings.ApplyLocalEulerRotation()) t.setLocalEulerAngles(settings.LocalEulerRotation());
    if (settings.ApplyRotation()) t.setRotation(settings.Rotation());
    if (settings.ApplyLocalRotation()) t.setLocalRotation(settings.LocalRotation());
    if (settings.ApplyLocalScale()) t.setLocalScale(settings.LocalScale());
    // Activation comes last, so the member is already in place when it becomes active. With
    // Activate false it stays inactive and still counts as free, so the next take can return the
    // same one.
    member.setActive(settings.Activate());
}

}  // namespace Kestrel
