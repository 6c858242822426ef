#pragma once
// Multiplies the alpha of everything drawn in its subtree, and can make the subtree
// non-interactable (buttons ignore presses) or transparent to pointer hits.

#include "platform/core/component.h"

namespace gridlock {

class TransparencyGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);  // clamped to 0..1
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksPointer() const { return blocksPointer_; }
    void setBlocksPointer(bool on) { blocksPointer_ = on; }

    // The product of the live groups' alphas from this object up to the root.
    static float alphaAt(const SceneObject& object);
    // False when a live group at or above the object is not interactable.
    static bool interactableAt(const SceneObject& object);

  private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksPointer_ = true;
};

}  // namespace gridlock
