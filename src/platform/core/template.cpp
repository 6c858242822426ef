/*
 * Both instantiate overloads go through build, which refuses an empty recipe, creates the root,
 * places it if asked and then runs the recipe.
 */
#include "platform/core/template.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace gridlock {

SceneObject* Template::build(Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation) const {
    if (!recipe_) {
        Log::error("[Template]: Template \"" + name_ + "\" has no recipe");
        return nullptr;
    }
    // Opened before the root exists and held until the recipe has returned.
    Engine::BuildScope scope;
    SceneObject* root = SceneObject::create(name_, parent);
    // Position and rotation come together or not at all.
    if (position) root->transform().setPositionAndRotation(*position, *rotation);
    recipe_(*root);
    return root;
}

SceneObject* Template::instantiate(Transform* parent) const {
    return build(parent, nullptr, nullptr);
}

SceneObject* Template::instantiate(glm::vec3 position, glm::quat rotation,
                                   Transform* parent) const {
    return build(parent, &position, &rotation);
}

}  // namespace gridlock
