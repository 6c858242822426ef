#pragma once
// The global message window, one of the framework's extras: nothing in the game shows a
// message yet. ShowMessage puts a text in the window and shows it for a while (real time, so
// a paused game still sees it go); a tap on the text hides it at once.
//
// Authored on the window's canvas: `window` (the part shown and hidden) and `messageText`.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace Kestrel {

class FloatingMessage final : public gridlock::Component {
  public:
    static constexpr float kDefaultDuration = 2.f;

    gridlock::Ref<gridlock::SceneObject> window;
    gridlock::Ref<gridlock::Text> messageText;

    // Becomes the global window, listens for taps on the text and hides the window.
    void Init();
    static FloatingMessage* Instance();
    // Nothing happens (but a warning) before a window has been initialised.
    static void ShowMessage(const std::string& message, float duration = kDefaultDuration);
    void Hide();
    bool IsShown() const;

  protected:
    void onDestroyed() override;

  private:
    gridlock::Routine hideAfter(float seconds);

    gridlock::RoutineId hideRoutine_;
    int tapListener_ = 0;
};

}  // namespace Kestrel
