#pragma once
// The start panel: a canvas lying over the board on the start screen with the title
// picture and a pulsing tap-to-play text, sized in proportion to the board.

#include "game/level/level.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"
#include "tween/ease.h"

namespace Kestrel {

class EnvironmentStartPanel : public gridlock::Component {
  public:
    gridlock::Ref<gridlock::Canvas> startCanvas;
    gridlock::Ref<gridlock::TransparencyGroup> startCanvasGroup;
    gridlock::Ref<gridlock::RectNode> startCanvasRect;
    gridlock::Ref<gridlock::Image> titleImage;
    gridlock::Ref<gridlock::Text> tapToPlayText;
    float growthDuration = 1.5f;
    float shrinkageDuration = 1.5f;
    float growthScale = 1.1f;
    float shrinkageScale = 0.9f;
    Ease::Type growthEasing = Ease::Type::SineInOut;
    Ease::Type shrinkageEasing = Ease::Type::SineInOut;

    void Init(const Level& level);
    void Init(const EnvironmentStartPanel& refference);
    void ShowStartPanel();
    gridlock::Routine TapTextScale();
    void FadeOut(float blendDuration);

    // Whether the panel's canvas is active in the scene.
    bool PanelActive() const;
};

// Font size of a text whose line box is `height` canvas units tall.
int FontSizeForHeight(float height, float factor);

}  // namespace Kestrel
