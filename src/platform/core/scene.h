#pragma once
// A scene is a set of root objects built by code. The engine keeps the loaded scenes,
// the active one (where new objects go) and one scene of objects kept across loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gridlock {

class SceneObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 when not in the build's scene list
    int rootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject* root(int index) const { return roots_[static_cast<std::size_t>(index)].get(); }

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// One entry of the build's scene list. build runs on the main thread when the scene is
// activated; prepare, when given, runs first on a worker thread during a background load
// and must not touch scene objects (it reads files, decodes data).
struct SceneRecipe {
    std::string name;
    std::function<void(Scene&)> build;
    std::function<void()> prepare;
};

// A background scene load. Progress stays at 0.9 until activation is allowed, then the
// scene is built at the start of the next frame and the load is done.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }

  private:
    friend class Engine;
    float progress_ = 0.f;
    bool done_ = false;
    bool allowActivation_ = true;
};

}  // namespace gridlock
