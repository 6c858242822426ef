/*
 * Moves objects by random shaking, along cubic curves, along a chain of points, or in pursuit of
 * another object. Shake, curve and path cases capture their start in the constructor, and Invoke
 * places the object from that start and the progress in state. The pursuit case instead steps from
 * the object's current position by deltaTime and ends itself when close enough. Cases that track a
 * second object keep both a handle to it and a plain transform pointer, and the handle must be
 * tested before the pointer is read.
 */
#include "tween/tween_kinds_paths.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "tween/bezier.h"
#include "tween/rotation_math.h"

namespace Kestrel {

namespace {
constexpr glm::vec3 kWorldUp(0.f, 1.f, 0.f);
constexpr glm::vec3 kWorldRight(1.f, 0.f, 0.f);
constexpr glm::vec3 kWorldForward(0.f, 0.f, 1.f);
constexpr float kKeyPointSlide = 2.f;
}  // namespace

TweenCaseShake::TweenCaseShake(PlacementTarget target, float shakeMagnitude)
    : tweenObject(&target.transform()),
      startPosition(target.transform().position()),
      magnitude(shakeMagnitude) {
    parentObject = &target.object();
}

void TweenCaseShake::Invoke(float) {
    glm::vec3 direction = tweenmath::onUnitSphere(gridlock::Random::global());
    // Offsets are taken from startPosition, so they never accumulate. Their length is magnitude
    // times eased progress, so under a linear ease the shake grows until completion restores the
    // start.
    tweenObject->setPosition(startPosition + direction * magnitude * Interpolate(state));
}

void TweenCaseShake::DefaultComplete() {
    tweenObject->setPosition(startPosition);
}

// Places both inner control points off the straight line, each slid along it by a random amount.
// From (0,0,0) to (0,0,10) with upOffset 3 and rightOffset 2, slides of 1 and -1 give (2,3,1) and
// (2,3,9).
void BezierKeyPoints(glm::vec3 a, glm::vec3 b, float upOffset, float rightOffset,
                     glm::vec3& keyPoint1, glm::vec3& keyPoint2) {
    glm::vec3 d = b - a;
    glm::vec3 side = tweenmath::fromToRotation(kWorldForward, d) * kWorldRight;
    float length = glm::length(d);
    // Avoids dividing by zero when the ends coincide; the slides then vanish but the lift remains.
    glm::vec3 n = length > 0.00001f ? d / length : glm::vec3(0.f);
    gridlock::Random& random = gridlock::Random::global();
    float r1 = random.range(-kKeyPointSlide, kKeyPointSlide);
    float r2 = random.range(-kKeyPointSlide, kKeyPointSlide);
    glm::vec3 lift = kWorldUp * upOffset + side * rightOffset;
    keyPoint1 = a + lift + n * r1;
    keyPoint2 = b + lift + n * r2;
}

TweenCaseBezierMove::TweenCaseBezierMove(PlacementTarget target, glm::vec3 result, float upOffset,
                                         float rightOffset)
    : TransformTweenCase<glm::vec3>(target, result) {
    startValue = tweenObject->position();
    // The random slides are drawn once here, so the curve keeps its shape for the whole move.
    BezierKeyPoints(startValue, resultValue, upOffset, rightOffset, keyPoint1, keyPoint2);
}

void TweenCaseBezierMove::Invoke(float) {
    tweenObject->setPosition(
        Bezier::EvaluateCubic(startValue, keyPoint1, keyPoint2, resultValue, Interpolate(state)));
}

void TweenCaseBezierMove::DefaultComplete() {
    tweenObject->setPosition(resultValue);
}

TweenCaseBezierFollow::TweenCaseBezierFollow(PlacementTarget target, PlacementTarget followed,
                                             float up, float right)
    : startPosition(target.transform().position()),
      tweenObject(&target.transform()),
      followedObject(&followed.object()),
      upOffset(up),
      rightOffset(right),
      followed_(&followed.transform()),
      lastFollowedPosition_(followed.transform().position()) {
    parentObject = &target.object();
    // Both key points stay fixed from here on; later movement of the followed object shifts only
    // the curve's end.
    BezierKeyPoints(startPosition, lastFollowedPosition_, upOffset, rightOffset, keyPoint1,
                    keyPoint2);
}

glm::vec3 TweenCaseBezierFollow::followedPosition() {
    // followed_ is read only while the handle holds. Once the followed object is gone, the last
    // position seen serves as the end point.
    if (followedObject) lastFollowedPosition_ = followed_->position();
    return lastFollowedPosition_;
}

void TweenCaseBezierFollow::Invoke(float) {
    tweenObject->setPosition(Bezier::EvaluateCubic(startPosition, keyPoint1, keyPoint2,
                                                   followedPosition(), Interpolate(state)));
}

void TweenCaseBezierFollow::DefaultComplete() {
    tweenObject->setPosition(followedPosition());
}

TweenCasePath::TweenCasePath(PlacementTarget target, std::vector<glm::vec3> points)
    : tweenObject(&target.transform()),
      path(std::move(points)),
      startValue(target.transform().position()) {
    parentObject = &target.object();
    if (path.empty()) {
        gridlock::Log::error("[Tween]: DoPath on \"" + target.object().name() +
                             "\" was given no points; the object stays where it is");
        return;
    }
    // Gives each leg a share of progress by its length, so long legs take longer. Legs of 3 and 7
    // units store the running ends 0.3 and 1.
    std::vector<float> lengths(path.size());
    float total = 0.f;
    for (std::size_t k = 0; k < path.size(); ++k) {
        glm::vec3 from = k == 0 ? startValue : path[k - 1];
        lengths[k] = glm::distance(from, path[k]);
        total += lengths[k];
    }
    maxStateValues.resize(path.size());
    float running = 0.f;
    for (std::size_t k = 0; k < path.size(); ++k) {
        running += lengths[k];
        // A path of no length has nowhere to go: every leg ends at once.
        maxStateValues[k] = total > 0.f ? running / total : 1.f;
    }
}

void TweenCasePath::Invoke(float) {
    if (path.empty()) return;
    const int n = static_cast<int>(path.size());
    // The last leg is the fallback when state reaches or passes the final stored end, as at 1.
    index = n - 1;
    for (int k = 0; k < n; ++k)
        if (state < maxStateValues[static_cast<std::size_t>(k)]) {
            index = k;
            break;
        }
    const auto i = static_cast<std::size_t>(index);
    glm::vec3 from = index == 0 ? startValue : path[i - 1];
    float lo = index == 0 ? 0.f : maxStateValues[i - 1];
    float hi = maxStateValues[i];
    // Rescales state to progress within the leg: with ends 0.3 and 1, a state of 0.65 gives 0.5.
    // Equal ends would divide by zero, so they give 0.
    float q = lo == hi ? 0.f : std::clamp((state - lo) / (hi - lo), 0.f, 1.f);
    // The ease applies to each leg separately, so an ease that slows at its end slows at every
    // point.
    tweenObject->setPosition(from + (path[i] - from) * Interpolate(q));
}

void TweenCasePath::DefaultComplete() {
    if (!path.empty()) tweenObject->setPosition(path.back());
}

TweenCaseFollow::TweenCaseFollow(PlacementTarget target, PlacementTarget followed,
                                 float followSpeed, float minimumDistance)
    : tweenObject(&target.transform()),
      followedObject(&followed.object()),
      minimumDistanceSqr(minimumDistance * minimumDistance),
      speed(followSpeed),
      followed_(&followed.transform()) {
    parentObject = &target.object();
}

// Invoke and DefaultComplete read followed_ without a test, so both objects must be alive before
// either runs.
bool TweenCaseFollow::Validate() {
    return parentObject && followedObject;
}

void TweenCaseFollow::Invoke(float deltaTime) {
    glm::vec3 goal = followed_->position();
    // Progress comes from speed and deltaTime alone; state and the ease play no part.
    tweenObject->setPosition(
        tweenmath::moveTowards(tweenObject->position(), goal, speed * deltaTime));
    glm::vec3 gap = goal - tweenObject->position();
    // The gap is measured after the step and compared squared, which saves a root: a minimum
    // distance of 2 is stored as 4, and a gap of (1,1,1) gives 3 and completes.
    if (glm::dot(gap, gap) <= minimumDistanceSqr) Complete();
}

void TweenCaseFollow::DefaultComplete() {
    // Lands on the followed object itself, closing whatever gap the minimum distance left.
    tweenObject->setPosition(followed_->position());
}

}  // namespace Kestrel
