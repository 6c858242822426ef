#pragma once
// What one frame draws, worked out by the Renderer without touching the GPU: per camera
// the culled, batched mesh instances and the streams, plus the shadow casters. A backend
// only executes the plan, so batching and culling are the same (and testable) headless.
// Internal to the render module.

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/property_values.h"
#include "platform/render/texture.h"

namespace gridlock {

struct InstanceData {
    glm::mat4 model{1.f};
    glm::vec4 slots[3] = {glm::vec4(0.f), glm::vec4(0.f), glm::vec4(0.f)};
};

// One instanced draw: instances [first, first + count) of the plan's instance list.
struct MeshBatch {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    int overrides = -1;  // block values of uniform properties: index in FramePlan::overrideStore
    int first = 0;
    int count = 0;
};

struct ShadowPlan {
    bool enabled = false;
    glm::mat4 viewProjection{1.f};  // world to the light's clip space
    int size = 1024;
    std::vector<MeshBatch> batches;
};

struct CameraPlan {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
    Color background;
    std::shared_ptr<RenderTexture> target;  // null: the screen
    int width = 1, height = 1;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    DrawList world;  // particles and world-space canvases
};

struct LightPlan {
    glm::vec3 direction{0.f, -1.f, 0.f};
    glm::vec3 color{0.f};
    glm::vec3 ambient{0.f};
    float shadowStrength = 0.f;
};

// Where the screen lies in the window, window pixels (see Screen).
struct ScreenViewport {
    int windowWidth = 1, windowHeight = 1;
    int x = 0, y = 0, width = 1, height = 1;
};

struct FramePlan {
    ScreenViewport viewport;
    LightPlan light;
    ShadowPlan shadow;
    std::vector<InstanceData> instances;  // shared by every batch of the frame
    std::vector<CameraPlan> cameras;      // in drawing order
    int cameraCount = 0;                  // cameras[0, cameraCount) are in use
    DrawList screen;
    // Block values of uniform (not per-instance) properties, shared by the batches that use
    // the same ones.
    std::vector<PropertyValues> overrideStore;
};

}  // namespace gridlock
