#pragma once
// The loading screen: a background and a "Loading.." text on their own canvas, kept across
// the scene change. It shows GameLoading's messages and, when loading is over, fades the
// text and the background out over FADE_DURATION seconds of unscaled time (letting taps
// through to the game meanwhile) and then destroys its object. A progress image, when given, is
// filled to show how far the whole wait has come (the messages' state is not shown).
//
// Set the authored fields before the component is created (inside a build scope).

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Kestrel {

class LoadingGraphics final : public gridlock::Component {
  public:
    static constexpr float FADE_DURATION = 0.6f;
    static constexpr const char* kLoadingText = "Loading..";

    // Authored.
    gridlock::Ref<gridlock::Text> loadingText;
    gridlock::Ref<gridlock::Image> backgroundImage;
    // Optional: its fill amount follows WaitProgress().
    gridlock::Ref<gridlock::Image> progressImage;

    // The whole wait as one fraction from 0 to 1: the wait before the game scene's load,
    // then the load itself, each weighed by the time it is expected to take (the wait's
    // length and the minimum loading time), so that a smooth wait fills the bar evenly.
    static float WaitProgress();

  protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

  private:
    void OnLoading(float state, const std::string& message);
    void OnLoadingFinished();

    int loadingListener_ = 0;
    int finishedListener_ = 0;
};

}  // namespace Kestrel
