// [SECTION] index
//   placement    Init, snapshots, properties
//   driving      launch, stepping, hits, the bump
//   road         entering the road and the drive-off stages
//   looks        grey-out, shine, being struck

#include "board/movable_controller.h"

#include <cmath>

#include "board/obstacle_controller.h"
#include "board/tilt_routine.h"
#include "game/board_link.h"
#include "game/game_audio_controller.h"
#include "game/level/placement.h"
#include "game/physics_layers.h"
#include "platform/core/assert.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/shader.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

using gridlock::Routine;
using gridlock::Time;

namespace {
// Compared with a squared length in TryMove, so it allows a difference of about 0.00001 between
// two direction vectors.
constexpr float kVectorEqualityEpsilon = 9.9999994e-11f;
constexpr glm::vec4 kShineColor{0.4f, 0.4f, 0.4f, 0.4f};

// Speed-dependent stages need a moving car: a swipe right at the start of a stage leaves
// the speed at 0 for a step, and the turns would divide by it.
Routine WaitForSpeed(const float& speed) {
    // The parameter is a reference to the car's own speed, which onPhysicsStep raises while this
    // routine waits. A copy would stay at 0 and the wait would not end.
    while (speed <= 0.f)
        co_await gridlock::nextFrame();
}
}  // namespace

int MovableController::ALBEDO_ID() {
    static const int id = gridlock::Shader::propertyToId("_Albedo");
    return id;
}
int MovableController::TINT_ID() {
    static const int id = gridlock::Shader::propertyToId("_Tint");
    return id;
}
int MovableController::SWAPPABLE_COLOR_ID() {
    static const int id = gridlock::Shader::propertyToId("_SwappableColor");
    return id;
}
int MovableController::GRAYSCALE_INTENSITY_ID() {
    static const int id = gridlock::Shader::propertyToId("_GrayscaleIntensity");
    return id;
}

// ---------------------------------------------------------------------------------------
// [SECTION] placement

void MovableController::onCreated() {
    propertyBlock = gridlock::PropertyBlock();
    isInteractable = true;
}

void MovableController::onFirstFrame() {
    rb = getComponent<gridlock::Body>();
    isCollisionMovement = false;
    isTilting = false;
    isWaitingForOtherCarToPass = false;
}

glm::vec3 MovableController::Position() const {
    return transform().position();
}
void MovableController::SetPosition(glm::vec3 position) {
    transform().setPosition(position);
}
glm::vec3 MovableController::Euler() const {
    return transform().eulerAngles();
}
void MovableController::SetEuler(glm::vec3 euler) {
    transform().setEulerAngles(euler);
}
glm::quat MovableController::Rotation() const {
    return transform().rotation();
}

// A car without data has length 0, so its forward and back positions both fall on its centre.
float MovableController::Length() const {
    return data ? static_cast<float>(data->MovableObject()->Size().y) : 0.f;
}

glm::vec3 MovableController::ForwardPosition() const {
    return Position() + transform().forward() * (Length() / 2.f);
}
glm::vec3 MovableController::BackPosition() const {
    return Position() - transform().forward() * (Length() / 2.f);
}

void MovableController::Init(std::shared_ptr<const MovableObjectData> entryHandle) {
    if (!entryHandle) return;
    data = std::move(entryHandle);
    const MovableObjectData& entry = *data;
    const Level* level = BoardLink::CurrentLevel();
    int rows = level ? level->Size().y : 0;
    // Without a current level the row count passed on is 0.
    Placement p =
        PlaceOnBoard(entry.MovableObject()->Size(), entry.Position(), entry.Angle(), rows);
    SetEuler({0.f, static_cast<float>(entry.Angle()), 0.f});
    offset = p.offset;
    SetPosition(p.position);
    isMoving = false;
    speed = 0.f;
    isInteractable = true;
    movementDirection = glm::vec3(0.f);
    ApplyGrayscale(0.f);
    isCollisionMovement = false;
}

// Restores a car from a snapshot made by CreateState. A car that was parked or driving takes the
// saved pose and its flags; one that was leaving the board resumes its drive-off instead.
void MovableController::Init(const State& state,
                             std::shared_ptr<const MovableObjectData> entryHandle) {
    if (!entryHandle) return;
    data = std::move(entryHandle);
    speed = state.speed;
    offset = state.offset;
    movementDirection = state.movementDirection;
    isMoving = state.isMoving;
    isFinishing = state.isFinishing;
    isMovingBackwards = state.isMovingBackwards;
    finishSnap = state.finishSnap;
    if (!state.isFinishing) {
        SetPosition(state.position);
        SetEuler(state.euler);
    } else {
        // A leaving car goes back to the pose saved at the start of its stage, not to the pose of
        // the snapshot moment. Each stage works out its path from the pose it starts with, so a
        // turn resumed from halfway round would end at the wrong angle and place.
        SetPosition(finishSnap.position);
        SetEuler(finishSnap.euler);
        startRoutine(MoveToFinish(finishSnap));
    }
    // The snapshot does not carry the road trigger, so a restored car has none, even while it is
    // finishing.
    road.reset();
    isInteractable = true;
    ApplyGrayscale(0.f);
    isCollisionMovement = false;
}

MovableController::State MovableController::CreateState() const {
    State s;
    s.position = Position();
    s.euler = Euler();
    s.speed = speed;
    s.offset = offset;
    s.movementDirection = movementDirection;
    s.isMoving = isMoving;
    s.isFinishing = isFinishing;
    s.isMovingBackwards = isMovingBackwards;
    s.finishSnap = finishSnap;
    return s;
}

void MovableController::Disable() {
    object().setActive(false);
    // The flags are cleared by hand because the routines that would clear them at their end are
    // stopped below.
    isMoving = false;
    isFinishing = false;
    isCollisionMovement = false;
    isTilting = false;
    stopAllRoutines();
}

// ---------------------------------------------------------------------------------------
// [SECTION] driving

void MovableController::TryMove(glm::vec2 delta) {
    GRIDLOCK_ASSERT(data, "TryMove on a car that was never placed with Init");
    if (isCollisionMovement || !data) return;
    // The car's angle picks the axis it can drive on, and the swipe counts along that axis alone.
    // At angle 90 the axis is x: a swipe of (5, 1) is decided by the 5, and being positive it
    // gives the direction (-1, 0, 0). A swipe of exactly 0 on that axis drives along the positive
    // axis.
    const bool alongZ = data->Angle() % 180 == 0;
    const glm::vec3 axis = alongZ ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const float deciding = alongZ ? delta.y : delta.x;
    movementDirection = deciding > 0.f ? -axis : axis;
    glm::vec3 d = movementDirection - transform().forward();
    // The squared difference is about 0 when the car drives the way it faces and about 4 when it
    // drives the opposite way, so anything over the tiny threshold means reversing.
    isMovingBackwards = glm::dot(d, d) >= kVectorEqualityEpsilon;
    speed = 0.f;
    isMoving = true;
    startRoutine(Shine());
    GameAudioController::VibrateShort();
    // This comes after the direction and isMoving are set: the test box is placed by the
    // direction, and EnterRoad ignores a car that is not moving.
    EnterRoadAhead();
}

// A car parked with an end against the board's edge has that end at the road's entry trigger
// already, within the physics' contact margin: the contact may have begun while it stood (as
// it popped in, overshooting its size, or came to rest there), and then setting off towards
// the road brings no new one: it would drive into the curb and stay off the board for good.
// A car whose leading end is at a road trigger as it sets off enters that road at once.
void MovableController::EnterRoadAhead() {
    gridlock::PhysicsWorld* world = gridlock::PhysicsWorld::current();
    const gridlock::BoxCollider* box = getComponent<gridlock::BoxCollider>();
    if (!world || !box) return;
    // The leading end tested: from a little inside the collider's end face to a little beyond
    // it, more than the contact margin of the two shapes.
    constexpr float kInside = 0.05f, kBeyond = 0.15f;
    // The world direction is turned into the car's own space, where the collider's size and centre
    // are given. Its absolute value then works as a mask that picks the driving axis, for forward
    // and reverse alike.
    const glm::vec3 ahead = glm::inverse(transform().rotation()) * movementDirection;
    const glm::vec3 along = glm::abs(ahead);
    const glm::vec3 halfSize = box->size() * 0.5f;
    const float face = glm::dot(along, halfSize);
    // The box centre lies 0.05 beyond the end face and its half thickness is 0.1, so it reaches
    // from 0.05 inside the face to 0.15 outside. Across the drive it keeps the collider's full
    // half size.
    const glm::vec3 end = box->center() + ahead * (face + (kBeyond - kInside) * 0.5f);
    const glm::vec3 slab =
        along * ((kInside + kBeyond) * 0.5f) + (glm::vec3(1.f) - along) * halfSize;
    roadsAhead.clear();
    world->overlapBox(transform().transformPoint(end), slab, transform().rotation(),
                      gridlock::layerBit(PhysicsLayers::ROADS), roadsAhead);
    // The first trigger found is the road taken; solid colliders on the same layer are passed
    // over.
    for (gridlock::Collider* trigger : roadsAhead)
        if (trigger && trigger->isTrigger()) {
            EnterRoad(&trigger->object());
            return;
        }
}

// Speed grows on each step while isMoving holds, during the drive-off too, because the finishing
// routines read it. The position is changed here just for plain driving: in a bump or a drive-off
// a routine places the car, and moving it here as well would pull it off that path.
void MovableController::onPhysicsStep() {
    if (!isMoving) return;
    const float step = Time::fixedDeltaTime();
    if (speed < maxSpeed) speed = std::min(speed + acceleration * step, maxSpeed);
    if (!isFinishing && !isCollisionMovement)
        SetPosition(Position() + movementDirection * speed * step);
}

// Handles a moving car hitting something. The thing struck reacts first, even if this car is
// already in its bump; the sound, the snap to a cell and the bump itself run once per hit, behind
// the isCollisionMovement check.
void MovableController::onContact(const gridlock::Contact& contact) {
    if (!isMoving || isFinishing || !contact.object) return;

    if (contact.layer == PhysicsLayers::OBSTACLES) {
        ObstacleController* obstacle = contact.object->getComponentInParent<ObstacleController>();
        if (obstacle && !obstacle->IsTilting()) obstacle->Collide(movementDirection);
    } else if (contact.tag != PhysicsLayers::WORLD_SPACE_BUTTON_TAG) {
        MovableController* other = contact.object->getComponentInParent<MovableController>();
        // A car that is tilting or moving is left alone, so several contacts with one parked car
        // do not start its tilt again.
        if (other && other != this && !other->IsTilting() && !other->isMoving)
            other->Collide(movementDirection);
    }
    if (isCollisionMovement) return;

    if (contact.layer == PhysicsLayers::OBSTACLES) {
        GameAudioController::PlayObstacleHitAudio();
    } else {
        if (hitParticle) {
            gridlock::Transform& t = hitParticle->transform();
            glm::vec3 p = t.localPosition();
            // The sign puts the hit effect at the leading end: negative z when reversing, positive
            // when driving forward. Taking the absolute value first makes the result independent
            // of the side used last time.
            p.z = isMovingBackwards ? -std::fabs(p.z) : std::fabs(p.z);
            t.setLocalPosition(p);
            hitParticle->play();
        }
        GameAudioController::PlayHornShortAudio();
    }

    if (rb) rb->setVelocity(glm::vec3(0.f));
    gridlock::Ref<MovableController> self(this);
    // isMoving is cleared in a later callback, so other contacts handled before it still pass the
    // check at the top and can tilt what they touch. The callback may run after the car is gone,
    // hence the Ref and its test.
    Tween::NextFrame(
        [self] {
            if (self) self->isMoving = false;
        },
        1, false, TweenType::PhysicsStep);

    // Back off a third of a cell against the drive, then round: the car lands on the last
    // whole cell it fully reached (ties go to the even cell).
    glm::vec3 position = Position();
    // Driving along +x with offset 0.5, a car at x 4.2 gives 3.37, rounds to 3 and lands at 3.5;
    // one at 4.6 gives 3.77 and lands at 4.5. Across the drive the direction is 0, so that axis is
    // simply rounded to its cell.
    float qx = position.x - offset.x - movementDirection.x / 3.f;
    float qz = position.z - offset.z - movementDirection.z / 3.f;
    SetPosition({std::nearbyint(qx) + offset.x, offset.y, std::nearbyint(qz) + offset.z});

    // Set before the routine starts: from here on onPhysicsStep leaves the position alone, and
    // TryMove and EnterRoad turn the car away until the bump is over.
    isCollisionMovement = true;
    startRoutine(CollisionMovement());
    GameAudioController::VibrateShort();
}

// Plays the bump in two legs of equal time: 0.3 units on in the drive direction, then back to the
// snapped cell. It places the car by time, so speed has no part in it.
Routine MovableController::CollisionMovement() {
    const glm::vec3 snapped = Position();
    co_await gridlock::nextFrame();
    glm::vec3 start = snapped;
    glm::vec3 target = start + movementDirection * 0.3f;
    float time = 0.f;
    while (true) {
        time += Time::deltaTime();
        SetPosition(start + (target - start) * (time / COLLISION_MOVEMENT_DURATION));
        if (time >= COLLISION_MOVEMENT_DURATION) break;
        co_await gridlock::nextFrame();
    }
    // The last frame of the first leg can run a little past the target, so the way back starts
    // from where the car really is.
    start = Position();
    time = 0.f;
    co_await gridlock::nextFrame();
    while (true) {
        time += Time::deltaTime();
        SetPosition(start + (snapped - start) * (time / COLLISION_MOVEMENT_DURATION));
        if (time >= COLLISION_MOVEMENT_DURATION) break;
        co_await gridlock::nextFrame();
    }
    // The return leg can overshoot in the same way; this puts the car exactly on its cell before
    // it may drive again.
    SetPosition(snapped);
    isCollisionMovement = false;
}

// ---------------------------------------------------------------------------------------
// [SECTION] road

void MovableController::onTrigger(const gridlock::Contact& contact) {
    EnterRoad(contact.object);
}

// Reached from a trigger contact and from EnterRoadAhead. Setting isFinishing makes a second call
// for the same departure do nothing, so one drive-off routine runs.
void MovableController::EnterRoad(gridlock::SceneObject* trigger) {
    if (!isMoving || isFinishing || isCollisionMovement || !trigger) return;
    isFinishing = true;
    road = trigger;
    glm::vec3 finish = BoardLink::GetFinishPosition(trigger);
    startRoutine(MoveToFinish(finish));
    GameAudioController::PlayDrivingAwayAudio();
}

// Starts a fresh drive-off by writing a WAITING snapshot and handing it to the staged routine, so
// new and restored departures share one path.
Routine MovableController::MoveToFinish(glm::vec3 finishPosition) {
    finishSnap.finishPosition = finishPosition;
    finishSnap.Save(FinishStage::WAITING, Position(), Euler());
    co_await MoveToFinish(finishSnap);
}

// Runs the drive-off from the saved stage to the end. The snapshot is taken by value because each
// stage overwrites finishSnap as it begins. A car restored at ROTATING skips the wait and the
// straight part, then turns and drives away.
Routine MovableController::MoveToFinish(FinishSnap snap) {
    const FinishStage from = snap.stage;
    if (from <= FinishStage::WAITING) {
        finishSnap.Save(FinishStage::WAITING, Position(), Euler());
        co_await WaitForOtherCars();
    }
    if (from <= FinishStage::MOVING_IN_PARKING) {
        finishSnap.Save(FinishStage::MOVING_IN_PARKING, Position(), Euler());
        if (exhaustParticle) exhaustParticle->play();
        const Level* level = BoardLink::CurrentLevel();
        const float w = level ? static_cast<float>(level->Size().x) : 0.f;
        const float h = level ? static_cast<float>(level->Size().y) : 0.f;
        // A reversing car goes 1.5 units past the board's edge before it turns. On a board 8 deep,
        // driving along +z ends at z 8 going forward and at 9.5 in reverse; along -z it ends at 0
        // or -1.5.
        const float e = isMovingBackwards ? 1.5f : 0.f;
        glm::vec3 p = Position();
        glm::vec3 target;
        // Exact comparison works here because TryMove assigns pure axis vectors; the -0 parts of a
        // negated axis still equal 0. The last branch is the -x direction.
        if (movementDirection == glm::vec3(0, 0, 1))
            target = {p.x, 0.f, h + e};
        else if (movementDirection == glm::vec3(0, 0, -1))
            target = {p.x, 0.f, -e};
        else if (movementDirection == glm::vec3(1, 0, 0))
            target = {w + e, 0.f, p.z};
        else
            target = {-e, 0.f, p.z};
        co_await MoveToTarget(target, false);
    }
    if (from <= FinishStage::ROTATING) {
        finishSnap.Save(FinishStage::ROTATING, Position(), Euler());
        if (isMovingBackwards)
            co_await BeckwardsCircle();
        else
            co_await MoveInCircle();
    }
    if (from <= FinishStage::FINISHING) {
        finishSnap.Save(FinishStage::FINISHING, Position(), Euler());
        co_await MoveToTarget(finishSnap.finishPosition, true);
    }
    // The board is told while isFinishing still holds; the flag drops after that, as the last
    // step.
    BoardLink::MovableFinished(this);
    if (exhaustParticle) exhaustParticle->stop();
    isFinishing = false;
}

// Holds the car at the edge until no other finishing car is close, checking every half second. On
// each failed check it honks and nudges its visible part forward and back.
Routine MovableController::WaitForOtherCars() {
    while (true) {
        if (!BoardLink::IsOtherFinishingMovableClose(this)) {
            isWaitingForOtherCarToPass = false;
            co_return;
        }
        isWaitingForOtherCarToPass = true;
        if (collidablePart) {
            gridlock::Transform& part = collidablePart->transform();
            glm::vec3 p = part.localPosition();
            float s = isMovingBackwards ? -1.f : 1.f;
            gridlock::Ref<gridlock::SceneObject> partRef = collidablePart;
            // Out and back take 0.15 seconds each, 0.3 in all, which fits in the half-second wait,
            // so the next round reads p at rest. The nudge moves the child part, so the car's own
            // position stays put.
            TweenExtensions::DOLocalMove(part, p + glm::vec3(0, 0, 0.3f * s), 0.15f)
                ->SetEasing(Ease::Type::QuadOut)
                ->OnComplete([partRef, p] {
                    if (partRef)
                        TweenExtensions::DOLocalMove(*partRef, p, 0.15f)
                            ->SetEasing(Ease::Type::SineInOut);
                });
        }
        GameAudioController::PlayHornShortAudio();
        co_await gridlock::WaitSeconds(0.5);
    }
}

// Drives straight at the current speed, which may still be rising. It ends at the target or, on
// the final drive, as soon as the renderer is no longer visible.
Routine MovableController::MoveToTarget(glm::vec3 target, bool final) {
    co_await gridlock::nextFrame();
    while (true) {
        glm::vec3 position = Position();
        glm::vec3 toTarget = target - position;
        float distance = glm::length(toTarget);
        float step = speed * Time::deltaTime();
        // When the rest of the way is no longer than this frame's step, the car is put on the
        // target. This prevents overshooting and keeps a zero distance out of the division below.
        if (distance == 0.f || distance <= step)
            SetPosition(target);
        else
            SetPosition(position + toTarget / distance * step);
        if (final && movableRenderer && !movableRenderer->isVisible()) {
            GameAudioController::PlayFinishAudio();
            co_return;
        }
        if (glm::distance(Position(), target) <= 0.001f) co_return;
        co_await gridlock::nextFrame();
    }
}

// Drives a quarter circle to the car's right at a steady rate. The duration is fixed from the
// speed at the start, so later acceleration does not change the turn: at speed 10 it takes about
// 0.39 seconds.
Routine MovableController::MoveInCircle() {
    co_await WaitForSpeed(speed);
    const float radius = 2.5f;
    const float y0 = Euler().y;
    const float quarterArc = glm::half_pi<float>() * radius;  // the turn's length, 3.926991
    const float duration = quarterArc / speed;                // at the speed the turn starts with
    const float angularSpeed = 90.f / duration;
    const float theta0 = glm::radians(y0);
    const glm::vec3 p = Position();
    // The centre lies one radius to the right of the car. From yaw 0 at (0, 0) it is (2.5, 0), and
    // the turn ends at (2.5, 2.5) with yaw 90.
    const glm::vec3 centre{p.x + radius * std::cos(theta0), p.y, p.z - radius * std::sin(theta0)};
    auto pose = [&](float yaw) {
        float theta = glm::radians(yaw);
        SetPosition(centre + radius * glm::vec3(-std::cos(theta), 0.f, std::sin(theta)));
        SetEuler({0.f, yaw, 0.f});
    };
    co_await gridlock::nextFrame();
    float time = 0.f;
    while (true) {
        time += Time::deltaTime();
        if (time >= duration) {
            // The end pose is set from the angle, not the elapsed time, so a long last frame
            // cannot turn the car too far.
            pose(y0 + 90.f);
            co_return;
        }
        pose(y0 + time * angularSpeed);
        co_await gridlock::nextFrame();
    }
}

// Turns a reversing car by 90 degrees in two arcs: it backs round the first while braking to a
// stop, then pulls forward round the second from rest. The yaw falls by 45 degrees on each.
Routine MovableController::BeckwardsCircle() {
    co_await WaitForSpeed(speed);
    // The car brakes through the turn at this deceleration (units per second squared): it
    // stops after T seconds, having covered d, and each of the two arcs is 45 degrees of d.
    const float deceleration = 400.f;
    const float T = speed / deceleration;
    const float d = 0.5f * deceleration * T * T;
    // This radius makes d exactly an eighth of a circle, since d / r is pi / 4. At speed 20, T is
    // 0.05 seconds, d is 0.5 and r is about 0.64.
    const float r = 4.f * d / glm::pi<float>();
    const float theta0 = glm::radians(Euler().y);
    const glm::vec3 c1 = Position() - r * glm::vec3(-std::cos(theta0), 0.f, std::sin(theta0));
    auto poseOnFirst = [&](float theta) {
        SetPosition(c1 + r * glm::vec3(-std::cos(theta), 0.f, std::sin(theta)));
        SetEuler({0.f, glm::degrees(theta), 0.f});
    };
    co_await gridlock::nextFrame();
    float time = 0.f;
    float theta1 = theta0;
    while (true) {
        time += Time::deltaTime();
        if (time >= T) {
            theta1 = theta0 - d / r;
            poseOnFirst(theta1);
            break;
        }
        // Distance covered under braking, divided by the radius, gives the angle turned so far.
        poseOnFirst(theta0 - (time * speed - 0.5f * deceleration * time * time) / r);
        co_await gridlock::nextFrame();
    }
    // The second centre lies on the car's other side, in line with its pose at the end of the
    // first arc, so the two arcs join without a jump in position or heading.
    const glm::vec3 c2 = Position() - r * glm::vec3(std::cos(theta1), 0.f, -std::sin(theta1));
    auto poseOnSecond = [&](float theta) {
        SetPosition(c2 + r * glm::vec3(std::cos(theta), 0.f, -std::sin(theta)));
        SetEuler({0.f, glm::degrees(theta), 0.f});
    };
    time = 0.f;
    while (true) {
        // The wait comes first because the first arc has already placed the car in this frame.
        co_await gridlock::nextFrame();
        time += Time::deltaTime();
        if (time >= T) {
            poseOnSecond(theta1 - d / r);
            co_return;
        }
        poseOnSecond(theta1 - 0.5f * deceleration * time * time / r);
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] looks

void MovableController::ApplyGrayscale(float value) {
    // Grey-out and shine write to the same property block, so applying one keeps the value last
    // set by the other.
    propertyBlock.setFloat(GRAYSCALE_INTENSITY_ID(), value);
    if (movableRenderer) movableRenderer->setPropertyBlock(propertyBlock);
}

void MovableController::SetInteractable(bool value) {
    if (isInteractable == value) return;
    isInteractable = value;
    // An inactive car stores the new value without playing the fade.
    if (isActiveAndEnabled()) startRoutine(ChangeTint());
}

Routine MovableController::ChangeTint() {
    co_await gridlock::nextFrame();
    float time = 0.f;
    while (true) {
        time += Time::deltaTime();
        float g = time / 1.f;
        // The grey fades in over a second when the car is switched off and out when it is switched
        // on: 0.25 seconds after switching on, the intensity is 0.75.
        if (isInteractable) g = 1.f - g;
        ApplyGrayscale(g);
        if (time >= 1.f) co_return;
        co_await gridlock::nextFrame();
    }
}

Routine MovableController::Shine() {
    auto apply = [this](glm::vec4 c) {
        propertyBlock.setColor(ALBEDO_ID(), gridlock::Color(c.r, c.g, c.b, c.a));
        if (movableRenderer) movableRenderer->setPropertyBlock(propertyBlock);
    };
    const glm::vec4 from{0.f};
    const Ease::IEasingFunction* rise = Ease::GetFunction(Ease::Type::SineOut);
    const Ease::IEasingFunction* fall = Ease::GetFunction(Ease::Type::SineIn);
    co_await gridlock::nextFrame();
    float time = 0.f;
    while (true) {
        time += Time::deltaTime();
        apply(from + (kShineColor - from) * rise->Interpolate(time / 0.2f));
        if (time >= 0.2f) break;
        co_await gridlock::nextFrame();
    }
    time = 0.f;
    while (true) {
        co_await gridlock::nextFrame();
        time += Time::deltaTime();
        apply(kShineColor + (from - kShineColor) * fall->Interpolate(time / 0.2f));
        if (time >= 0.2f) break;
    }
    // The last frame can carry the easing input past 1, so the colour is set back exactly.
    apply(from);
}

void MovableController::Collide(glm::vec3 direction) {
    isTilting = true;
    const float yaw = Euler().y;
    const float a = (yaw == 90.f || yaw == 270.f) ? 1.f : -1.f;
    const float b = (yaw == 180.f || yaw == 0.f) ? 1.f : -1.f;
    if (!collidablePart || !isActiveAndEnabled()) {
        // With nothing to tilt, or no active component to run the routine, the flag is taken back;
        // otherwise onContact would keep treating this car as tilting.
        isTilting = false;
        return;
    }
    // The signs turn the world direction of the hit into tilt amounts for the way the car faces.
    // At yaw 0 a hit along +x gives 0 and 1; at yaw 90 a hit along +z gives 1 and 0.
    TiltParameters tilt{direction.z * a, direction.x * b, 90.f, {0.f, 90.f, 0.f}};
    startRoutine(TiltRoutine(collidablePart->transform(), tilt,
                             BoardLink::GameConfigurations().CollisionData(), transform(),
                             isTilting));
}

}  // namespace Kestrel
