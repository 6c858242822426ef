#pragma once
// Vertical scrolling of a content node inside a viewport node (which clips it). Drags move
// the content; its offset is kept between 0 (top shown) and the content's overflow. The
// content is expected to hang from the top of the viewport (anchors and pivot at the top).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui_pointer_handler.h"

namespace gridlock {

class RectNode;

class ScrollView : public Component, public UiPointerHandler {
  public:
    void setViewport(RectNode* viewport);
    void setContent(RectNode* content);
    RectNode* viewport() const { return viewport_.get(); }
    RectNode* content() const { return content_.get(); }

    // How far the content is moved up, canvas units, 0..maxOffset().
    float offset() const;
    float maxOffset() const;
    void setOffset(float offset);
    // 1 shows the top, 0 the bottom (1 when nothing overflows).
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);

    void onPointerDrag(const PointerEvent& e) override;

  private:
    Ref<RectNode> viewport_;
    Ref<RectNode> content_;
};

}  // namespace gridlock
