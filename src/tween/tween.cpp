/*
 * Schedules tween cases on three lists, ticked per frame, per physics step and per late frame by
 * the one registered Tween component. The factory functions configure a case and start it;
 * AddTween puts it in the next free slot, and each tick advances it, completes it and collects the
 * kills. Killed cases stay in their slots until the walk ends, then move to a retired list and are
 * released when no tick is running. The holes they leave are closed before the next walk or
 * addition. All this state is class-wide and is cleared when the registered component is
 * destroyed.
 */
#include "tween/tween.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tween/tween_pool.h"

namespace Kestrel {

// Which list holds a case is the scheduler's business only.
struct TweenListAccess {
    static int& listedOn(TweenCase& c) { return c.listedOn_; }
};

namespace {

// Slots 0 to count - 1 are filled and in order, except between a removal and the next reorganize,
// when there may be holes. Each case's activeId must equal its slot.
struct TweenList {
    std::vector<TweenCasePtr> tweens;  // the array; its size is the capacity
    int count = 0;                     // live cases
    bool hasActiveTweens = false;
    bool requiresActiveReorganization = false;
    int activeTweensReorganizeFrom = -1;  // lowest freed slot, -1 when none
    int maxActiveLookupId = -1;           // highest slot that may hold a live case
    // Plain pointers: the slot, and after it the retired list, keeps the case alive until its
    // entry is handled.
    std::vector<TweenCase*> killingTweens;
    long long tickCount = 0;
};

struct SchedulerState {
    std::array<TweenList, Tween::kListCount> lists;
    gridlock::Ref<Tween> instance;
    TweenCaseCollectionPtr openCollection;
    std::vector<gridlock::RoutineId> hostedOnEngine;  // started while there was no scheduler
    // Above zero while a list is being walked; releaseRetired then does nothing.
    int tickDepth = 0;
    // Cases taken off a list wait here until no tick is running, so that a case whose
    // callback empties the lists is not freed under the tick, and their callbacks (which
    // may hold the case or its collection) are dropped outside any list walk.
    std::vector<TweenCasePtr> retired;
    std::vector<TweenCasePtr> releasing;
};

SchedulerState& scheduler() {
    static SchedulerState s;
    return s;
}

const char* const kListNames[Tween::kListCount] = {"update", "fixed", "late"};
constexpr int kPrefetchCases = 16;
constexpr int kPrefetchTargets = 8;

// Gives null for a type that has no list, which callers must handle.
TweenList* listOf(TweenType type) {
    int index = static_cast<int>(type);
    if (index < 0 || index >= Tween::kListCount) return nullptr;
    return &scheduler().lists[static_cast<std::size_t>(index)];
}

void releaseRetired() {
    SchedulerState& s = scheduler();
    if (s.tickDepth > 0 || s.retired.empty()) return;
    // Swapped out first: dropping a callback may run destructors that retire more cases, and those
    // must not grow the vector being walked.
    s.releasing.swap(s.retired);
    for (TweenCasePtr& c : s.releasing)
        c->onCompleteCallback.clear();
    s.releasing.clear();
}

void retire(TweenCasePtr& slot) {
    // Must come before the move, which empties the slot. From here on KillCase ignores the case.
    TweenListAccess::listedOn(*slot) = -1;
    scheduler().retired.push_back(std::move(slot));
    slot.reset();
}

// Closes the holes in one pass and keeps the order of the cases. With slots A, -, C, -, E the
// lowest hole is 1: C moves to 1, the second hole is counted, E moves to 4 - 1 - 1 = 2, and the
// highest slot becomes 2.
void reorganize(TweenList& list) {
    if (list.count <= 0) {
        list.activeTweensReorganizeFrom = -1;
        list.maxActiveLookupId = -1;
        list.requiresActiveReorganization = false;
        return;
    }
    // The only hole is the top slot, so nothing has to move.
    if (list.activeTweensReorganizeFrom == list.maxActiveLookupId) {
        --list.maxActiveLookupId;
        list.activeTweensReorganizeFrom = -1;
        list.requiresActiveReorganization = false;
        return;
    }
    const int from = list.activeTweensReorganizeFrom;
    const int last = std::min(list.maxActiveLookupId, static_cast<int>(list.tweens.size()) - 1);
    // Right as it stands if no live case follows the hole; otherwise the loop raises it with each
    // move.
    list.maxActiveLookupId = from - 1;
    int emptySlots = 0;
    for (int i = from + 1; i <= last; ++i) {
        TweenCasePtr& slot = list.tweens[static_cast<std::size_t>(i)];
        if (!slot) {
            ++emptySlots;
            continue;
        }
        // The 1 is for the hole at `from`, which the loop does not visit.
        const int to = i - 1 - emptySlots;
        TweenCasePtr& target = list.tweens[static_cast<std::size_t>(to)];
        target = std::move(slot);
        slot.reset();
        target->activeId = to;
        list.maxActiveLookupId = to;
    }
    list.activeTweensReorganizeFrom = -1;
    list.requiresActiveReorganization = false;
}

void removeFromArray(TweenList& list, TweenCase* tweenCase) {
    const int id = tweenCase->activeId;
    tweenCase->activeId = -1;
    // A case queued twice also ends here: its activeId is already -1, and the retired list still
    // keeps it alive.
    if (id < 0 || id >= static_cast<int>(list.tweens.size()) ||
        list.tweens[static_cast<std::size_t>(id)].get() != tweenCase)
        return;  // no longer listed here (the lists were emptied meanwhile)
    list.requiresActiveReorganization = true;
    if (list.activeTweensReorganizeFrom == -1 || list.activeTweensReorganizeFrom > id)
        list.activeTweensReorganizeFrom = id;
    retire(list.tweens[static_cast<std::size_t>(id)]);
    --list.count;
    list.hasActiveTweens = list.count > 0;
}

// Drops the cases without completing them and keeps the capacity. The kill queue goes too, since
// its entries are no longer listed.
void emptyList(TweenList& list) {
    for (TweenCasePtr& slot : list.tweens)
        if (slot) {
            slot->activeId = -1;
            retire(slot);
        }
    list.count = 0;
    list.hasActiveTweens = false;
    list.requiresActiveReorganization = false;
    list.activeTweensReorganizeFrom = -1;
    list.maxActiveLookupId = -1;
    list.killingTweens.clear();
}

void tick(TweenType type, float dt, float udt) {
    SchedulerState& s = scheduler();
    TweenList& list = *listOf(type);
    // Counts ticks of an empty list as well.
    ++list.tickCount;
    if (!list.hasActiveTweens) return;
    // The walk stops at count, so with a hole left in the array the last live case would be
    // missed.
    if (list.requiresActiveReorganization) reorganize(list);

    ++s.tickDepth;
    const bool honoursDelay = type == TweenType::Frame;
    // Only cases on scaled time stand still; unscaled ones go on.
    const bool frozen = gridlock::Time::timeScale() == 0.f;
    // The count is read on every step: cases added by callbacks are ticked in this pass.
    for (int i = 0; i < list.count && i < static_cast<int>(list.tweens.size()); ++i) {
        // Cases ahead first, then their targets: each lands in cache before its turn.
        if (i + kPrefetchCases < list.count)
            __builtin_prefetch(list.tweens[static_cast<std::size_t>(i + kPrefetchCases)].get());
        if (i + kPrefetchTargets < list.count)
            if (const TweenCase* ahead =
                    list.tweens[static_cast<std::size_t>(i + kPrefetchTargets)].get())
                ahead->PrefetchTarget();
        TweenCase* c = list.tweens[static_cast<std::size_t>(i)].get();
        if (!c) continue;
        // A case that fails its check is killed without its completion callbacks.
        if (!c->Validate()) {
            c->Kill();
            continue;
        }
        if (!c->isActive || c->isPaused) continue;
        float step = udt;
        if (!c->isUnscaled) {
            if (frozen) continue;
            step = dt;
        }
        // Only the Frame list waits out a delay. The step that crosses it is used up: with delay
        // 0.25 and steps of 0.1, three ticks wait (0.1, 0.2, 0.3) and the fourth starts the tween
        // from zero with a full step.
        if (honoursDelay && c->delay > 0.f && c->delay > c->currentDelay) {
            c->currentDelay += step;
        } else {
            c->NextState(step);
            c->Invoke(step);
        }
        // Tested outside the branch above, so a case marked completed during its delay finishes
        // too. The final state is set before the callbacks run, and the kill comes last.
        if (c->isCompleted) {
            c->DefaultComplete();
            c->RunCompleteCallbacks();
            c->Kill();
        }
    }
    // Index walk: removal may run destructors that kill more cases; those wait a tick.
    const std::size_t killed = list.killingTweens.size();
    for (std::size_t k = killed; k-- > 0;)
        removeFromArray(list, list.killingTweens[k]);
    list.killingTweens.erase(list.killingTweens.begin(),
                             list.killingTweens.begin() + static_cast<std::ptrdiff_t>(killed));
    // Must drop before releaseRetired, which returns early while a tick is counted.
    --s.tickDepth;
    releaseRetired();
}

}  // namespace

Tween* Tween::instance() {
    return scheduler().instance.get();
}

// Empties the lists without completing the cases, then sets the slot counts. A negative capacity
// counts as 0, and the list then grows at the first AddTween.
void Tween::Init(int frameCapacity, int physicsStepCapacity, int lateFrameCapacity) {
    SchedulerState& s = scheduler();
    const int capacities[kListCount] = {frameCapacity, physicsStepCapacity, lateFrameCapacity};
    for (int i = 0; i < kListCount; ++i) {
        TweenList& list = s.lists[static_cast<std::size_t>(i)];
        emptyList(list);
        const auto capacity = static_cast<std::size_t>(std::max(0, capacities[i]));
        list.tweens.assign(capacity, nullptr);
        list.killingTweens.reserve(capacity);
    }
    releaseRetired();
}

void Tween::AddTween(const TweenCasePtr& tweenCase, TweenType type) {
    if (!tweenCase) return;
    SchedulerState& s = scheduler();
    // A type without a list leaves the case unscheduled, yet it still joins the open collection
    // below.
    if (TweenList* list = listOf(type)) {
        GRIDLOCK_ASSERT(tweenCase->listedOn_ < 0, "a tween case started while it is listed");
        if (tweenCase->listedOn_ >= 0) {
            gridlock::Log::error("[Tween]: A tween case is already listed and cannot start again");
            return;
        }
        const int index = static_cast<int>(type);
        if (static_cast<int>(list->tweens.size()) <= list->count) {
            // May move the slots while a tick is running a callback; the tick survives this
            // because it looks up each slot by index.
            list->tweens.resize(list->tweens.size() + kGrowthStep);
            gridlock::Log::warning(std::string("[Tween]: The amount of the tweens (") +
                                   kListNames[index] + ") was adjusted. Current size - " +
                                   std::to_string(list->tweens.size()) +
                                   ". Change the default amount to prevent performance leak!");
        }
        // The new case goes to slot count, which is free only without holes: with cases in 0 and
        // 2, count is 2 and the case there would be overwritten.
        if (list->requiresActiveReorganization) reorganize(*list);
        tweenCase->isActive = true;
        tweenCase->activeId = list->count;
        tweenCase->listedOn_ = index;
        list->maxActiveLookupId = list->count;
        list->tweens[static_cast<std::size_t>(list->count)] = tweenCase;
        list->hasActiveTweens = true;
        ++list->count;
    }
    if (s.openCollection) s.openCollection->AddTween(tweenCase);
}

void Tween::KillCase(TweenCase& tweenCase) {
    if (tweenCase.listedOn_ < 0) return;  // not on a list: nothing to remove
    // Only queued: the slot and the count change at the end of a tick of that list, so a callback
    // can kill cases during the walk.
    scheduler().lists[static_cast<std::size_t>(tweenCase.listedOn_)].killingTweens.push_back(
        &tweenCase);
}

TweenCasePtr Tween::DelayedCall(float delay, TweenCallback callback, bool unscaledTime,
                                TweenType tweenType) {
    // Runs the callback before returning and gives null, so callers must check the result before
    // chaining on it.
    if (delay <= 0.f) {
        if (callback) callback();
        return nullptr;
    }
    auto c = MakeTweenCase<TweenCaseDefault>();
    // The wait is the duration rather than the delay, so it also works on the lists that ignore
    // delays.
    c->duration = delay;
    c->isUnscaled = unscaledTime;
    c->tweenType = tweenType;
    c->OnComplete(std::move(callback));
    return c->StartTween();
}

TweenCasePtr Tween::NextFrame(TweenCallback callback, int framesOffset, bool unscaledTime,
                              TweenType updateMethod) {
    // Without a list the callback is dropped and never called.
    if (!listOf(updateMethod)) return nullptr;
    auto c = MakeTweenCase<TweenCaseNextFrame>(updateMethod, std::move(callback), framesOffset);
    c->duration = TweenCase::kForever;
    c->isUnscaled = unscaledTime;
    return c->StartTween();
}

TweenCasePtr Tween::DoFloat(float startValue, float resultValue, float time,
                            std::function<void(float)> callback, float delay, bool unscaledTime,
                            TweenType tweenType) {
    auto c = MakeTweenCase<TweenCaseFloat>(startValue, resultValue, std::move(callback));
    c->duration = time;
    // Has an effect only on the Frame list; on the others the tween starts with its first tick.
    c->delay = delay;
    c->currentDelay = 0.f;
    c->isUnscaled = unscaledTime;
    c->tweenType = tweenType;
    return c->StartTween();
}

TweenCasePtr Tween::DoColor(gridlock::Color startValue, gridlock::Color resultValue, float time,
                            std::function<void(gridlock::Color)> callback, bool unscaledTime,
                            TweenType tweenType) {
    auto c = MakeTweenCase<TweenCaseColor>(startValue, resultValue, std::move(callback));
    c->duration = time;
    c->isUnscaled = unscaledTime;
    c->tweenType = tweenType;
    return c->StartTween();
}

TweenCasePtr Tween::DoWaitForCondition(std::function<void(TweenCaseCondition&)> callback,
                                       bool unscaledTime, TweenType tweenType) {
    auto c = MakeTweenCase<TweenCaseCondition>(std::move(callback));
    c->duration = TweenCase::kForever;
    c->isUnscaled = unscaledTime;
    c->tweenType = tweenType;
    return c->StartTween();
}

namespace {
template <class Fn>
void forEachListed(TweenType type, Fn&& fn) {
    TweenList* list = listOf(type);
    if (!list) return;
    // Walks the whole capacity rather than count, because a live case can sit above count while
    // there are holes.
    for (std::size_t i = 0; i < list->tweens.size(); ++i)
        if (TweenCase* c = list->tweens[i].get()) fn(*c);
}
constexpr TweenType kAllLists[] = {TweenType::Frame, TweenType::PhysicsStep, TweenType::LateFrame};
}  // namespace

// Marks only the cases listed now; one added later is not touched.
void Tween::Pause(TweenType type) {
    forEachListed(type, [](TweenCase& c) { c.isPaused = true; });
}

void Tween::Resume(TweenType type) {
    forEachListed(type, [](TweenCase& c) { c.isPaused = false; });
}

void Tween::PauseAll() {
    for (TweenType type : kAllLists)
        Pause(type);
}

void Tween::ResumeAll() {
    for (TweenType type : kAllLists)
        Resume(type);
}

void Tween::Remove(TweenType type) {
    forEachListed(type, [](TweenCase& c) { c.Kill(); });
}

void Tween::RemoveAll() {
    for (TweenType type : kAllLists)
        Remove(type);
}

// One collection is open at a time: a second call replaces the first, which keeps its cases
// through the pointer its caller holds. Cases started until EndTweenCaseCollection join it.
TweenCaseCollectionPtr Tween::BeginTweenCaseCollection() {
    scheduler().openCollection = std::make_shared<TweenCaseCollection>();
    return scheduler().openCollection;
}

void Tween::EndTweenCaseCollection() {
    scheduler().openCollection.reset();
}

gridlock::RoutineId Tween::StartRoutine(gridlock::Routine routine) {
    SchedulerState& s = scheduler();
    Tween* host = s.instance.get();
    // A disabled scheduler is passed over as well, and the engine's persistent host takes the
    // routine.
    if (host && host->isActiveAndEnabled()) return host->startRoutine(std::move(routine));
    gridlock::Engine& engine = gridlock::Engine::current();
    // Forgets finished routines first, so the list does not grow with each start.
    std::erase_if(s.hostedOnEngine,
                  [&](gridlock::RoutineId id) { return !engine.routines().isRunning(id); });
    gridlock::RoutineId id = engine.persistentHost().startRoutine(std::move(routine));
    if (id) s.hostedOnEngine.push_back(id);
    return id;
}

void Tween::StopRoutine(gridlock::RoutineId id) {
    if (gridlock::Engine::exists()) gridlock::Engine::current().routines().stop(id);
}

// Stops the routines and drops every listed case without completing it. The registered instance
// and an open collection stay. Called from a tween callback, it ends the walk, as count becomes 0,
// and the cases are released after the tick.
void Tween::DestroyObject() {
    SchedulerState& s = scheduler();
    if (gridlock::Engine::exists()) {
        if (Tween* host = s.instance.get()) host->stopAllRoutines();
        for (gridlock::RoutineId id : s.hostedOnEngine)
            gridlock::Engine::current().routines().stop(id);
    }
    s.hostedOnEngine.clear();
    for (TweenList& list : s.lists)
        emptyList(list);
    releaseRetired();
}

// Includes killed cases that still wait in the queue.
int Tween::ActiveTweensCount(TweenType type) {
    TweenList* list = listOf(type);
    return list ? list->count : 0;
}

int Tween::Capacity(TweenType type) {
    TweenList* list = listOf(type);
    return list ? static_cast<int>(list->tweens.size()) : 0;
}

TweenCase* Tween::TweenAt(TweenType type, int index) {
    TweenList* list = listOf(type);
    // The index is a slot up to the capacity, so an empty slot gives null.
    if (!list || index < 0 || index >= static_cast<int>(list->tweens.size())) return nullptr;
    return list->tweens[static_cast<std::size_t>(index)].get();
}

long long Tween::TickCount(TweenType type) {
    TweenList* list = listOf(type);
    return list ? list->tickCount : 0;
}

void Tween::onCreated() {
    SchedulerState& s = scheduler();
    // The first component registers; another one stays idle, because the tick methods compare
    // themselves with the instance.
    if (!s.instance) s.instance = this;
    gridlock::Engine::current().keepAcrossLoads(object());
}

void Tween::onFrame() {
    if (scheduler().instance.get() != this) return;
    tick(TweenType::Frame, gridlock::Time::deltaTime(), gridlock::Time::unscaledDeltaTime());
}

void Tween::onPhysicsStep() {
    if (scheduler().instance.get() != this) return;
    tick(TweenType::PhysicsStep, gridlock::Time::fixedDeltaTime(),
         gridlock::Time::fixedUnscaledDeltaTime());
}

void Tween::onLateFrame() {
    if (scheduler().instance.get() != this) return;
    tick(TweenType::LateFrame, gridlock::Time::deltaTime(), gridlock::Time::unscaledDeltaTime());
}

void Tween::onDestroyed() {
    SchedulerState& s = scheduler();
    if (s.instance.get() != this) return;
    // The lists are class-wide: the next scheduler (a new run, a new test) starts empty.
    DestroyObject();
    // Cleared after DestroyObject, which needs the instance to stop its routines.
    s.instance.reset();
    s.openCollection.reset();
}

}  // namespace Kestrel
