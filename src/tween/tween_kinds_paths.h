#pragma once
// Kinds that move an object along something other than a straight line: a shake about its
// start, Bezier curves through random key points, a polyline, and a chase of another object.

#include <vector>

#include <glm/glm.hpp>

#include "tween/tween_kinds_placement.h"

namespace Kestrel {

class TweenCaseShake final : public TweenCase {
  public:
    TweenCaseShake(PlacementTarget target, float magnitude);
    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Transform* tweenObject;
    glm::vec3 startPosition;
    float magnitude;
};

// The two key points of the Bezier kinds, drawn once: both lifted by upOffset, pushed
// sideways by rightOffset, and slid along the travel by a random amount in [-2, 2].
void BezierKeyPoints(glm::vec3 start, glm::vec3 end, float upOffset, float rightOffset,
                     glm::vec3& keyPoint1, glm::vec3& keyPoint2);

class TweenCaseBezierMove final : public TransformTweenCase<glm::vec3> {
  public:
    TweenCaseBezierMove(PlacementTarget target, glm::vec3 resultValue, float upOffset,
                        float rightOffset);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    glm::vec3 keyPoint1;
    glm::vec3 keyPoint2;
};

// The end is the followed object's position on every tick; the key points stay as drawn.
// Only the moving object is checked; if the followed one is gone, its last seen position
// stands in.
class TweenCaseBezierFollow final : public TweenCase {
  public:
    TweenCaseBezierFollow(PlacementTarget target, PlacementTarget followed, float upOffset,
                          float rightOffset);
    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    glm::vec3 startPosition;
    gridlock::Transform* tweenObject;
    gridlock::Ref<gridlock::SceneObject> followedObject;
    glm::vec3 keyPoint1;
    glm::vec3 keyPoint2;
    float upOffset;
    float rightOffset;

  private:
    glm::vec3 followedPosition();
    gridlock::Transform* followed_;
    glm::vec3 lastFollowedPosition_;
};

// A polyline from the start position through every point; each leg gets a share of the
// progress proportional to its length, and the easing applies within each leg.
class TweenCasePath final : public TweenCase {
  public:
    TweenCasePath(PlacementTarget target, std::vector<glm::vec3> path);
    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Transform* tweenObject;
    std::vector<glm::vec3> path;
    std::vector<float> maxStateValues;
    glm::vec3 startValue;
    int index = 0;
};

// Chases the followed object at `speed` units per second; completes once within
// minimumDistance of it. Time never completes it.
class TweenCaseFollow final : public TweenCase {
  public:
    TweenCaseFollow(PlacementTarget target, PlacementTarget followed, float speed,
                    float minimumDistance);
    bool Validate() override;
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Transform* tweenObject;
    gridlock::Ref<gridlock::SceneObject> followedObject;
    float minimumDistanceSqr;
    float speed;

  private:
    gridlock::Transform* followed_;
};

}  // namespace Kestrel
