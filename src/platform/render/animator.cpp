/*
 * Runs a state machine over a controller's states and writes the current clip's curves into the
 * transforms. Each frame, advance moves the state time on, poses the current state, takes any
 * transitions that are due and poses again. States are held as indices into the controller, with
 * -1 for none, and stateAt turns an index that does not fit into null. Triggers are compared as
 * ids, so transitionTriggers_ must stay parallel to the controller's transitions.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/shader.h"

namespace gridlock {

namespace {
const AnimatorState* stateAt(const AnimatorController* c, int i) {
    if (!c || i < 0 || static_cast<std::size_t>(i) >= c->states.size()) return nullptr;
    return &c->states[static_cast<std::size_t>(i)];
}

// With duplicate names the first state wins, both for play and for transition targets.
int stateIndex(const AnimatorController* c, std::string_view name) {
    if (!c) return -1;
    for (std::size_t i = 0; i < c->states.size(); ++i)
        if (c->states[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int Animator::stringToHash(std::string_view name) {
    // The same name-to-id table as shader properties: stable within a run, never colliding.
    return Shader::propertyToId(std::string("trigger:") + std::string(name));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    hashTriggers();
    // Triggers fired for the previous controller are dropped, so they cannot set off a transition
    // in the new one.
    triggers_.clear();
    enter(controller_ && !controller_->states.empty() ? 0 : -1, 0.f);
}

// Once per controller, so that a frame compares ids instead of hashing names.
void Animator::hashTriggers() {
    transitionTriggers_.clear();
    if (!controller_) return;
    // One entry is pushed per transition, even without a trigger, because takeTransition uses the
    // same index for both lists.
    for (const AnimatorTransition& t : controller_->transitions)
        transitionTriggers_.push_back(t.trigger.empty() ? -1 : stringToHash(t.trigger));
}

void Animator::setTrigger(int id) {
    // An id is stored at most once, so firing a trigger twice before it is used still allows only
    // one transition.
    if (!isTriggerSet(id)) triggers_.push_back(id);
}

void Animator::resetTrigger(int id) {
    std::erase(triggers_, id);
}

bool Animator::isTriggerSet(int id) const {
    return std::find(triggers_.begin(), triggers_.end(), id) != triggers_.end();
}

void Animator::play(std::string_view stateName, float normalizedTime) {
    int i = stateIndex(controller_.get(), stateName);
    if (i < 0) {
        Log::error("[Animator]: " + object().name() + " has no state \"" + std::string(stateName) +
                   "\"");
        return;
    }
    const AnimatorState* s = stateAt(controller_.get(), i);
    float length = s->clip ? s->clip->length : 0.f;
    // The normalized time is a fraction of the clip: 0.5 in a 2 second clip starts at 1 second. A
    // state without a clip starts at 0. Pending triggers are kept, so the next advance may leave
    // this state again.
    enter(i, normalizedTime * length);
    applyPose();
}

const std::string& Animator::currentState() const {
    // Static, so that the reference returned when there is no state stays valid.
    static const std::string none;
    const AnimatorState* s = stateAt(controller_.get(), state_);
    return s ? s->name : none;
}

// This also decides exit transitions: a looping clip never counts as ended, so only a trigger
// leaves it, while a state with no clip counts as ended at once.
bool Animator::isPlaying() const {
    const AnimatorState* s = stateAt(controller_.get(), state_);
    if (!s || !s->clip) return false;
    return s->clip->loop || stateTime_ < s->clip->length;
}

void Animator::enter(int state, float time) {
    state_ = state;
    stateTime_ = time;
}

// Takes at most one transition per call. The list order is the priority: the first match wins, and
// triggers belonging to later transitions stay set for a following call.
bool Animator::takeTransition() {
    const AnimatorController* c = controller_.get();
    if (!c) return false;
    const AnimatorState* current = stateAt(c, state_);
    for (std::size_t i = 0; i < c->transitions.size(); ++i) {
        const AnimatorTransition& t = c->transitions[i];
        // An empty `from` matches the current state too, so such a transition can restart the
        // state it is already in.
        if (!t.from.empty() && (!current || current->name != t.from)) continue;
        const int id = transitionTriggers_[i];
        if (id < 0) {
            // An exit transition: only from a named state whose clip has run out.
            if (t.from.empty() || isPlaying()) continue;
        } else {
            if (!isTriggerSet(id)) continue;
            resetTrigger(id);
        }
        int to = stateIndex(c, t.to);
        if (to < 0) {
            Log::error("[Animator]: transition to unknown state \"" + t.to + "\"");
            continue;
        }
        enter(to, 0.f);
        return true;
    }
    return false;
}

void Animator::advance(float dt) {
    if (!controller_) return;
    if (!started_) {
        started_ = true;
        // Covers a controller passed to the constructor, which hashes the triggers but enters no
        // state.
        if (state_ < 0 && !controller_->states.empty()) enter(0, 0.f);
    }
    const AnimatorState* s = stateAt(controller_.get(), state_);
    if (s) stateTime_ += dt * s->speed;
    // The state's own pose first, so that a clip that ends now shows its last frame.
    applyPose();
    // A few transitions a frame at most, so a cycle of exit transitions cannot hang us.
    for (int i = 0; i < 4 && takeTransition(); ++i) {
    }
    // Shows the new state's first frame at once. With a 1 second clip at 0.95 and a dt of 0.1, the
    // time reaches 1.05, the first pose is clamped to 1, and an exit transition then starts its
    // target at 0; the extra 0.05 is not carried over.
    applyPose();
}

// Walks down one name at a time: "Body/Wheel" finds "Body" first, then "Wheel" below it. Empty
// parts are skipped, and an empty path gives the animator's own transform. Null means that a name
// was not found, and applyPose then skips the track.
Transform* Animator::resolve(const std::string& path) {
    Transform* t = &transform();
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            t = t->find(part);
            if (!t) return nullptr;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t;
}

void Animator::applyPose() {
    const AnimatorState* s = stateAt(controller_.get(), state_);
    if (!s || !s->clip) return;
    const AnimationClip& clip = *s->clip;
    float t = stateTime_;
    // stateTime_ itself is never wrapped, so 2.5 in a looping 1 second clip is sampled at 0.5. The
    // length check keeps fmod from dividing by zero, which would give NaN.
    if (clip.loop && clip.length > 0.f)
        t = std::fmod(t, clip.length);
    else
        t = std::min(t, clip.length);
    for (const AnimationTrack& track : clip.tracks) {
        Transform* target = resolve(track.path);
        if (!target) continue;
        // Starts from the current value, so that axes without a curve are written back as they
        // were read.
        glm::vec3 v;
        switch (track.property) {
            case AnimatedProperty::Position:
                v = target->localPosition();
                break;
            case AnimatedProperty::Rotation:
                v = target->localEulerAngles();
                break;
            case AnimatedProperty::Scale:
                v = target->localScale();
                break;
        }
        if (!track.x.empty()) v.x = track.x.evaluate(t);
        if (!track.y.empty()) v.y = track.y.evaluate(t);
        if (!track.z.empty()) v.z = track.z.evaluate(t);
        switch (track.property) {
            case AnimatedProperty::Position:
                target->setLocalPosition(v);
                break;
            case AnimatedProperty::Rotation:
                target->setLocalEulerAngles(v);
                break;
            case AnimatedProperty::Scale:
                target->setLocalScale(v);
                break;
        }
    }
}

void Animator::onEnabled() {
    // Enters the first state only when there is none yet, so disabling and enabling again resumes
    // at the same state and time.
    if (controller_ && state_ < 0 && !controller_->states.empty()) enter(0, 0.f);
}

void Animator::onFrame() {
    advance(Time::deltaTime());
}

}  // namespace gridlock
