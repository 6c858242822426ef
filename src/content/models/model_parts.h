#pragma once
// Small helpers the model builders share: child objects, the palette material of a merged
// mesh, and shorthand for appending common shapes to a MeshBuilder.

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace Kestrel::Models {

inline const glm::quat kNoTurn{1.f, 0.f, 0.f, 0.f};

// Euler degrees in the engine's order (z, then x, then y).
glm::quat turn(glm::vec3 degrees);
inline glm::quat yaw(float degrees) {
    return turn({0.f, degrees, 0.f});
}

gridlock::SceneObject* addChild(gridlock::Transform& parent, std::string name,
                                glm::vec3 localPosition = glm::vec3(0.f),
                                glm::vec3 localEuler = glm::vec3(0.f));
inline gridlock::SceneObject* addChild(gridlock::SceneObject& parent, std::string name,
                                       glm::vec3 localPosition = glm::vec3(0.f),
                                       glm::vec3 localEuler = glm::vec3(0.f)) {
    return addChild(parent.transform(), std::move(name), localPosition, localEuler);
}

// "Lit" with the builder's palette in _MainTex and _Color white.
std::shared_ptr<gridlock::Material> paletteMaterial(const gridlock::MeshBuilder& builder,
                                                    float glossiness);
// Puts the merged mesh of the builder on the object, with its palette material.
gridlock::MeshRenderer* addMergedRenderer(gridlock::SceneObject& object,
                                          const gridlock::MeshBuilder& builder,
                                          const std::string& meshName, float glossiness,
                                          bool castShadows = true);

// Shapes, each centred where given unless said otherwise.
void addBox(gridlock::MeshBuilder& b, glm::vec3 centre, glm::vec3 size, gridlock::Color color,
            glm::quat rotation = kNoTurn);
void addRoundedBox(gridlock::MeshBuilder& b, glm::vec3 centre, glm::vec3 size, float radius,
                   int segments, gridlock::Color color, glm::quat rotation = kNoTurn,
                   const gridlock::Taper& taper = {});
// A cylinder standing on `base` (its axis along the rotation's up).
void addCylinder(gridlock::MeshBuilder& b, glm::vec3 base, float radius, float height, int segments,
                 gridlock::Color color, glm::quat rotation = kNoTurn);
// A cylinder narrowing from `bottomRadius` to `topRadius`, standing on `base`.
void addFrustum(gridlock::MeshBuilder& b, glm::vec3 base, float bottomRadius, float topRadius,
                float height, int segments, gridlock::Color color);
// An ellipsoid of the given size (along its own axes, turned by the rotation).
void addBlob(gridlock::MeshBuilder& b, glm::vec3 centre, glm::vec3 size, int rings, int segments,
             gridlock::Color color, glm::quat rotation = kNoTurn);
// A cone standing on `base`, tip up.
void addCone(gridlock::MeshBuilder& b, glm::vec3 base, float radius, float height, int segments,
             gridlock::Color color, glm::quat rotation = kNoTurn);
// A flat rectangle facing up at height y, from (x0, z0) to (x1, z1).
void addFlat(gridlock::MeshBuilder& b, glm::vec2 from, glm::vec2 to, float y,
             gridlock::Color color);

}  // namespace Kestrel::Models
