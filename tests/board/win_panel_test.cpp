// The win panel laid out for a board: its sizes, places and font sizes follow the board's
// shorter side, and the triple-reward label stays inside its button on every board.

#include <algorithm>

#include "game/environment_controller.h"
#include "game/environment_win_panel.h"
#include "game/level_controller.h"
#include "game_rig.h"

namespace Kestrel::boardtest {
namespace {

Level Board(int width, int height) {
    Level level;
    level.size = {width, height};
    return level;
}

class WinPanel : public ::testing::Test {
  protected:
    WinPanel() { rig.play("wait 2\n"); }
    static EnvironmentWinPanel& Panel() {
        return *LevelController::Environment()->EnvironmentWinPanel();
    }
    GameRig rig;
};

TEST_F(WinPanel, IsLaidOutFromTheBoardsShorterSide) {
    EnvironmentWinPanel& panel = Panel();
    panel.Show(Board(6, 9));  // u = 60
    EXPECT_EQ(panel.winCanvasRect->size(), glm::vec2(600.f, 900.f));
    EXPECT_EQ(panel.perfectText->node().size(), glm::vec2(600.f, 120.f));
    EXPECT_EQ(panel.perfectText->node().anchoredPosition(), glm::vec2(0.f, -60.f));
    EXPECT_EQ(panel.perfectText->fontSize(), 75.f);
    EXPECT_EQ(panel.coinsText->node().size(), glm::vec2(180.f, 84.f));
    EXPECT_EQ(panel.coinsText->node().anchoredPosition(), glm::vec2(84.f, -240.f));
    EXPECT_EQ(panel.coinsText->fontSize(), 52.f);
    const auto* button = panel.getX3Button->getComponent<gridlock::RectNode>();
    EXPECT_EQ(button->size(), glm::vec2(300.f, 120.f));
    EXPECT_EQ(button->anchoredPosition(), glm::vec2(0.f, 120.f));
}

TEST_F(WinPanel, TheTripleRewardLabelFitsInsideItsButtonRightOfTheVideoIcon) {
    EnvironmentWinPanel& panel = Panel();
    for (const glm::ivec2 size : {glm::ivec2(4, 5), glm::ivec2(6, 9), glm::ivec2(10, 14)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        panel.Show(Board(size.x, size.y));
        const float u = 10.f * static_cast<float>(std::min(size.x, size.y));
        const gridlock::Text& label = *panel.getX3ButtonText;
        const glm::vec2 at = label.node()->anchoredPosition();
        const float textHalf = label.preferredSize().x * 0.5f;
        const float iconRight = panel.videoImage->node().anchoredPosition().x +
                                panel.videoImage->node().size().x * 0.5f;
        // The button is 5 u wide, centred on the label's parent; the text is centred on the
        // label's rectangle.
        EXPECT_GT(at.x - textHalf, iconRight);
        EXPECT_LT(at.x + textHalf, 2.5f * u);
        EXPECT_LE(label.preferredSize().x, label.node()->size().x);
        EXPECT_LE(label.fontSize(), std::floor(0.32f * u * 2.5f));
        EXPECT_GE(label.fontSize(), std::floor(0.6f * u)) << "still large enough to read";
    }
}

}  // namespace
}  // namespace Kestrel::boardtest
