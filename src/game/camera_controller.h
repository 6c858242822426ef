#pragma once
// Keeps the game camera framing the board: the menu framing (start and win screens) and
// the game framing (play: turned 15 degrees and pulled out to fit the diagonal), with a
// 0.5 s glide between them, and the opening field-of-view animation.

#include <functional>

#include <glm/glm.hpp>

#include "game/level/level.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "tween/ease.h"

namespace Kestrel {

class CameraController : public gridlock::Component {
  public:
    static gridlock::Ref<CameraController> instance;
    static gridlock::Ref<gridlock::Camera> mainCamera;
    static float hfov;  // radians, computed once at start

    static gridlock::Camera* MainCamera() { return mainCamera.get(); }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    glm::quat Rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 Euler() const;
    void SetEuler(glm::vec3 e);
    glm::vec3 Forward() const;

    static void Init(const Level& level);
    static void ChangeAngleToGamePosition(const Level& level);
    static void ChangeAngleToMenuPosition(const Level& level);
    static glm::vec3 GetCameraPosition(glm::vec3 centerPoint, float width, glm::vec3 forward);

    gridlock::Routine DoRotate(glm::vec3 finalRotation, float duration, Ease::Type ease);
    gridlock::Routine FovAnimation(std::function<void()> action);

    int order() const override { return -100; }

  protected:
    void onFirstFrame() override;

  private:
    static void Glide(const Level& level, float yaw, float width);
};

}  // namespace Kestrel
