/*
 * Turns simple shape requests into geometry appended to a MeshBuilder, then into a renderer on a
 * scene object. A builder function makes a child object, appends its shapes with their colours,
 * and calls addMergedRenderer last, which gives one mesh and one palette material for the lot. The
 * shape helpers keep no state of their own; all they change is the builder passed in.
 */
#include "content/models/model_parts.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::Mesh;
using gridlock::MeshBuilder;
using gridlock::placement;

glm::quat turn(glm::vec3 degrees) {
    return gridlock::Transform::fromEuler(degrees);
}

// A zero localEuler leaves the rotation as create made it.
gridlock::SceneObject* addChild(gridlock::Transform& parent, std::string name,
                                glm::vec3 localPosition, glm::vec3 localEuler) {
    gridlock::SceneObject* o = gridlock::SceneObject::create(std::move(name), &parent);
    o->transform().setLocalPosition(localPosition);
    if (localEuler != glm::vec3(0.f)) o->transform().setLocalEulerAngles(localEuler);
    return o;
}

// The colour stays white so that the palette texture shows unaltered.
std::shared_ptr<gridlock::Material> paletteMaterial(const MeshBuilder& builder, float glossiness) {
    auto m = gridlock::Material::lit(Color::white());
    m->setTexture("_MainTex", builder.paletteTexture());
    m->setFloat("_Glossiness", glossiness);
    return m;
}

// Mesh and palette are both taken from the builder at this call, so every shape must be appended
// before it.
gridlock::MeshRenderer* addMergedRenderer(gridlock::SceneObject& object, const MeshBuilder& builder,
                                          const std::string& meshName, float glossiness,
                                          bool castShadows) {
    auto* r = object.addComponent<gridlock::MeshRenderer>(builder.build(meshName),
                                                          paletteMaterial(builder, glossiness));
    r->setCastShadows(castShadows);
    return r;
}

void addBox(MeshBuilder& b, glm::vec3 centre, glm::vec3 size, Color color, glm::quat rotation) {
    b.add(*Mesh::primitive(gridlock::PrimitiveShape::Box), placement(centre, rotation, size),
          color);
}

// The mesh is generated at its real size instead of being scaled like addBox's, which keeps the
// corner radius even on all axes.
void addRoundedBox(MeshBuilder& b, glm::vec3 centre, glm::vec3 size, float radius, int segments,
                   Color color, glm::quat rotation, const gridlock::Taper& taper) {
    b.add(*Mesh::roundedBox(size, radius, segments), placement(centre, rotation), color, taper);
}

void addCylinder(MeshBuilder& b, glm::vec3 base, float radius, float height, int segments,
                 Color color, glm::quat rotation) {
    // The mesh is centred on its origin, so it moves half its height along the turned up axis to
    // keep the base in place.
    glm::vec3 centre = base + rotation * glm::vec3(0.f, height * 0.5f, 0.f);
    b.add(*Mesh::cylinder(radius, height, segments), placement(centre, rotation), color);
}

void addFrustum(MeshBuilder& b, glm::vec3 base, float bottomRadius, float topRadius, float height,
                int segments, Color color) {
    // The taper scales the top relative to the bottom: the cone's lowest band goes from 0.3 to
    // about 0.221, a ratio near 0.735. A zero bottom radius gives 1, avoiding the division.
    float ratio = bottomRadius > 0.f ? topRadius / bottomRadius : 1.f;
    b.add(*Mesh::cylinder(bottomRadius, height, segments),
          placement(base + glm::vec3(0.f, height * 0.5f, 0.f)), color,
          gridlock::Taper{{ratio, ratio}, 0.f});
}

void addBlob(MeshBuilder& b, glm::vec3 centre, glm::vec3 size, int rings, int segments, Color color,
             glm::quat rotation) {
    // Radius 0.5 makes the sphere one unit across, so size means full diameters: 0.1 gives a
    // radius of 0.05.
    b.add(*Mesh::sphere(0.5f, rings, segments), placement(centre, rotation, size), color);
}

void addCone(MeshBuilder& b, glm::vec3 base, float radius, float height, int segments, Color color,
             glm::quat rotation) {
    glm::vec3 centre = base + rotation * glm::vec3(0.f, height * 0.5f, 0.f);
    b.add(*Mesh::cone(radius, height, segments), placement(centre, rotation), color);
}

void addFlat(MeshBuilder& b, glm::vec2 from, glm::vec2 to, float y, Color color) {
    // Sorting the corners lets them come in any order and keeps the scale from going negative,
    // which would mirror the plane. Each vec2's y holds a z coordinate.
    glm::vec2 lo = glm::min(from, to), hi = glm::max(from, to);
    glm::vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    b.add(*Mesh::primitive(gridlock::PrimitiveShape::Plane),
          placement({mid.x, y, mid.y}, kNoTurn, {size.x, 1.f, size.y}), color);
}

}  // namespace Kestrel::Models
