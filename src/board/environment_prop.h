#pragma once
// A decorative object of the surroundings that reacts when the player taps it.

namespace Kestrel {

class EnvironmentProp {
  public:
    virtual ~EnvironmentProp() = default;
    virtual void Tap() = 0;
};

}  // namespace Kestrel
