// The game camera on the whole game: the width each framing fits, and the board seen whole in
// both framings on phone and tablet screens (in the game framing with room to spare; the menu
// framing fits the board's width only, so a long board on a tablet comes near the top).

#include <cmath>
#include <ostream>
#include <string>

#include "game/camera_controller.h"
#include "game_rig.h"

namespace Kestrel::boardtest {
namespace {

Level Board(int width, int height) {
    Level level;
    level.size = {width, height};
    return level;
}

// How far the board's corners reach from the screen's centre towards its edges: 1 is the
// edge, in the larger of the two directions.
float CornerReach(const Level& level) {
    const gridlock::Camera& camera = *CameraController::MainCamera();
    float reach = 0.f;
    for (const float x : {0.f, static_cast<float>(level.size.x)})
        for (const float z : {0.f, static_cast<float>(level.size.y)}) {
            const glm::vec3 p = camera.worldToScreenPoint({x, 0.f, z});
            reach = std::max({reach, std::abs(2.f * p.x / gridlock::Screen::width() - 1.f),
                              std::abs(2.f * p.y / gridlock::Screen::height() - 1.f)});
        }
    return reach;
}

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class CameraFraming : public ::testing::TestWithParam<Screen> {
  protected:
    CameraFraming() : rig({}, {GetParam().width, GetParam().height}) { rig.play("wait 2\n"); }
    GameRig rig;
};

TEST_P(CameraFraming, EndsItsOpeningAtFiftyDegreesAndSeesEveryBoardWhole) {
    EXPECT_FLOAT_EQ(CameraController::MainCamera()->fieldOfView(), 50.f);
    for (const Level& level : {Board(4, 5), Board(6, 8), Board(5, 12), Board(10, 14)}) {
        SCOPED_TRACE(std::to_string(level.size.x) + " x " + std::to_string(level.size.y));
        CameraController::Init(level);
        EXPECT_LT(CornerReach(level), 1.f) << "menu framing";
        CameraController::ChangeAngleToGamePosition(level);
        rig.seconds(0.6);
        EXPECT_NEAR(CameraController::instance->Euler().y, 345.f, 1e-3f);
        EXPECT_LT(CornerReach(level), 0.9f) << "game framing";
        CameraController::ChangeAngleToMenuPosition(level);
        rig.seconds(0.6);
        EXPECT_LT(CornerReach(level), 1.f) << "menu framing after the glide";
    }
}

TEST_P(CameraFraming, FitsTheBoardsWidthInTheMenuAndItsDiagonalInTheGame) {
    // The fitted width through the board's centre is what the camera sees across at the
    // centre's depth: 2 k tan(hfov / 2), with k the distance along the camera's forward axis.
    auto seenWidth = [] {
        const CameraController& camera = *CameraController::instance;
        const float k = glm::dot(glm::vec3(3.f, 0.f, 4.f) - camera.Position(), camera.Forward());
        return 2.f * k * std::tan(CameraController::hfov / 2.f);
    };
    const Level level = Board(6, 8);
    CameraController::Init(level);
    EXPECT_NEAR(seenWidth(), 11.f, 1e-3f);
    CameraController::ChangeAngleToGamePosition(level);
    rig.seconds(0.6);
    EXPECT_NEAR(seenWidth(), 11.f, 1e-3f) << "the diagonal, 10, plus 1";
}

std::string Name(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFraming,
                         ::testing::Values(Screen{720, 1280}, Screen{1080, 2340}, Screen{800, 1280},
                                           Screen{768, 1024}),
                         Name);

}  // namespace
}  // namespace Kestrel::boardtest
