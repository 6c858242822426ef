#pragma once
// A car of the level: it places itself from its level entry, launches on a swipe and
// accelerates every physics step, snaps back and bumps when it hits something (tilting a
// struck parked car or obstacle), and once it enters a road trigger drives its scripted
// path off the board to the finish point, where it reports itself to the level.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/level/level.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/property_block.h"

namespace Kestrel {

class MovableController : public gridlock::Component {
  public:
    struct FinishSnap {
        enum class FinishStage { WAITING = 0, MOVING_IN_PARKING = 1, ROTATING = 2, FINISHING = 3 };
        FinishStage stage = FinishStage::WAITING;
        glm::vec3 position{0.f};
        glm::vec3 euler{0.f};
        glm::vec3 finishPosition{0.f};

        void Save(FinishStage newStage, glm::vec3 newPosition, glm::vec3 newEuler) {
            stage = newStage;
            position = newPosition;
            euler = newEuler;
        }
    };
    using FinishStage = FinishSnap::FinishStage;

    // A snapshot from which a car can be built again.
    struct State {
        glm::vec3 position{0.f};
        glm::vec3 euler{0.f};
        float speed = 0.f;
        glm::vec3 offset{0.f};
        glm::vec3 movementDirection{0.f};
        bool isMoving = false;
        bool isFinishing = false;
        bool isMovingBackwards = false;
        FinishSnap finishSnap;
    };

    static constexpr float COLLISION_MOVEMENT_DURATION = 0.075f;

    // Authored on the template.
    float acceleration = 0.f;
    float maxSpeed = 0.f;
    gridlock::Ref<gridlock::MeshRenderer> movableRenderer;
    gridlock::Ref<gridlock::SceneObject> collidablePart;
    gridlock::Ref<gridlock::ParticleEmitter> exhaustParticle;
    gridlock::Ref<gridlock::ParticleEmitter> hitParticle;

    // Drive state.
    float speed = 0.f;
    glm::vec3 offset{0.f};
    glm::vec3 movementDirection{0.f};
    gridlock::Ref<gridlock::Body> rb;
    bool isMoving = false;
    bool isMovingBackwards = false;
    bool isCollisionMovement = false;
    FinishSnap finishSnap;
    gridlock::PropertyBlock propertyBlock;

    static int ALBEDO_ID();
    static int TINT_ID();
    static int SWAPPABLE_COLOR_ID();
    static int GRAYSCALE_INTENSITY_ID();

    // The entry is an owning handle into the level it belongs to (see
    // LevelController::CurrentLevelHandle): the car keeps its level alive while it is on the
    // board, also across a change of level while it shrinks away.
    void Init(std::shared_ptr<const MovableObjectData> data);
    void Init(const State& state, std::shared_ptr<const MovableObjectData> data);
    State CreateState() const;
    // delta is the press position minus the current pointer position, in screen pixels.
    void TryMove(glm::vec2 delta);
    void SetInteractable(bool value);
    void Disable();
    void Collide(glm::vec3 direction);

    bool IsTilting() const { return isTilting; }
    bool IsWaitingForOtherCarToPass() const { return isWaitingForOtherCarToPass; }
    bool IsInteractable() const { return isInteractable; }
    gridlock::SceneObject* Road() const { return road.get(); }
    bool IsFinishing() const { return isFinishing; }
    const MovableObjectData* Data() const { return data.get(); }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::vec3 Euler() const;
    void SetEuler(glm::vec3 euler);
    glm::quat Rotation() const;
    glm::vec3 ForwardPosition() const;
    glm::vec3 BackPosition() const;

  protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onContact(const gridlock::Contact& contact) override;
    void onTrigger(const gridlock::Contact& contact) override;

  private:
    void EnterRoad(gridlock::SceneObject* trigger);
    void EnterRoadAhead();
    gridlock::Routine CollisionMovement();
    gridlock::Routine MoveToFinish(glm::vec3 finishPosition);
    gridlock::Routine MoveToFinish(FinishSnap snap);
    gridlock::Routine WaitForOtherCars();
    gridlock::Routine MoveToTarget(glm::vec3 target, bool final);
    gridlock::Routine MoveInCircle();
    gridlock::Routine BeckwardsCircle();
    gridlock::Routine ChangeTint();
    gridlock::Routine Shine();
    void ApplyGrayscale(float value);
    float Length() const;

    bool isTilting = false;
    bool isWaitingForOtherCarToPass = false;
    bool isInteractable = true;
    bool isFinishing = false;
    gridlock::Ref<gridlock::SceneObject> road;
    std::vector<gridlock::Collider*> roadsAhead;  // kept for its buffer: no allocation a swipe
    std::shared_ptr<const MovableObjectData> data;
};

}  // namespace Kestrel
