#pragma once
// A template is a named recipe that builds an object tree. Instantiating it creates a
// root object named after the template, runs the recipe on it inside a build scope (so
// every component's created hook sees the finished tree) and returns the root.

#include <functional>
#include <string>

#include "platform/core/scene_object.h"

namespace gridlock {

class Template {
  public:
    using Recipe = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Recipe recipe)
        : name_(std::move(name)), recipe_(std::move(recipe)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(recipe_); }

    SceneObject* instantiate(Transform* parent = nullptr) const;
    SceneObject* instantiate(glm::vec3 position, glm::quat rotation,
                             Transform* parent = nullptr) const;

  private:
    SceneObject* build(Transform* parent, const glm::vec3* position,
                       const glm::quat* rotation) const;

    std::string name_;
    Recipe recipe_;
};

}  // namespace gridlock
