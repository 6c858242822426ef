#pragma once
// A scene component whose one operation quits the game (the offline popup's "Quit").

#include "platform/core/component.h"

class applicationnnexit : public gridlock::Component {
  public:
    void exit();
};
