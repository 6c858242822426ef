#pragma once
// Small scenes for the physics tests: a harness stepping one physics step per frame, a world,
// and components that record contacts and drive kinematic bodies.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "testkit/harness.h"

namespace gridlock::physics_test {

struct Hit {
    std::string self;   // the object told
    std::string other;  // the other side's object
    std::string tag;
    int layer = 0;
    bool trigger = false;
    bool otherHasBody = false;
    std::string otherCollider;  // the other collider's object name, read through the collider
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
};
using HitLog = std::vector<Hit>;

// Writes every contact and trigger its object is told into a shared log, then runs an
// optional reaction.
class ContactLog : public Component {
  public:
    using Reaction = std::function<void(ContactLog&, const Contact&)>;
    explicit ContactLog(HitLog& log, Reaction react = {}) : log_(log), react_(std::move(react)) {}

  protected:
    void onContact(const Contact& c) override { note(c, false); }
    void onTrigger(const Contact& c) override { note(c, true); }

  private:
    void note(const Contact& c, bool trigger) {
        log_.push_back({object().name(), c.object->name(), std::string(c.tag), c.layer, trigger,
                        c.body != nullptr, c.collider->object().name(), c.point, c.normal});
        if (react_) react_(*this, c);
    }
    HitLog& log_;
    Reaction react_;
};

// Moves its object at a constant velocity in every physics step, as the game drives cars.
class Mover : public Component {
  public:
    explicit Mover(glm::vec3 v) : velocity(v) {}
    glm::vec3 velocity;

  protected:
    void onPhysicsStep() override { transform().translate(velocity * Time::deltaTime()); }
};

inline int countFor(const HitLog& log, const std::string& self) {
    int n = 0;
    for (const Hit& h : log)
        if (h.self == self) ++n;
    return n;
}

// One physics step per frame (the harness frame equals the fixed step).
struct PhysicsTest : testing::Test {
    HitLog hits;  // before the harness: its teardown still runs hooks
    testkit::Harness h{Time::kFixedDeltaTime};
    PhysicsWorld world;

    SceneObject* box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.f),
                     int layer = 0) {
        SceneObject* o = SceneObject::create(name);
        o->setLayer(layer);
        o->transform().setPosition(position);
        o->addComponent<BoxCollider>(size);
        return o;
    }
    SceneObject* sphere(const std::string& name, glm::vec3 position, float radius, int layer = 0) {
        SceneObject* o = SceneObject::create(name);
        o->setLayer(layer);
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>(radius);
        return o;
    }
    Body* kinematic(SceneObject* o) {
        Body* b = o->addComponent<Body>();
        b->setKinematic(true);
        return b;
    }
    ContactLog* logOn(SceneObject* o, ContactLog::Reaction react = {}) {
        return o->addComponent<ContactLog>(hits, std::move(react));
    }
    void steps(int n) { h.frames(n); }
};

}  // namespace gridlock::physics_test
