#pragma once
// Kinds that animate a scene object's placement: position, local position, local scale
// (whole vectors or one axis), and rotations as quaternions or Euler angles.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tween/placement_target.h"
#include "tween/tween_case_function.h"

namespace Kestrel {

// A kind whose target is a transform; valid while the transform's object exists.
template <class TValue>
class TransformTweenCase : public TweenCaseFunction<gridlock::Transform*, TValue> {
  public:
    TransformTweenCase(PlacementTarget target, TValue result)
        : TweenCaseFunction<gridlock::Transform*, TValue>(&target.transform(), result) {
        this->parentObject = &target.object();
    }
    bool Validate() override { return static_cast<bool>(this->parentObject); }
    void PrefetchTarget() const override {
        const char* t = reinterpret_cast<const char*>(this->tweenObject);
        __builtin_prefetch(t);
        __builtin_prefetch(t + 64);
        __builtin_prefetch(t + 128);
    }
};

// Which vector of a transform a kind animates.
enum class TransformChannel { Position, LocalPosition, LocalScale };

template <TransformChannel Channel>
glm::vec3 readChannel(const gridlock::Transform& t) {
    if constexpr (Channel == TransformChannel::Position) return t.position();
    if constexpr (Channel == TransformChannel::LocalPosition) return t.localPosition();
    if constexpr (Channel == TransformChannel::LocalScale) return t.localScale();
}

template <TransformChannel Channel>
void writeChannel(gridlock::Transform& t, glm::vec3 v) {
    if constexpr (Channel == TransformChannel::Position) t.setPosition(v);
    if constexpr (Channel == TransformChannel::LocalPosition) t.setLocalPosition(v);
    if constexpr (Channel == TransformChannel::LocalScale) t.setLocalScale(v);
}

// The whole vector: written without reading the target again.
template <TransformChannel Channel>
class TweenCaseVector final : public TransformTweenCase<glm::vec3> {
  public:
    TweenCaseVector(PlacementTarget target, glm::vec3 result)
        : TransformTweenCase<glm::vec3>(target, result) {
        startValue = readChannel<Channel>(*tweenObject);
    }
    void Invoke(float) override { writeChannel<Channel>(*tweenObject, Lerp(Interpolate(state))); }
    void DefaultComplete() override { writeChannel<Channel>(*tweenObject, resultValue); }
};

// One axis: the other two are read from the target every tick and written back, so another
// system may move them meanwhile.
template <TransformChannel Channel, int Axis>
class TweenCaseVectorAxis final : public TransformTweenCase<float> {
  public:
    TweenCaseVectorAxis(PlacementTarget target, float result)
        : TransformTweenCase<float>(target, result) {
        startValue = readChannel<Channel>(*tweenObject)[Axis];
    }
    void Invoke(float) override { write(Lerp(Interpolate(state))); }
    void DefaultComplete() override { write(resultValue); }

  private:
    void write(float value) {
        glm::vec3 v = readChannel<Channel>(*tweenObject);
        v[Axis] = value;
        writeChannel<Channel>(*tweenObject, v);
    }
};

using TweenCaseMove = TweenCaseVector<TransformChannel::Position>;
using TweenCaseLocalMove = TweenCaseVector<TransformChannel::LocalPosition>;
using TweenCaseScale = TweenCaseVector<TransformChannel::LocalScale>;
using TweenCaseMoveX = TweenCaseVectorAxis<TransformChannel::Position, 0>;
using TweenCaseMoveY = TweenCaseVectorAxis<TransformChannel::Position, 1>;
using TweenCaseMoveZ = TweenCaseVectorAxis<TransformChannel::Position, 2>;
using TweenCaseLocalMoveX = TweenCaseVectorAxis<TransformChannel::LocalPosition, 0>;
using TweenCaseLocalMoveY = TweenCaseVectorAxis<TransformChannel::LocalPosition, 1>;
using TweenCaseLocalMoveZ = TweenCaseVectorAxis<TransformChannel::LocalPosition, 2>;
using TweenCaseScaleX = TweenCaseVectorAxis<TransformChannel::LocalScale, 0>;
using TweenCaseScaleY = TweenCaseVectorAxis<TransformChannel::LocalScale, 1>;
using TweenCaseScaleZ = TweenCaseVectorAxis<TransformChannel::LocalScale, 2>;

// x and z of the world position with one eased progress; y is read every tick.
class TweenCaseMoveXZ final : public TweenCase {
  public:
    TweenCaseMoveXZ(PlacementTarget target, float resultValueX, float resultValueZ);
    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Transform* tweenObject;
    float resultValueX, resultValueZ;
    float startValueX, startValueZ;
    float lastEasedState = 0.f;
};

// World Euler angles, blended per angle without wrap-around (350 to 10 turns back via 180).
class TweenCaseRotateEuler final : public TransformTweenCase<glm::vec3> {
  public:
    TweenCaseRotateEuler(PlacementTarget target, glm::vec3 resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// Local Euler angles, as above; also invalid while the object itself is inactive.
class TweenCaseLocalRotateEuler : public TransformTweenCase<glm::vec3> {
  public:
    TweenCaseLocalRotateEuler(PlacementTarget target, glm::vec3 resultValue);
    bool Validate() override;
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// DORotateConstant: the local Euler kind under its own name.
class TweenCaseRotateConstant final : public TweenCaseLocalRotateEuler {
  public:
    using TweenCaseLocalRotateEuler::TweenCaseLocalRotateEuler;
};

// World rotation by the unclamped normalised rotation blend.
class TweenCaseRotate final : public TransformTweenCase<glm::quat> {
  public:
    TweenCaseRotate(PlacementTarget target, glm::quat resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

class TweenCaseLocalRotate final : public TransformTweenCase<glm::quat> {
  public:
    TweenCaseLocalRotate(PlacementTarget target, glm::quat resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

}  // namespace Kestrel
