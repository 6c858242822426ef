/*
 * Derives the view and projection matrices from the object's transform and the lens settings, and
 * uses their product to map between pixels and world space and to test boxes against the view. The
 * matrices are computed anew on each call, so a moved object or changed setting counts at once.
 * Enabled cameras enter themselves in a shared list, which main() searches.
 */
#include "platform/core/camera.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"

namespace gridlock {

std::vector<Camera*> Camera::cameras_;

void Camera::setFieldOfView(float degrees) {
    // A perspective projection divides by the tangent of half this angle, which is zero at 0
    // degrees and unbounded at 180.
    fieldOfView_ = std::clamp(degrees, 1e-3f, 179.f);
}

void Camera::setOrthographicSize(float halfHeight) {
    // A zero or negative height would flatten or mirror the view.
    orthographicSize_ = std::max(halfHeight, 1e-3f);
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    // Written as negated comparisons so that NaN is refused too; the previous planes then stay in
    // force.
    if (!(nearClip > 0.f) || !(farClip > nearClip)) {
        Log::error("[Camera]: Clip planes need 0 < near < far");
        return;
    }
    near_ = nearClip;
    far_ = farClip;
}

int Camera::pixelWidth() const {
    // A target reporting zero size counts as one pixel, which keeps the divisions by width and
    // height defined.
    return target_ ? std::max(1, target_->width()) : Screen::width();
}

int Camera::pixelHeight() const {
    return target_ ? std::max(1, target_->height()) : Screen::height();
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.f) return aspectOverride_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +z; GL's look along -z.
    return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float halfWidth = orthographicSize_ * aspect();
        return glm::ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, near_,
                          far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
    // Maps pixels to -1..1: on a view 800 wide, x = 600 gives 2 * 600 / 800 - 1 = 0.5.
    glm::vec2 ndc(2.f * screenPoint.x / static_cast<float>(pixelWidth()) - 1.f,
                  2.f * screenPoint.y / static_cast<float>(pixelHeight()) - 1.f);
    glm::mat4 inv = glm::inverse(viewProjection());
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.f, 1.f);
    // Unprojected points are homogeneous, so each must be divided by its own w before the two can
    // be subtracted.
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    glm::vec4 clip = viewProjection() * glm::vec4(world, 1.f);
    // Measured along the forward axis in world units, since depth after projection is not linear
    // in distance.
    float depth = glm::dot(world - transform().position(), transform().forward());
    // In perspective, w is zero for points level with the camera, where no pixel position exists;
    // only the depth is meaningful then.
    if (std::abs(clip.w) < 1e-12f) return {0.f, 0.f, depth};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x + 1.f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndc.y + 1.f) * 0.5f * static_cast<float>(pixelHeight()), depth};
}

bool Camera::isVisible(const Bounds& box) const {
    // Gribb-Hartmann planes of the view volume; a box is outside when it lies wholly
    // behind one plane.
    glm::mat4 m = glm::transpose(viewProjection());
    // GLM indexes columns, so after the transpose m[i] is row i of the matrix. Each sum or
    // difference is a plane whose positive side faces into the view.
    std::array<glm::vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                       m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
        glm::vec3 n(p);
        // Picks the box corner furthest along the plane's normal; if even that one is behind, the
        // whole box is. Only the sign matters, so the planes need no normalising.
        glm::vec3 positive = box.center + glm::vec3(n.x >= 0 ? box.extents.x : -box.extents.x,
                                                    n.y >= 0 ? box.extents.y : -box.extents.y,
                                                    n.z >= 0 ? box.extents.z : -box.extents.z);
        if (glm::dot(n, positive) + p.w < 0.f) return false;
    }
    return true;
}

Camera* Camera::main() {
    // The list is in order of enabling, so a camera switched off and on again moves to the back.
    for (Camera* c : cameras_)
        if (c->object().compareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void Camera::onEnabled() {
    cameras_.push_back(this);
}

void Camera::onDisabled() {
    std::erase(cameras_, this);
}

}  // namespace gridlock
