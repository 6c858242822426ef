#pragma once
// A button of the settings column: whether it takes part in the column at all and what its
// press does. The panel lays out the buttons that take part; the scene binds each button's
// press to OnClick.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/rect_node.h"

namespace Kestrel {

class SettingsPanel;

class SettingsButtonBase : public gridlock::Component {
  public:
    // Stores the place and the panel, and finds the button's own rectangle.
    void Init(int buttonIndex, SettingsPanel* panel);

    virtual bool IsActive() = 0;
    virtual void OnClick() = 0;

    gridlock::RectNode* RectTransform() const { return rectTransform.get(); }

    int index = 0;
    gridlock::Ref<SettingsPanel> settingsPanel;
    gridlock::Ref<gridlock::RectNode> rectTransform;
};

// The click the settings button and every settings button play: the button sound of the
// audio settings, at the master volume.
void PlaySettingsClickSound();

// One authored entry of the column.
struct SettingsButtonInfo {
    gridlock::Ref<SettingsButtonBase> settingsButton;

    SettingsButtonBase* SettingsButton() const { return settingsButton.get(); }
    void SetSettingsButton(SettingsButtonBase* button) { settingsButton = button; }
};

}  // namespace Kestrel
