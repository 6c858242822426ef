#pragma once
// The win panel: a canvas lying over the board on the win screen with the headline, the
// coin picture the reward coins fly to, the counted reward, the triple-reward button with
// its video icon and label, and the no-thanks text. It is sized in proportion to the board.

#include "game/level/level.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace Kestrel {

class EnvironmentWinPanel : public gridlock::Component {
  public:
    gridlock::Ref<gridlock::Canvas> winCanvas;
    gridlock::Ref<gridlock::TransparencyGroup> winCanvasGroup;
    gridlock::Ref<gridlock::RectNode> winCanvasRect;
    gridlock::Ref<gridlock::Text> perfectText;
    gridlock::Ref<gridlock::Image> coinImage;
    gridlock::Ref<gridlock::Text> coinsText;
    gridlock::Ref<gridlock::Button> getX3Button;
    gridlock::Ref<gridlock::Text> getX3ButtonText;
    gridlock::Ref<gridlock::Image> videoImage;
    gridlock::Ref<gridlock::Text> noThanksText;
    gridlock::Ref<gridlock::BoxCollider> buttonCollider;
    bool isBouncingCoin = false;

    void Show(const Level& level);
    gridlock::Routine ShowButtons();
    void HideWinCanvas();
    void SetCoinsAmount(int amount);
    void BounceCoin();
    glm::vec3 CoinGatherPoint() const;
    gridlock::Button* GetX3Button() const { return getX3Button.get(); }
    void Init(const EnvironmentWinPanel& refference);

    // Whether the triple-reward button and the no-thanks text are up (for tests and tools).
    bool ButtonsShown() const;
};

}  // namespace Kestrel
