/*
 * Reads the current engine's clock state through one helper that gives null when no engine exists.
 * Each reader then falls back to a neutral value, so these calls work before an engine is created;
 * only setTimeScale writes.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace gridlock {

namespace {
const Engine::TimeState* state() {
    return Engine::exists() ? &Engine::current().timeState() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    const auto* s = state();
    if (!s) return 0.f;
    return s->inPhysicsStep ? kFixedDeltaTime : static_cast<float>(s->deltaTime);
}

float Time::unscaledDeltaTime() {
    const auto* s = state();
    if (!s) return 0.f;
    return s->inPhysicsStep ? fixedUnscaledDeltaTime() : static_cast<float>(s->unscaledDeltaTime);
}

// A real-time length for one step: at scale 0.5 it is 0.02 / 0.5 = 0.04 s. A frozen clock would
// divide by zero, so it gets the plain step.
float Time::fixedUnscaledDeltaTime() {
    const auto* s = state();
    if (!s || s->timeScale <= 0.f) return kFixedDeltaTime;
    return kFixedDeltaTime / s->timeScale;
}

float Time::timeScale() {
    const auto* s = state();
    return s ? s->timeScale : 1.f;
}

void Time::setTimeScale(float scale) {
    // Written as a negation so that NaN is refused along with negatives.
    if (!(scale >= 0.f)) {
        Log::error("[Time]: Time scale must be 0 or more, got " + std::to_string(scale));
        return;
    }
    // Without an engine the value is dropped, and timeScale() goes on reading 1.
    if (Engine::exists()) Engine::current().timeState().timeScale = scale;
}

double Time::time() {
    const auto* s = state();
    return s ? s->time : 0.0;
}

double Time::unscaledTime() {
    const auto* s = state();
    return s ? s->unscaledTime : 0.0;
}

double Time::realtimeSinceStartup() {
    const auto* s = state();
    return s ? s->realtime : 0.0;
}

std::uint64_t Time::frameCount() {
    const auto* s = state();
    return s ? s->frameCount : 0;
}

bool Time::inPhysicsStep() {
    const auto* s = state();
    return s && s->inPhysicsStep;
}

}  // namespace gridlock
