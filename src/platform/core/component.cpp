/*
 * Moves a component in and out of the live state as its enabled flag and its object's state allow.
 * Both setEnabled() and activate() end in goLive(), which registers with the engine, and goDead()
 * undoes that. Routines can start only while live.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace gridlock {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !created_) return;  // decided when the object is first active
    if (enabled) {
        if (object_->activeInHierarchy() && !object_->destroying_) goLive();
    } else if (live_) {
        goDead();
    }
}

void Component::activate() {
    if (!created_) {
        // Set before the hook, so onCreated() cannot run twice if activation is re-entered.
        created_ = true;
        onCreated();
    }
    // onCreated may have disabled us or deactivated the object.
    if (enabled_ && !live_ && object_->activeInHierarchy() && !object_->destroying_) goLive();
}

void Component::goLive() {
    // The flag and registration come before the hook, so onEnabled() can already start routines.
    live_ = true;
    Engine::current().componentWentLive(*this);
    onEnabled();
}

void Component::goDead() {
    // Cleared first, so onDisabled() can no longer start any.
    live_ = false;
    Engine::current().componentWentDead(*this);
    onDisabled();
}

RoutineId Component::startRoutine(Routine routine) {
    if (!live_) {
        Log::error("[Routine]: Cannot start a routine on \"" +
                   (object_ ? object_->name() : std::string()) +
                   "\": the component is disabled or its object is inactive");
        return {};
    }
    return Engine::current().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineId id) {
    Engine::current().routines().stop(id);
}

void Component::stopAllRoutines() {
    Engine::current().routines().stopAll(this);
}

}  // namespace gridlock
