#pragma once
// Kinds and operations on the interface toolkit: a rectangle's anchored position and size,
// a graphic's colour and alpha, an image's fill, a text's font size, a layout element's
// preferred height and a transparency group's opacity. An operation on a graphic (image or
// text) that animates a rectangle acts on the graphic's own rect node.
//
// The engine has no separate sprite or 3D text: both are an image or a text on a world-space
// canvas, so their colour, fade and whole-number font size are the graphic and text
// operations here.

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/curve.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "platform/ui/transparency_group.h"
#include "tween/tween_component_case.h"
#include "tween/tween_types.h"

namespace Kestrel {

// What the rectangle operations animate: a rect node, named by itself or by a graphic on it.
class RectTarget {
  public:
    RectTarget(gridlock::RectNode& node) : node_(&node) {}              // NOLINT
    RectTarget(gridlock::Graphic& graphic) : node_(&graphic.node()) {}  // NOLINT

    gridlock::RectNode& node() const { return *node_; }

  private:
    gridlock::RectNode* node_;
};

class TweenCaseAnchoredPosition final : public ComponentTweenCase<gridlock::RectNode, glm::vec2> {
  public:
    TweenCaseAnchoredPosition(RectTarget target, glm::vec2 resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// The anchored position with its depth.
class TweenCaseAnchoredPosition3D final : public ComponentTweenCase<gridlock::RectNode, glm::vec3> {
  public:
    TweenCaseAnchoredPosition3D(RectTarget target, glm::vec3 resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// x is a plain lerp; y heads for resultValue.y scaled by the curve at the raw progress, so
// the curve shapes the path (a hop) while the easing sets the pace.
class TweenCaseAnchoredPositionWithVerticalOffset final
    : public ComponentTweenCase<gridlock::RectNode, glm::vec2> {
  public:
    TweenCaseAnchoredPositionWithVerticalOffset(RectTarget target, glm::vec2 resultValue,
                                                gridlock::Curve verticalOffset);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Curve verticalOffset;
};

// A fresh random point inside the unit circle every tick, scaled by magnitude and the eased
// progress, about the anchored position held at creation.
class TweenCaseAnchoredPositionShake final : public TweenCase {
  public:
    TweenCaseAnchoredPositionShake(RectTarget target, float magnitude);
    bool Validate() override { return static_cast<bool>(target_); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::RectNode* tweenObject;
    glm::vec2 startPosition;
    float magnitude;

  private:
    gridlock::Ref<gridlock::RectNode> target_;
};

// The rectangle's size (not its size delta: the same under centred anchors, and what the
// eye sees under stretched ones).
class TweenCaseSize final : public ComponentTweenCase<gridlock::RectNode, glm::vec2> {
  public:
    TweenCaseSize(RectTarget target, glm::vec2 resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// To the size at creation times a factor.
class TweenCaseSizeScale final : public ComponentTweenCase<gridlock::RectNode, glm::vec2> {
  public:
    TweenCaseSizeScale(RectTarget target, float factor);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

class TweenCasePreferredHeight final : public ComponentTweenCase<gridlock::LayoutElement, float> {
  public:
    TweenCasePreferredHeight(gridlock::LayoutElement& target, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

class TweenCaseGraphicColor final : public ComponentTweenCase<gridlock::Graphic, gridlock::Color> {
  public:
    TweenCaseGraphicColor(gridlock::Graphic& target, gridlock::Color resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// Alpha only: red, green and blue are read back every tick, so a colour change made
// meanwhile survives the fade.
class TweenCaseGraphicFade final : public ComponentTweenCase<gridlock::Graphic, float> {
  public:
    TweenCaseGraphicFade(gridlock::Graphic& target, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

class TweenCaseFillAmount final : public ComponentTweenCase<gridlock::Image, float> {
  public:
    TweenCaseFillAmount(gridlock::Image& target, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// A whole-number font size: each tick writes the lerp truncated toward zero.
class TweenCaseFontSize final : public ComponentTweenCase<gridlock::Text, int> {
  public:
    TweenCaseFontSize(gridlock::Text& target, int resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

// A float font size: ticks write whole values (the lerp truncated toward zero), completion
// writes the end value unrounded.
class TweenCaseRichTextFontSize final : public ComponentTweenCase<gridlock::Text, float> {
  public:
    TweenCaseRichTextFontSize(gridlock::Text& target, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

class TweenCaseGroupFade final : public ComponentTweenCase<gridlock::TransparencyGroup, float> {
  public:
    TweenCaseGroupFade(gridlock::TransparencyGroup& target, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

namespace TweenExtensions {

TweenCasePtr DOAnchoredPosition(RectTarget tweenObject, glm::vec2 resultValue, float time,
                                float delay = 0.f, bool unscaledTime = false,
                                TweenType tweenType = TweenType::Frame);
TweenCasePtr DOAnchoredPosition(RectTarget tweenObject, glm::vec3 resultValue, float time,
                                float delay = 0.f, bool unscaledTime = false,
                                TweenType tweenType = TweenType::Frame);
TweenCasePtr DOAnchoredPositionWithVerticalOffset(gridlock::RectNode& tweenObject,
                                                  glm::vec2 resultValue,
                                                  gridlock::Curve verticalOffset, float time,
                                                  float delay = 0.f, bool unscaledTime = false,
                                                  TweenType tweenType = TweenType::Frame);
TweenCasePtr DOAnchoredPositionShake(RectTarget tweenObject, float magnitude, float time,
                                     float delay = 0.f, bool unscaledTime = false,
                                     TweenType tweenType = TweenType::Frame);
TweenCasePtr DOSizeScale(RectTarget tweenObject, float resultValue, float time, float delay = 0.f,
                         bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
// x and y of resultValue are the size.
TweenCasePtr DOSize(RectTarget tweenObject, glm::vec3 resultValue, float time, float delay = 0.f,
                    bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOPreferredHeight(gridlock::LayoutElement& tweenObject, float resultValue, float time,
                               float delay = 0.f, bool unscaledTime = false,
                               TweenType tweenType = TweenType::Frame);
TweenCasePtr DOColor(gridlock::Graphic& tweenObject, gridlock::Color resultValue, float time,
                     float delay = 0.f, bool unscaledTime = false,
                     TweenType tweenType = TweenType::Frame);
TweenCasePtr DOFade(gridlock::Graphic& tweenObject, float resultValue, float time,
                    float delay = 0.f, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Frame);
TweenCasePtr DOFillAmount(gridlock::Image& tweenObject, float resultValue, float time,
                          float delay = 0.f, bool unscaledTime = false,
                          TweenType tweenType = TweenType::Frame);
// An int end value animates whole font sizes; a float one whole steps with an exact end.
TweenCasePtr DOFontSize(gridlock::Text& tweenObject, int resultValue, float time, float delay = 0.f,
                        bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOFontSize(gridlock::Text& tweenObject, float resultValue, float time,
                        float delay = 0.f, bool unscaledTime = false,
                        TweenType tweenType = TweenType::Frame);
TweenCasePtr DOFade(gridlock::TransparencyGroup& tweenObject, float resultValue, float time,
                    float delay = 0.f, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Frame);

}  // namespace TweenExtensions

}  // namespace Kestrel
