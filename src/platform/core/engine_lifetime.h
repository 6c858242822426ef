#pragma once
// The static facades of the game (the controllers reached by name, the pools, the save
// controller and the rest) keep their state in static storage, and that state lives with the
// engine: each facade registers once how to wipe it, and every engine runs the wipes when it
// is destroyed, after its scenes and their components are gone. The next engine of the same
// process (a second test, a second round of one) then starts from the state of a fresh process.
//
//   namespace {
//   const gridlock::EngineLifetime::Wipe wipe([] { instance = {}; counter = 0; });
//   }

#include <functional>

namespace gridlock {

class EngineLifetime {
  public:
    // A registration for the life of the process; construct one at namespace scope.
    class Wipe {
      public:
        explicit Wipe(std::function<void()> wipe);
    };

    // Runs every registered wipe, in the order they were registered.
    static void wipeAll();
};

}  // namespace gridlock
