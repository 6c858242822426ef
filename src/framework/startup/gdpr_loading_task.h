#pragma once
// The consent step of loading: activating it only marks it active; the consent flow completes
// it once the player has answered.

#include "framework/startup/loading_task.h"

namespace Kestrel {

class GDPRLoadingTask final : public LoadingTask {
  public:
    void Activate() override { isActive = true; }
};

}  // namespace Kestrel
