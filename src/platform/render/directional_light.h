#pragma once
// The sun: light along its object's forward axis, with an optional shadow map. The first
// live light is the one the renderer uses.

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace gridlock {

class DirectionalLight : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    bool castsShadows() const { return shadows_; }
    void setCastShadows(bool on) { shadows_ = on; }
    // 0: shadows do not darken, 1: shadowed parts get ambient light only.
    float shadowStrength() const { return shadowStrength_; }
    void setShadowStrength(float s) { shadowStrength_ = s; }

    // The direction the light travels, in world space.
    glm::vec3 direction() const;

    static DirectionalLight* main();

  protected:
    void onEnabled() override;
    void onDisabled() override;

  private:
    Color color_ = Color::white();
    float intensity_ = 1.f;
    bool shadows_ = true;
    float shadowStrength_ = 0.8f;
    static std::vector<DirectionalLight*> all_;
};

}  // namespace gridlock
