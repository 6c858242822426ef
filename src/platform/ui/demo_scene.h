#pragma once
// The engine's living sample (`gridlock --demo`): lit, shadowed boxes on a plane, a
// looping particle burst, a world-space panel with a text over the boxes, and a
// screen-space button that changes the colour of the front box (and its own) when clicked.
// The render tests and the benchmark draw it; its parts are handed back for them.

#include <vector>

#include "platform/core/camera.h"
#include "platform/core/handle.h"
#include "platform/render/animator.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gridlock {

struct DemoOptions {
    int extraBoxes = 4;  // small boxes around the front box
    int particleSystems = 1;
    int extraUiElements = 0;  // small labelled tiles in a screen-space grid
};

struct DemoScene {
    Ref<Camera> camera;
    Ref<DirectionalLight> light;
    Ref<MeshRenderer> plane;
    Ref<MeshRenderer> frontBox;  // the box the button recolours
    std::vector<Ref<ParticleEmitter>> particles;
    Ref<Canvas> worldCanvas;
    Ref<RectNode> worldPanel;
    Ref<Text> worldText;
    Ref<Canvas> screenCanvas;
    Ref<Button> button;
    Ref<Image> buttonImage;
    Ref<Animator> hopper;
    // The colours the button cycles through; the front box starts on the first.
    std::vector<Color> palette;
    int clicks = 0;
};

// Builds the scene in the active scene, with an event system. The returned record is
// updated by the button (clicks).
std::shared_ptr<DemoScene> buildDemoScene(const DemoOptions& options = {});

}  // namespace gridlock
