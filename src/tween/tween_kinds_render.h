#pragma once
// Kinds and operations on render targets: a material's colour or float property, a
// renderer's property block, and waits for an animator or a particle system to finish.
// Properties are named by id (gridlock::Shader::propertyToId), as hot code names them.
//
// The material kinds belong to no scene object: they stay valid as long as they hold their
// material (they share it, so it cannot go away under them). The waits hold their target by a
// checked handle; a target that is gone counts as finished.

#include <memory>

#include "platform/core/color.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/property_block.h"
#include "tween/tween_case_function.h"
#include "tween/tween_types.h"

namespace Kestrel {

class TweenCaseMaterialColor final
    : public TweenCaseFunction<std::shared_ptr<gridlock::Material>, gridlock::Color> {
  public:
    TweenCaseMaterialColor(std::shared_ptr<gridlock::Material> material, int colorID,
                           gridlock::Color resultValue);
    // A null material animates nothing: the case goes at its first tick.
    bool Validate() override { return tweenObject != nullptr; }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    int colorID;
};

class TweenCaseMaterialFloat final
    : public TweenCaseFunction<std::shared_ptr<gridlock::Material>, float> {
  public:
    TweenCaseMaterialFloat(std::shared_ptr<gridlock::Material> material, int floatID,
                           float resultValue);
    bool Validate() override { return tweenObject != nullptr; }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    int floatID;
};

// Every tick fetches the renderer's block into the caller's block object, sets the property
// and gives the block back, so other properties of the block set meanwhile survive. The start
// value is the block's as handed over (fill it from the renderer first to start from there).
template <class TValue>
class PropertyBlockTweenCase : public TweenCaseFunction<gridlock::MeshRenderer*, TValue> {
  public:
    PropertyBlockTweenCase(gridlock::MeshRenderer& renderer, int id,
                           std::shared_ptr<gridlock::PropertyBlock> block, TValue result)
        : TweenCaseFunction<gridlock::MeshRenderer*, TValue>(&renderer, result),
          materialPropertyBlock(block ? std::move(block)
                                      : std::make_shared<gridlock::PropertyBlock>()),
          propertyID(id),
          renderer_(&renderer) {
        this->parentObject = &renderer.object();
    }
    bool Validate() override { return static_cast<bool>(renderer_); }

    std::shared_ptr<gridlock::PropertyBlock> materialPropertyBlock;
    int propertyID;

  protected:
    template <class Write>
    void writeThrough(Write write) {
        this->tweenObject->getPropertyBlock(*materialPropertyBlock);
        write(*materialPropertyBlock);
        this->tweenObject->setPropertyBlock(*materialPropertyBlock);
    }

  private:
    gridlock::Ref<gridlock::MeshRenderer> renderer_;
};

class TweenCasePropertyBlockColor final : public PropertyBlockTweenCase<gridlock::Color> {
  public:
    TweenCasePropertyBlockColor(gridlock::MeshRenderer& renderer, int colorID,
                                std::shared_ptr<gridlock::PropertyBlock> block,
                                gridlock::Color resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

class TweenCasePropertyBlockFloat final : public PropertyBlockTweenCase<float> {
  public:
    TweenCasePropertyBlockFloat(gridlock::MeshRenderer& renderer, int floatID,
                                std::shared_ptr<gridlock::PropertyBlock> block, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// Runs until the animator's clip is no longer playing; completion writes nothing.
class AnimationWaitTweenCase final : public TweenCase {
  public:
    explicit AnimationWaitTweenCase(gridlock::Animator& animator);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override {}

    gridlock::Ref<gridlock::Animator> tweenObject;
};

// Runs until the particle system, with its children, has nothing alive.
class ParticleSystemWaitTweenCase final : public TweenCase {
  public:
    explicit ParticleSystemWaitTweenCase(gridlock::ParticleEmitter& particleSystem);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override {}

    gridlock::Ref<gridlock::ParticleEmitter> tweenObject;
};

namespace TweenExtensions {

TweenCasePtr DOColor(std::shared_ptr<gridlock::Material> tweenObject, int colorID,
                     gridlock::Color resultValue, float time, float delay = 0.f,
                     bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DoFloat(std::shared_ptr<gridlock::Material> tweenObject, int floatId,
                     float resultValue, float time, float delay = 0.f, bool unscaledTime = false,
                     TweenType tweenType = TweenType::Frame);
// A null block starts from an empty one of the case's own.
TweenCasePtr DOPropertyBlockColor(gridlock::MeshRenderer& tweenObject, int colorID,
                                  std::shared_ptr<gridlock::PropertyBlock> materialPropertyBlock,
                                  gridlock::Color resultValue, float time, float delay = 0.f,
                                  bool unscaledTime = false,
                                  TweenType tweenType = TweenType::Frame);
TweenCasePtr DOPropertyBlockFloat(gridlock::MeshRenderer& tweenObject, int floatID,
                                  std::shared_ptr<gridlock::PropertyBlock> materialPropertyBlock,
                                  float resultValue, float time, float delay = 0.f,
                                  bool unscaledTime = false,
                                  TweenType tweenType = TweenType::Frame);
TweenCasePtr WaitForEnd(gridlock::Animator& tweenObject, float delay = 0.f,
                        bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr WaitForEnd(gridlock::ParticleEmitter& tweenObject, float delay = 0.f,
                        bool unscaledTime = false, TweenType tweenType = TweenType::Frame);

}  // namespace TweenExtensions

}  // namespace Kestrel
