#pragma once
// Which pairs of colliders touch, step after step. After each step it reads Bullet's contact
// manifolds: a pair begins to touch when one of its points has a negative distance (the
// shapes overlap) or took an impulse from the solver (which may stop or bounce a body a hair
// before the surfaces meet). It keeps touching for as long as Bullet keeps any point for it,
// so a resting contact that jitters around zero does not begin again. The begins of a step
// are queued and delivered afterwards, never from inside Bullet.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"

class btDispatcher;
class btCollisionObject;

namespace gridlock {

class Collider;
class WorldState;

class ContactTracker {
  public:
    // Reads the manifolds of the step that just ran and queues the begins.
    void collect(btDispatcher& dispatcher, const WorldState& world);
    // The collider left the world: its pairs end now, so re-entering begins afresh.
    void forget(const Collider& collider);
    // Calls the contact and trigger hooks of what collect() queued.
    void deliver(WorldState& world);
    void clear();

  private:
    struct Touch {
        std::uint64_t low, high;  // collider ids, low < high
        Collider* a;              // the collider with the low id
        Collider* b;
        float distance;       // the deepest point's signed distance
        bool pressing;        // some point overlaps or was pushed on
        glm::vec3 point;      // that point, world space
        glm::vec3 normalOnA;  // pointing from b towards a
    };
    struct Pair {
        std::uint64_t low, high;
    };
    struct Event {
        Ref<Collider> a, b;
        glm::vec3 point;
        glm::vec3 normalOnA;
        bool trigger;
    };

    void add(Collider* a, Collider* b, float distance, bool pressing, glm::vec3 point,
             glm::vec3 normalOnA);

    std::vector<Touch> touches_;
    std::vector<Pair> touching_;  // sorted
    std::vector<Pair> next_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
};

}  // namespace gridlock
