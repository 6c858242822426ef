/*
 * Places an obstacle on the board, answers hits and runs its scripted moves. Init sets it up from
 * the level entry and starts MovementProgram if it is authored as moving. A hit enters through
 * Collide, which turns the direction into an impact yaw for the animation and the particle, then
 * starts the tilt. isTilting spans that tilt, and Disable cuts both routines short.
 */
#include "board/obstacle_controller.h"

#include "board/tilt_routine.h"
#include "game/board_link.h"
#include "game/level/placement.h"
#include "game/physics_layers.h"
#include "platform/core/scene_object.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

using gridlock::Routine;

namespace {
// A squared length, so vectors about 0.00001 apart still match; the sides come out of a quaternion
// rotation and are rarely exact.
constexpr float kVectorEqualityEpsilon = 9.9999994e-11f;
bool sameVector(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d) < kVectorEqualityEpsilon;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Reactions

int ObstacleCollisionAnimation::COLLIDED_TRIGGER() {
    static const int id = gridlock::Animator::stringToHash("Collided Trigger");
    return id;
}
int ObstacleCollisionAnimation::COLLIDED_90_TRIGGER() {
    static const int id = gridlock::Animator::stringToHash("Collided 90 Degrees Trigger");
    return id;
}
int ObstacleCollisionAnimation::COLLIDED_180_TRIGGER() {
    static const int id = gridlock::Animator::stringToHash("Collided 180 Degrees Trigger");
    return id;
}
int ObstacleCollisionAnimation::COLLIDED_270_TRIGGER() {
    static const int id = gridlock::Animator::stringToHash("Collided 270 Degrees Trigger");
    return id;
}

void ObstacleCollisionAnimation::Collide(glm::vec3 side) {
    if (!animator) return;
    if (sameVector(side, {0, 0, -1}))
        animator->setTrigger(COLLIDED_180_TRIGGER());
    else if (sameVector(side, {0, 0, 1}))
        animator->setTrigger(COLLIDED_TRIGGER());
    else if (sameVector(side, {-1, 0, 0}))
        animator->setTrigger(COLLIDED_90_TRIGGER());
    else if (sameVector(side, {1, 0, 0}))
        animator->setTrigger(COLLIDED_270_TRIGGER());
}

// Read once before any hit, because Collide overwrites the emitter's rotation and a later reading
// would add up earlier impacts.
void ObstacleCollisionParticle::onCreated() {
    if (particle) initialRotation = particle->transform().localEulerAngles();
}

void ObstacleCollisionParticle::Collide(glm::vec3 rotation) {
    if (!particle) return;
    if (changeRotation) particle->transform().setEulerAngles(rotation + initialRotation);
    particle->play(true);
}

// ---------------------------------------------------------------------------------------
// The obstacle

glm::vec3 ObstacleController::Position() const {
    return transform().position();
}
void ObstacleController::SetPosition(glm::vec3 position) {
    transform().setPosition(position);
}
glm::vec3 ObstacleController::EulerAngles() const {
    return transform().eulerAngles();
}
void ObstacleController::SetEulerAngles(glm::vec3 euler) {
    transform().setEulerAngles(euler);
}
glm::quat ObstacleController::Rotation() const {
    return transform().rotation();
}

void ObstacleController::Init(std::shared_ptr<const ObstacleData> entryHandle) {
    if (!entryHandle) return;
    data = std::move(entryHandle);
    const ObstacleData& entry = *data;
    const Level* level = BoardLink::CurrentLevel();
    int rows = level ? level->Size().y : 0;
    Placement p = PlaceOnBoard(entry.Obstacle()->Size(), entry.Position(), entry.Angle(), rows);
    SetEulerAngles({0.f, static_cast<float>(entry.Angle()), 0.f});
    offset = p.offset;
    SetPosition(p.position);
    // The program must not start on an empty list: its outer loop would then spin without ever
    // suspending.
    if (isMoving && !movementData.empty() && isActiveAndEnabled()) startRoutine(MovementProgram());
    isTilting = false;
}

void ObstacleController::Disable() {
    // Cleared by hand because a stopped TiltRoutine never reaches the line that clears it.
    isTilting = false;
    stopAllRoutines();
}

void ObstacleController::Collide(glm::vec3 direction) {
    isTilting = true;
    const float yaw = EulerAngles().y;
    const float a = (yaw == 90.f || yaw == 270.f) ? 1.f : -1.f;
    const float b = (yaw == 180.f || yaw == 0.f) ? 1.f : -1.f;
    float impactYaw;
    if (direction.x == 1.f)
        impactYaw = 90.f;
    else if (direction.x == -1.f)
        impactYaw = 270.f;
    else if (direction.z == 1.f)
        impactYaw = 0.f;
    else
        impactYaw = 180.f;
    const glm::vec3 impactEuler{0.f, impactYaw, 0.f};
    if (collisionAnimation) {
        // Taking the obstacle's yaw off the impact yaw gives the side in its own frame: at yaw 90
        // and direction +x the difference is 0, the side is (0, 0, -1) and the 180 trigger fires.
        glm::vec3 side =
            gridlock::Transform::fromEuler(impactEuler - EulerAngles()) * glm::vec3(0, 0, -1);
        collisionAnimation->Collide(side);
    }
    if (collisionParticle) collisionParticle->Collide(impactEuler);
    // No tilt will run in this case, so the flag set above is dropped at once or the obstacle
    // would stay tilting.
    if (!collidablePart || !isActiveAndEnabled()) {
        isTilting = false;
        return;
    }
    // At yaw 0 with direction (1, 0, 0), a is -1 and b is 1, so x is 0 and z is 1; the half turn
    // of yawOffset makes the target (0, 0, -1) times the step's offset.
    TiltParameters tilt{direction.z * a, direction.x * b, 180.f, {0.f, 0.f, 0.f}};
    startRoutine(TiltRoutine(collidablePart->transform(), tilt,
                             BoardLink::GameConfigurations().CollisionData(), transform(),
                             isTilting));
}

// Queries the box by its dimensions, so it works while the collider is disabled. With no physics
// world or collider it returns false and nothing holds the step back.
bool ObstacleController::CarInsideBlockingCollider() const {
    gridlock::PhysicsWorld* world = gridlock::PhysicsWorld::current();
    if (!world || !blockingCollider) return false;
    glm::vec3 centre = Position() + blockingCollider->center();
    glm::vec3 halfExtents = blockingCollider->size() * 0.5f;
    return !world
                ->overlapBox(centre, halfExtents, Rotation(),
                             gridlock::layerBit(PhysicsLayers::CARS))
                .empty();
}

Routine ObstacleController::MovementProgram() {
    while (isActiveAndEnabled()) {
        for (const MovementData& step : movementData) {
            // Just the change from off to on needs the check. The wait comes before the tween and
            // the switch, so a car in the box delays the whole step, polled every 0.1 s.
            const bool closing =
                blockingCollider && !blockingCollider->enabled() && step.IsSnteractable();
            if (closing)
                while (CarInsideBlockingCollider())
                    co_await gridlock::WaitSeconds(0.1);
            if (movablePart)
                TweenExtensions::DOLocalMove(*movablePart, step.Position(), step.Duration())
                    ->SetEasing(step.EaseFunction());
            if (blockingCollider) blockingCollider->setEnabled(step.IsSnteractable());
            co_await gridlock::WaitSeconds(step.Duration());
            co_await gridlock::nextFrame();
        }
    }
}

}  // namespace Kestrel
