/*
 * Turns Bullet's contact manifolds into one begin event for each pair of colliders that starts to
 * touch. collect() reduces the contact points to touches, sorts them by pair and merges them with
 * the sorted touching_ list of the step before, queueing new pairs in events_. deliver() later
 * passes each event to the objects of both sides.
 */
#include "platform/physics/internal/contact_tracker.h"

#include <algorithm>

#include "platform/core/contact.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/bullet_state.h"
#include "platform/physics/internal/world_state.h"

namespace gridlock {

namespace {
// Orders by low id, then by high: (1, 9) comes before (2, 3), and that before (2, 5). The sort and
// the merge in collect() both depend on this order.
template <class A, class B>
bool pairLess(const A& a, const B& b) {
    return a.low < b.low || (a.low == b.low && a.high < b.high);
}
template <class A, class B>
bool samePair(const A& a, const B& b) {
    return a.low == b.low && a.high == b.high;
}
}  // namespace

void ContactTracker::add(Collider* a, Collider* b, float distance, bool pressing, glm::vec3 point,
                         glm::vec3 normalOnA) {
    std::uint64_t idA = a->state_->id, idB = b->state_->id;
    // The lower id goes first, so a pair has one key whichever way round Bullet reports it.
    // Swapping the sides turns the normal round as well.
    if (idA < idB)
        touches_.push_back({idA, idB, a, b, distance, pressing, point, normalOnA});
    else
        touches_.push_back({idB, idA, b, a, distance, pressing, point, -normalOnA});
}

void ContactTracker::collect(btDispatcher& dispatcher, const WorldState&) {
    touches_.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // A manifold can stay while the bounding boxes overlap, even with no points left; such a
        // pair counts as separated.
        if (points == 0) continue;
        // Points of one manifold nearly always belong to one pair of colliders; keep the
        // deepest point of each run.
        Collider* runA = nullptr;
        Collider* runB = nullptr;
        float runDistance = 0.f;
        bool runPressing = false;
        glm::vec3 runPoint{0.f}, runNormal{0.f};
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // For a compound body the point's index names the child shape, so points of one
            // manifold can belong to different colliders.
            Collider* a = WorldState::colliderOf(m->getBody0(), p.m_index0);
            Collider* b = WorldState::colliderOf(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            bool pressing = p.getDistance() < 0.f || p.getAppliedImpulse() > 0.f;
            // Bullet's normal points from the second object towards the first.
            glm::vec3 point =
                (toGlm(p.getPositionWorldOnA()) + toGlm(p.getPositionWorldOnB())) * 0.5f;
            glm::vec3 normal = toGlm(p.m_normalWorldOnB);
            // The deepest point gives the run its place and normal, while one pressing point is
            // enough for the whole run. Distances 0.01 and -0.02 keep the second.
            if (a == runA && b == runB) {
                runPressing = runPressing || pressing;
                if (p.getDistance() < runDistance) {
                    runDistance = p.getDistance();
                    runPoint = point;
                    runNormal = normal;
                }
                continue;
            }
            if (runA) add(runA, runB, runDistance, runPressing, runPoint, runNormal);
            runA = a;
            runB = b;
            runDistance = p.getDistance();
            runPressing = pressing;
            runPoint = point;
            runNormal = normal;
        }
        // The last run has no successor to close it.
        if (runA) add(runA, runB, runDistance, runPressing, runPoint, runNormal);
    }

    // Puts all touches of a pair side by side with the deepest first; several manifolds or runs
    // can report the same pair.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        if (!samePair(x, y)) return pairLess(x, y);
        return x.distance < y.distance;
    });

    next_.clear();
    std::size_t k = 0;
    // Merges two sorted lists. With (1, 2) and (1, 5) touching before and (1, 5) and (2, 3) found
    // now, (1, 2) is dropped, (1, 5) carries on silently and (2, 3) begins if it presses.
    for (std::size_t i = 0; i < touches_.size();) {
        const Touch& t = touches_[i];  // the deepest of its pair
        bool pressing = false;
        std::size_t end = i;
        for (; end < touches_.size() && samePair(touches_[end], t); ++end)
            pressing = pressing || touches_[end].pressing;
        while (k < touching_.size() && pairLess(touching_[k], t))
            ++k;  // pairs passed over have separated
        bool wasTouching = k < touching_.size() && samePair(touching_[k], t);
        if (wasTouching) {
            next_.push_back({t.low, t.high});
        } else if (pressing) {
            next_.push_back({t.low, t.high});
            events_.push_back(
                {t.a, t.b, t.point, t.normalOnA, t.a->isTrigger() || t.b->isTrigger()});
        }
        i = end;
    }
    // next_ was filled in pair order, so touching_ stays sorted for the next merge.
    touching_.swap(next_);
}

void ContactTracker::forget(const Collider& collider) {
    std::uint64_t id = collider.state_->id;
    // Erasing keeps the order of the rest. Events already queued for this collider remain, and
    // deliver() filters them with isLive.
    std::erase_if(touching_, [id](const Pair& p) { return p.low == id || p.high == id; });
}

void ContactTracker::clear() {
    touches_.clear();
    touching_.clear();
    next_.clear();
    events_.clear();
    delivering_.clear();
}

namespace {

Contact describeOther(Collider& other, glm::vec3 point, glm::vec3 normal, bool trigger) {
    SceneObject& object = other.object();
    Contact c;
    c.collider = &other;
    c.object = &object;
    c.layer = object.layer();
    c.tag = object.tag();
    c.body = other.body();
    // For a trigger the point is the other collider's centre in world space, so the two sides
    // receive different points.
    c.point = trigger ? object.transform().transformPoint(other.center()) : point;
    c.normal = normal;
    return c;
}

}  // namespace

void ContactTracker::deliver(WorldState& world) {
    // Swapped out first, so that anything queued while hooks run waits for the next delivery
    // instead of growing the list being walked.
    delivering_.swap(events_);
    events_.clear();
    for (const Event& e : delivering_) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
            const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
            // Each side gets the normal that points towards itself.
            glm::vec3 normal = side == 0 ? e.normalOnA : -e.normalOnA;
            // The collider's object, then its body's object when that is another one.
            for (int target = 0; target < 2; ++target) {
                Collider* self = selfRef.get();
                Collider* other = otherRef.get();
                // Tested before each hook, since the one just run may have disabled or destroyed
                // either collider. The break ends this side only; the other makes its own test.
                if (!world.isLive(self) || !world.isLive(other)) break;
                SceneObject* receiver = &self->object();
                if (target == 1) {
                    Body* body = self->state_->owner;
                    // A static collider has no body, and a body on the collider's own object was
                    // served by the first pass.
                    if (!body || &body->object() == receiver) break;
                    receiver = &body->object();
                }
                Contact contact = describeOther(*other, e.point, normal, e.trigger);
                if (e.trigger)
                    receiver->sendTrigger(contact);
                else
                    receiver->sendContact(contact);
            }
        }
    }
    delivering_.clear();
}

}  // namespace gridlock
