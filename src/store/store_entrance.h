#pragma once
// Where the HUD's shop button opens the store. The store screens are a later piece of the
// game; until they are in, opening the store only says so in the log.

namespace Kestrel {

class StoreEntrance {
  public:
    static void OpenStore();
};

}  // namespace Kestrel
