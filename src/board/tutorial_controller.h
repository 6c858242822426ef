#pragma once
// The scripted first-level guidance: which car the player must swipe, and which way.
//
// The tutorial itself (its database, the pointer on its overlay) is a later piece. Until
// then no level has a tutorial, which is exactly the behaviour of a level without one:
// every car is interactable and every swipe is accepted.

#include <glm/glm.hpp>

namespace Kestrel {

class Level;

class TutorialController {
  public:
    static bool Active() { return active; }
    static void Init(const Level& level);
    static bool Approve(glm::vec2 inputDelta);
    static void NextStep();

  private:
    static bool active;
};

}  // namespace Kestrel
