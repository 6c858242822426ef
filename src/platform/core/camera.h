#pragma once
// A perspective (or, when asked, orthographic) camera. It looks along its object's forward axis
// (+z) with y up. Screen points are pixels with the origin at the lower-left corner (see
// pointer.h); the view is the whole screen. The render backend reads the matrices from here.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/geometry.h"

namespace gridlock {

// Somewhere a camera draws other than the screen; the render module's RenderTexture is one.
class RenderTarget {
  public:
    virtual ~RenderTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class Camera : public Component {
  public:
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void setFieldOfView(float degrees);
    // An orthographic camera sees a box orthographicSize high on each side of its axis (half
    // the view's height, in world units) and the aspect's share of that wide.
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight);
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    void setClipPlanes(float nearClip, float farClip);
    // Width over height of the screen, unless set.
    float aspect() const;
    void setAspect(float aspect) { aspectOverride_ = aspect; }
    void resetAspect() { aspectOverride_ = 0.f; }
    int depth() const { return depth_; }  // cameras draw in increasing depth
    void setDepth(int depth) { depth_ = depth; }

    // What the view is cleared to before drawing.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }
    // Bit n set: objects on layer n are drawn by this camera.
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool seesLayer(int layer) const { return ((cullingMask_ >> (layer & 31)) & 1u) != 0; }
    // Null draws to the screen. A camera with a target measures its pixels (aspect, screen
    // points) on the target instead of the screen.
    const std::shared_ptr<RenderTarget>& targetTexture() const { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
    int pixelWidth() const;
    int pixelHeight() const;

    glm::mat4 viewMatrix() const;        // world to camera, in the GL convention (looks down -z)
    glm::mat4 projectionMatrix() const;  // GL clip space, z in [-1, 1]
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // The ray from the near plane through a screen point, in world space.
    Ray screenPointToRay(glm::vec2 screenPoint) const;
    // x and y in pixels; z is the distance in front of the camera (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    // Whether any part of the box lies inside the view volume.
    bool isVisible(const Bounds& box) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    static const std::vector<Camera*>& all() { return cameras_; }

  protected:
    void onEnabled() override;
    void onDisabled() override;

  private:
    float fieldOfView_ = 60.f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    float aspectOverride_ = 0.f;
    int depth_ = 0;
    Color background_ = Color::hex(0xbfe3f5);
    std::uint32_t cullingMask_ = 0xffffffffu;
    std::shared_ptr<RenderTarget> target_;
    static std::vector<Camera*> cameras_;
};

}  // namespace gridlock
