#pragma once
// A template is a named recipe that builds an object tree. Instantiating it creates a
// root object named after the template, runs the recipe on it inside a build scope (so
// every component's created hook sees the finished tree) and returns the root.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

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

    // Read-only data that travels with a template and can be read without building it
    // (a skin's table of car templates, say). One value per type.
    template <class T>
    Template& withData(T value) {
        data_[std::type_index(typeid(T))] = std::make_shared<const T>(std::move(value));
        return *this;
    }
    template <class T>
    const T* data() const {
        auto it = data_.find(std::type_index(typeid(T)));
        return it == data_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

  private:
    SceneObject* build(Transform* parent, const glm::vec3* position,
                       const glm::quat* rotation) const;

    std::string name_;
    Recipe recipe_;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> data_;
};

}  // namespace gridlock
