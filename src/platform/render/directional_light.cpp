/*
 * Keeps enabled lights in one shared list, oldest first, so main() answers the front one or null;
 * re-enabling a light moves it to the back.
 */
#include "platform/render/directional_light.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace gridlock {

std::vector<DirectionalLight*> DirectionalLight::all_;

glm::vec3 DirectionalLight::direction() const {
    return transform().forward();
}

DirectionalLight* DirectionalLight::main() {
    return all_.empty() ? nullptr : all_.front();
}

void DirectionalLight::onEnabled() {
    all_.push_back(this);
}

void DirectionalLight::onDisabled() {
    std::erase(all_, this);
}

}  // namespace gridlock
