/*
 * Builds and edits the record from which a pool is made. The constructors, the list setter and
 * Reset put a new empty list where none is given, so code that reads the record after them need
 * not handle a missing one. Changing a template does not change the type; the two have to be set
 * to match.
 */
#include "framework/pools/pool_settings.h"

#include "framework/pools/pool.h"

namespace Kestrel {

PoolSettings::PoolSettings() : multiPoolTemplatesList(MakeMultiPoolTemplateList()) {}

PoolSettings::PoolSettings(std::string poolName, gridlock::Template single, int poolSize,
                           bool willGrow, gridlock::SceneObject* container)
    : name(std::move(poolName)),
      type(PoolType::Single),
      singlePoolTemplate(std::move(single)),
      multiPoolTemplatesList(MakeMultiPoolTemplateList()),
      size(poolSize),
      autoSizeIncrement(willGrow),
      objectsContainer(container) {}

// `single` is copied into the call, not moved: arguments are evaluated in no fixed order, so a
// move could empty it before its name is read.
PoolSettings::PoolSettings(gridlock::Template single, int poolSize, bool willGrow,
                           gridlock::SceneObject* container)
    : PoolSettings(single.name(), single, poolSize, willGrow, container) {}

PoolSettings::PoolSettings(std::string poolName, MultiPoolTemplateList list, int poolSize,
                           bool willGrow, gridlock::SceneObject* container)
    : name(std::move(poolName)),
      type(PoolType::Multi),
      multiPoolTemplatesList(list ? std::move(list) : MakeMultiPoolTemplateList()),
      size(poolSize),
      autoSizeIncrement(willGrow),
      objectsContainer(container) {}

// The records move into a list of their own, so this record shares no list with the caller, unlike
// the constructor above.
PoolSettings::PoolSettings(std::string poolName, std::vector<MultiPoolTemplate> records,
                           int poolSize, bool willGrow, gridlock::SceneObject* container)
    : PoolSettings(std::move(poolName), MakeMultiPoolTemplateList(std::move(records)), poolSize,
                   willGrow, container) {}

// With a separate list, adding or removing records here leaves the pool's own list alone. A pool
// without a list gives an empty one.
PoolSettings::PoolSettings(const Pool& pool)
    : name(pool.name),
      type(pool.type),
      singlePoolTemplate(pool.singlePoolTemplate),
      multiPoolTemplatesList(MakeMultiPoolTemplateList(pool.multiPoolTemplatesList
                                                           ? *pool.multiPoolTemplatesList
                                                           : std::vector<MultiPoolTemplate>{})),
      size(pool.size),
      autoSizeIncrement(pool.autoSizeIncrement),
      objectsContainer(pool.objectsContainer) {}

PoolSettings& PoolSettings::SetName(std::string value) {
    name = std::move(value);
    return *this;
}

PoolSettings& PoolSettings::SetType(PoolType value) {
    type = value;
    return *this;
}

PoolSettings& PoolSettings::SetSingleTemplate(gridlock::Template value) {
    singlePoolTemplate = std::move(value);
    return *this;
}

// Leaves `type` as it was: after Reset the record is still Single until SetType(PoolType::Multi)
// is called.
PoolSettings& PoolSettings::SetMultiTemplatesList(MultiPoolTemplateList value) {
    multiPoolTemplatesList = value ? std::move(value) : MakeMultiPoolTemplateList();
    return *this;
}

PoolSettings& PoolSettings::SetSize(int value) {
    size = value;
    return *this;
}

PoolSettings& PoolSettings::SetAutoSizeIncrement(bool value) {
    autoSizeIncrement = value;
    return *this;
}

PoolSettings& PoolSettings::SetObjectsContainer(gridlock::SceneObject* value) {
    objectsContainer = value;
    return *this;
}

PoolSettings& PoolSettings::Reset() {
    name.clear();
    type = PoolType::Single;
    singlePoolTemplate = gridlock::Template();
    // Replaced, not cleared, because the old list may be referenced elsewhere and must keep its
    // records there.
    multiPoolTemplatesList = MakeMultiPoolTemplateList();
    // Differs from a default-built record, whose size is 0 and which does not grow.
    size = 10;
    autoSizeIncrement = true;
    objectsContainer.reset();
    return *this;
}

// Works on the list whatever the type is. The field takes the list that comes back, so code
// holding the earlier one should read the field again.
void PoolSettings::RecalculateWeights() {
    multiPoolTemplatesList = RecalculatedWeights(multiPoolTemplatesList);
}

}  // namespace Kestrel
