#pragma once
// The small shared vocabulary of the tween engine: which list a case runs on, and the
// parameterless callbacks every completion uses.

#include <functional>
#include <memory>

namespace Kestrel {

// Stored as an int; a value outside these three lists nothing.
enum class TweenType : int {
    Frame = 0,        // ticked once per frame, with the per-frame updates
    PhysicsStep = 1,  // ticked once per physics step
    LateFrame = 2,    // ticked once per frame, after the per-frame updates
};

using TweenCallback = std::function<void()>;
using SimpleCallback = std::function<void()>;

class TweenCase;
class TweenCaseCollection;
// Cases are shared: the scheduler holds every listed case, callers may keep theirs.
using TweenCasePtr = std::shared_ptr<TweenCase>;
using TweenCaseCollectionPtr = std::shared_ptr<TweenCaseCollection>;

}  // namespace Kestrel
