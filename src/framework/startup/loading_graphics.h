#pragma once
// The loading screen: a background and a "Loading.." text on their own canvas, kept across
// the scene change. It shows GameLoading's messages and, when loading is over, fades the
// text and the background out over FADE_DURATION seconds of unscaled time and then destroys
// its object.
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

  protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

  private:
    void OnLoading(float state, const std::string& message);
    void OnLoadingFinished();

    int loadingListener_ = 0;
    int finishedListener_ = 0;
};

}  // namespace Kestrel
