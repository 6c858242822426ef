#pragma once
// The scenery round the board: surroundings, borders, roads with their finish points,
// parking strips with a patterned material, and the trigger that catches reward coins. It
// sizes everything to the level's board at once or over 0.5 s, blends the parking pattern
// between its play look and its start/win look, tells cars where each road ends, and hands
// the start and win panels and the coin reward their objects.

#include <memory>

#include <glm/glm.hpp>

#include "game/environment_start_panel.h"
#include "game/environment_win_panel.h"
#include "game/level/level.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"

namespace Kestrel {

class EnvironmentController : public gridlock::Component {
  public:
    using ObjectRef = gridlock::Ref<gridlock::SceneObject>;

    // Parts of the environment template.
    ObjectRef topEnvironment, rightEnvironment, bottomEnvironment, leftEnvironment;
    ObjectRef leftBorder, topBorder, rightBorder, bottomBorder;
    ObjectRef topRoad, rightRoad, bottomRoad;
    ObjectRef leftOutRoadEndPoint, bottomRoadEndPoint, rightRoadEndPoint, topRoadEndPoint;
    ObjectRef bottomParking, middleParking, topParking;
    ObjectRef topFreeParking, bottomFreeParking;
    std::shared_ptr<gridlock::Material> parkingPatternMaterial;
    float blendDuration = 0.5f;
    gridlock::Ref<gridlock::BoxCollider> coinsGatherTrigger;

    gridlock::Ref<Kestrel::EnvironmentWinPanel> environmentWinPanel;
    gridlock::Ref<Kestrel::EnvironmentStartPanel> environmentStartPanel;

    // Reward state of the win screen.
    int winAmountOfCoins = 0;
    bool additionalCoinsAnimation = false;
    int collectedAmount = 0;

    static gridlock::Ref<EnvironmentController> instance;
    static int TILING_ID();
    static int BLEND_COEF_ID();

    Kestrel::EnvironmentWinPanel* EnvironmentWinPanel() const { return environmentWinPanel.get(); }
    Kestrel::EnvironmentStartPanel* EnvironmentStartPanel() const {
        return environmentStartPanel.get();
    }

    void LinkPanels(Kestrel::EnvironmentWinPanel* winPanel,
                    Kestrel::EnvironmentStartPanel* startPanel);
    void Init(const Level& level, bool clear);
    void Init(const EnvironmentController& refference);
    void NewLevelTransition(const Level& level);
    void FirstTap();
    void ShowStartPanel();
    gridlock::Routine BlendRoutine(float initial, float final);
    void BlendToClear();
    glm::vec3 GetFinishPosition(const gridlock::SceneObject* roadTransform) const;
    void DisableTop();
    void EnableTop();
    void DisableAll();
    void EnableBottomLeftAndRight();

    // The win screen's reward: the panel, the coin shower and counting.
    void ShowWinPanel(const Level& level, int reward);
    void CollectCoin();
    void CollectCoins();
    void GetX3Click();

    float BlendCoef() const;

  protected:
    void onFirstFrame() override;

  private:
    struct Layout;
    struct Placement;
    static Layout LayoutFor(const Level& level, float middleExtra);
    void ApplyLayout(const Layout& layout, const Placement& to);
    void SetTiling(const Level& level);
};

}  // namespace Kestrel
