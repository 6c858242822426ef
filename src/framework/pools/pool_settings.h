#pragma once
// A description of a pool to build, copied by value. Setters change one field and return
// the settings so that calls chain.

#include <string>

#include "framework/pools/multi_pool_template.h"
#include "framework/pools/pool_type.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace Kestrel {

class Pool;

struct PoolSettings {
    // Every field empty, as an unset record is; Reset() gives the usual defaults.
    PoolSettings();
    // Single-type.
    PoolSettings(std::string name, gridlock::Template singlePoolTemplate, int size, bool willGrow,
                 gridlock::SceneObject* container = nullptr);
    // Single-type, named after the template.
    PoolSettings(gridlock::Template singlePoolTemplate, int size, bool willGrow,
                 gridlock::SceneObject* container = nullptr);
    // Multi-type; the list is referenced, not copied.
    PoolSettings(std::string name, MultiPoolTemplateList multiPoolTemplatesList, int size,
                 bool willGrow, gridlock::SceneObject* container = nullptr);
    PoolSettings(std::string name, std::vector<MultiPoolTemplate> multiPoolTemplates, int size,
                 bool willGrow, gridlock::SceneObject* container = nullptr);
    // Every settings field of an existing pool; the template list is a new list of copies.
    explicit PoolSettings(const Pool& pool);

    PoolSettings& SetName(std::string value);
    PoolSettings& SetType(PoolType value);
    PoolSettings& SetSingleTemplate(gridlock::Template value);
    PoolSettings& SetMultiTemplatesList(MultiPoolTemplateList value);
    PoolSettings& SetSize(int value);
    PoolSettings& SetAutoSizeIncrement(bool value);
    PoolSettings& SetObjectsContainer(gridlock::SceneObject* value);
    // Name "", Single, no template, a new empty list, size 10, growing, no container.
    PoolSettings& Reset();
    void RecalculateWeights();

    std::string name;
    PoolType type = PoolType::Single;
    gridlock::Template singlePoolTemplate;
    MultiPoolTemplateList multiPoolTemplatesList;
    int size = 0;
    bool autoSizeIncrement = false;
    gridlock::Ref<gridlock::SceneObject> objectsContainer;
};

}  // namespace Kestrel
