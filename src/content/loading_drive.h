#pragma once
// What keeps the loading screen alive: the car drives along the road, which scrolls past
// under it with the houses and trees slower behind it; its wheels turn at the speed it goes,
// its body rocks on its springs and leans as it speeds up and slows down, puffs of exhaust
// drift away behind it, and the clouds creep across the sky. It runs on unscaled time, so it
// keeps moving whatever the game's clock does behind the screen.
//
// Set the authored fields and place every part before the component is created (inside a
// build scope): the parts' placements then are their rest positions.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"

namespace Kestrel::Content {

class LoadingDrive final : public gridlock::Component {
  public:
    // Canvas units a second the world passes the car at.
    static constexpr float kSpeed = 640.f;

    // A picture that repeats from left to right, stretched across the screen, and the width
    // in canvas units one copy of it spans; it scrolls at `parallax` times the speed.
    struct Strip {
        gridlock::Ref<gridlock::Image> image;
        float tileWidth = 1.f;
        float parallax = 1.f;
    };

    // Authored.
    std::vector<Strip> strips;
    // Anchored at the middle of a node as wide as the screen; they wrap round it.
    std::vector<gridlock::Ref<gridlock::RectNode>> clouds;
    gridlock::Ref<gridlock::RectNode> car;   // everything of the car; it moves to and fro
    gridlock::Ref<gridlock::RectNode> body;  // child of the car; rocks and leans
    std::vector<gridlock::Ref<gridlock::RectNode>> wheels;  // children of the car; turn
    float wheelRadius = 1.f;                                // canvas units
    std::vector<gridlock::Ref<gridlock::Image>> puffs;      // children of the car
    glm::vec2 exhaust{0.f};                                 // where puffs start, in the car
    // The puffs' alpha follows this image's as it fades.
    gridlock::Ref<gridlock::Image> background;

  protected:
    void onCreated() override;
    void onFrame() override;

  private:
    void advance(float dt);
    void scrollStrips(float travelled);
    void driftClouds(float dt);
    void moveCar(float dt);
    void blowPuffs(float dt);

    double time_ = 0.0;  // unscaled seconds since the screen came
    glm::vec2 carHome_{0.f};
    glm::vec2 bodyHome_{0.f};
    float carVelocity_ = 0.f;  // of the car along the road, on top of the world's speed
    float wheelAngle_ = 0.f;   // degrees
    std::vector<float> stripOffsets_;
    std::vector<float> puffAges_;
};

}  // namespace Kestrel::Content
