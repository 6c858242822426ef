#pragma once
// Seam: stands in for the ad orchestrator's first frame until the orchestrator is built
// (ads_manager.h is a stand-in too). Of what that frame does, only one call has something to
// call today: the task-server link's first exchange. The orchestrator makes this same call
// from its own first frame and replaces this component in the game scene.

#include "platform/core/component.h"

class AdsManagerFirstFrame : public gridlock::Component {
  protected:
    void onFirstFrame() override;
};
