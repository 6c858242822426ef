#pragma once
// Where spatial players are heard from: follows its object's position and facing. One
// listener at a time; a second one enabled while the first is logs a warning and stays
// ignored until it is enabled again with no other listener in charge.

#include <cstdint>

#include "platform/core/component.h"

namespace gridlock {

class AudioListener : public Component {
  public:
    ~AudioListener() override;
    // The listener in charge, or null.
    static AudioListener* active();

  protected:
    void onEnabled() override;
    void onDisabled() override;
    void onLateFrame() override;

  private:
    void place();

    std::uint64_t placedVersion_ = 0;
    std::uint64_t placedDevice_ = 0;  // serial of the device last placed on
};

}  // namespace gridlock
