#pragma once
// The tween scheduler. Three lists of cases (Frame, PhysicsStep, LateFrame), each a
// preallocated array with a live count: cases are added at the end, removals wait for the
// end of a tick and the holes are closed lazily by compaction, so ticking allocates nothing.
// The lists are class-wide; the scheduler component that became `instance` ticks them from
// its frame, physics-step and late-frame hooks and keeps its object across scene loads.

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "tween/tween_case.h"
#include "tween/tween_case_collection.h"
#include "tween/tween_case_kinds.h"
#include "tween/tween_types.h"

namespace Kestrel {

class Tween final : public gridlock::Component {
  public:
    static constexpr int kListCount = 3;
    static constexpr int kGrowthStep = 50;

    // The scheduler component in use, or null.
    static Tween* instance();

    // Creates the three arrays with these lengths (any listed cases are dropped).
    static void Init(int frameCapacity, int physicsStepCapacity, int lateFrameCapacity);
    // Lists a case (used by TweenCase::StartTween); an unknown type lists nothing.
    static void AddTween(const TweenCasePtr& tweenCase, TweenType type);

    // Runs the callback once after `delay` seconds; with a delay of 0 or less it runs at once
    // and nothing is returned.
    static TweenCasePtr DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false,
                                    TweenType tweenType = TweenType::Frame);
    // Runs the callback on the tick `framesOffset` ticks from now of the chosen list.
    static TweenCasePtr NextFrame(TweenCallback callback, int framesOffset = 1,
                                  bool unscaledTime = false,
                                  TweenType updateMethod = TweenType::Frame);
    static TweenCasePtr DoFloat(float startValue, float resultValue, float time,
                                std::function<void(float)> callback, float delay = 0.f,
                                bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
    static TweenCasePtr DoColor(gridlock::Color startValue, gridlock::Color resultValue, float time,
                                std::function<void(gridlock::Color)> callback,
                                bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
    static TweenCasePtr DoWaitForCondition(std::function<void(TweenCaseCondition&)> callback,
                                           bool unscaledTime = false,
                                           TweenType tweenType = TweenType::Frame);

    static void Pause(TweenType type);
    static void Resume(TweenType type);
    static void PauseAll();
    static void ResumeAll();
    static void Remove(TweenType type);
    static void RemoveAll();

    // Until EndTweenCaseCollection, every case added to any list joins the collection.
    static TweenCaseCollectionPtr BeginTweenCaseCollection();
    static void EndTweenCaseCollection();

    // Routines hosted by the scheduler's object, which outlives scene changes (the engine's
    // persistent host stands in while there is no scheduler).
    static gridlock::RoutineId StartRoutine(gridlock::Routine routine);
    static void StopRoutine(gridlock::RoutineId id);

    // Stops the hosted routines and empties every list without completing or killing.
    static void DestroyObject();

    // Read-only views of a list, for tools, tests and benchmarks.
    static int ActiveTweensCount(TweenType type);
    static int Capacity(TweenType type);
    static TweenCase* TweenAt(TweenType type, int index);
    static long long TickCount(TweenType type);

  protected:
    void onCreated() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onLateFrame() override;
    void onDestroyed() override;

  private:
    friend class TweenCase;
    static void KillCase(TweenCase& tweenCase);
};

}  // namespace Kestrel
