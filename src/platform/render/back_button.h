#pragma once
// The back action (Escape on the desktop, the back key on a phone). Pages that want it
// push a handler; the newest handler that takes it wins. When none does, the shell quits.

#include <functional>

namespace gridlock {

class BackButton {
  public:
    // The handler returns true when it took the back action.
    static int push(std::function<bool()> handler);
    static void remove(int id);
    // Offers the action to the handlers, newest first; false when none took it.
    static bool press();
};

}  // namespace gridlock
