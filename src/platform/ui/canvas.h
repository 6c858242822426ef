#pragma once
// A canvas: the root of a tree of interface elements (RectNode on every element).
//
// Screen space: the canvas covers the screen. Its node is sized to the screen divided by
// the scale factor (from a ReferenceScaler on the same object, else 1) and its transform
// maps canvas units to screen pixels, so world positions of its elements ARE screen points
// (origin lower-left). Canvases draw over the 3D view in increasing sort order.
//
// World space: the canvas is a rectangle in the scene, placed by its transform (its
// elements lie in the transform's x-y plane, seen from -z); its size is its node's size.
//
// A canvas below another canvas is nested: it draws as part of its root, and it can be
// switched off (setEnabled) or have its pointer input switched off on its own.

#include <vector>

#include "platform/core/component.h"

namespace gridlock {

class Camera;
class RectNode;
class SceneObject;
class Transform;

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
  public:
    Canvas() = default;
    explicit Canvas(CanvasMode mode) : mode_(mode) {}

    CanvasMode mode() const;
    void setMode(CanvasMode mode) { mode_ = mode; }
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Pointer events reach this canvas's elements (the page's touch input).
    bool pointerInputEnabled() const { return pointerInput_; }
    void setPointerInputEnabled(bool on) { pointerInput_ = on; }

    // The camera whose screen points hit a world-space canvas; null: the main camera.
    Camera* eventCamera() const;
    void setEventCamera(Camera* camera) { eventCamera_ = camera; }

    bool isRoot() const;
    Canvas* rootCanvas();
    RectNode& node();
    // Canvas units to screen pixels (screen space); 1 for world space.
    float scaleFactor() const;

    // Fits a screen-space root to the screen; called before drawing and hit testing.
    void refresh();

    // Every live root canvas.
    static const std::vector<Canvas*>& roots() { return roots_; }
    // Makes a scene object with a node and a canvas (and, for screen space, a scaler with
    // the 1080 x 1920 reference resolution matched on width).
    static Canvas* create(const std::string& name, CanvasMode mode, Transform* parent = nullptr);

  protected:
    void onEnabled() override;
    void onDisabled() override;

  private:
    CanvasMode mode_ = CanvasMode::ScreenSpace;
    int sortOrder_ = 0;
    bool pointerInput_ = true;
    Camera* eventCamera_ = nullptr;
    bool registered_ = false;
    static std::vector<Canvas*> roots_;
};

}  // namespace gridlock
