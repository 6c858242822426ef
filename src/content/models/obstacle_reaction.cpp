#include "content/models/obstacle_reaction.h"

#include "content/models/model_parts.h"
#include "content/models/particle_effects.h"

namespace Kestrel::Models {

using gridlock::AnimatedProperty;
using gridlock::AnimationClip;
using gridlock::AnimationTrack;
using gridlock::Curve;

namespace {

// Out to the peak, a smaller swing back past rest, then rest.
Curve swing(float length, float peak) {
    return Curve({{0.f, 0.f, 0.f, 0.f},
                  {length * 0.25f, peak, 0.f, 0.f},
                  {length * 0.6f, -peak * 0.3f, 0.f, 0.f},
                  {length, 0.f, 0.f, 0.f}});
}

std::shared_ptr<AnimationClip> hitClip(const std::string& name, const std::string& bodyPath,
                                       const HitReaction& r, float leanX, float leanZ) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = r.length;
    AnimationTrack lean;
    lean.path = bodyPath;
    lean.property = AnimatedProperty::Rotation;
    lean.x = swing(r.length, leanX * r.leanDegrees);
    lean.z = swing(r.length, leanZ * r.leanDegrees);
    // Every axis is keyed: a reading of a tilted pose can come back as another set of
    // angles, so nothing is left to be read back.
    lean.y = Curve::linear(0.f, 0.f, r.length, 0.f);
    AnimationTrack squash;
    squash.path = bodyPath;
    squash.property = AnimatedProperty::Scale;
    float widen = 1.f + (1.f - r.squash) * 0.5f;
    squash.y = Curve({{0.f, 1.f, 0.f, 0.f},
                      {r.length * 0.2f, r.squash, 0.f, 0.f},
                      {r.length * 0.55f, 1.04f, 0.f, 0.f},
                      {r.length, 1.f, 0.f, 0.f}});
    squash.x = Curve({{0.f, 1.f, 0.f, 0.f},
                      {r.length * 0.2f, widen, 0.f, 0.f},
                      {r.length * 0.55f, 0.98f, 0.f, 0.f},
                      {r.length, 1.f, 0.f, 0.f}});
    squash.z = squash.x;
    clip->tracks = {lean, squash};
    return clip;
}

}  // namespace

std::shared_ptr<const gridlock::AnimatorController> obstacleHitController(
    const std::string& bodyPath, const HitReaction& reaction) {
    // Leaning away from a side: a positive turn about x tips the top towards +z, a positive
    // turn about z tips it towards -x.
    struct Side {
        const char* state;
        const char* trigger;
        float x, z;
    };
    const Side sides[] = {{"Hit Front", kCollidedFront, -1.f, 0.f},
                          {"Hit Left", kCollidedLeft, 0.f, -1.f},
                          {"Hit Back", kCollidedBack, 1.f, 0.f},
                          {"Hit Right", kCollidedRight, 0.f, 1.f}};
    auto c = std::make_shared<gridlock::AnimatorController>();
    c->states.push_back({"Idle", nullptr, 1.f});
    for (const Side& s : sides) {
        c->states.push_back({s.state, hitClip(s.state, bodyPath, reaction, s.x, s.z), 1.f});
        c->transitions.push_back({"", s.trigger, s.state});
        c->transitions.push_back({s.state, "", "Idle"});
    }
    return c;
}

ObstacleFrame makeObstacleFrame(gridlock::SceneObject& parent, const std::string& name,
                                const HitReaction& reaction, float dustHeight) {
    ObstacleFrame f;
    gridlock::SceneObject* model = addChild(parent, name);
    f.model.model = model;
    f.body = addChild(*model, "Body");
    f.model.animator =
        model->addComponent<gridlock::Animator>(obstacleHitController("Body", reaction));
    // Tipped back so that, turned to face the way the car came, the dust flies back at it.
    gridlock::SceneObject* dust =
        addChild(*model, "Collision Particle", {0.f, dustHeight, 0.f}, {-45.f, 0.f, 0.f});
    f.model.collisionParticle = dust->addComponent<gridlock::ParticleEmitter>(dustBurst());
    return f;
}

}  // namespace Kestrel::Models
