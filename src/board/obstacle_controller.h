#pragma once
// An obstacle of the level: it places itself from its level entry, reacts to a driving car
// hitting it (an animation trigger by the side struck, a particle turned towards the
// impact, the same tilt a struck car shows) and, when authored as moving, loops a program
// of moves of its movable part while switching its blocking collider, never closing it
// onto a car.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/level.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/particle_emitter.h"
#include "tween/ease.h"

namespace Kestrel {

class MovementData {
  public:
    Ease::Type easeFunction = Ease::Type::Linear;
    float duration = 0.f;
    glm::vec3 position{0.f};      // local position of the movable part at the end of the step
    bool isInteractable = false;  // the blocking collider is on during this step

    Ease::Type EaseFunction() const { return easeFunction; }
    float Duration() const { return duration; }
    glm::vec3 Position() const { return position; }
    bool IsSnteractable() const { return isInteractable; }
};

// Fires one of four animation triggers by the side of the obstacle that was struck.
class ObstacleCollisionAnimation : public gridlock::Component {
  public:
    gridlock::Ref<gridlock::Animator> animator;

    static int COLLIDED_TRIGGER();
    static int COLLIDED_90_TRIGGER();
    static int COLLIDED_180_TRIGGER();
    static int COLLIDED_270_TRIGGER();

    // side: the struck side in the obstacle's own frame.
    void Collide(glm::vec3 side);
};

// Turns its emitter towards the impact and plays it.
class ObstacleCollisionParticle : public gridlock::Component {
  public:
    gridlock::Ref<gridlock::ParticleEmitter> particle;
    bool changeRotation = true;
    glm::vec3 initialRotation{0.f};

    void Collide(glm::vec3 rotation);

  protected:
    void onCreated() override;
};

class ObstacleController : public gridlock::Component {
  public:
    // Authored.
    gridlock::Ref<gridlock::SceneObject> collidablePart;
    gridlock::Ref<ObstacleCollisionAnimation> collisionAnimation;
    gridlock::Ref<ObstacleCollisionParticle> collisionParticle;
    bool isMoving = false;
    gridlock::Ref<gridlock::SceneObject> movablePart;
    gridlock::Ref<gridlock::BoxCollider> blockingCollider;
    std::vector<MovementData> movementData;

    glm::vec3 offset{0.f};

    // The entry is an owning handle into the level it belongs to, as the car's is.
    void Init(std::shared_ptr<const ObstacleData> data);
    void Disable();
    void Collide(glm::vec3 direction);

    bool IsTilting() const { return isTilting; }
    const ObstacleData* Data() const { return data.get(); }
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 euler);
    glm::quat Rotation() const;

    // Scaled to 0 and back by the level builder's bounce; the shrink's end calls this.
    void SetTilting(bool value) { isTilting = value; }

  private:
    gridlock::Routine MovementProgram();
    bool CarInsideBlockingCollider() const;

    bool isTilting = false;
    std::shared_ptr<const ObstacleData> data;
};

}  // namespace Kestrel
