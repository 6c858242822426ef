#pragma once
// The two level counters, kept in the save under "level".

#include "framework/save/save_object.h"

namespace Kestrel {

class LevelSave final : public ISaveObject {
  public:
    int CurrentLevelID = 0;  // levels completed so far
    int ActualLevelID = 0;   // index of the level asset being played

    // The controller writes the fields directly; nothing to copy.
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("CurrentLevelID", CurrentLevelID);
        v("ActualLevelID", ActualLevelID);
    }
};

}  // namespace Kestrel
