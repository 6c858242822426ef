/*
 * Lays out, shows, pulses and fades the title screen that lies over the board. Sizes come either
 * from the level, at 100 canvas units per cell, or from another panel. Showing it runs a chain in
 * which each step starts from the end of the one before: title fade, touch input on, text pop,
 * first shrink, then the endless pulse. Callbacks hold a Ref to the panel and test it, because the
 * panel or its text may be gone when they run.
 */
#include "game/environment_start_panel.h"

#include <algorithm>
#include <cmath>

#include "board/ui_touch_handler.h"
#include "platform/core/scene_object.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

using gridlock::Ref;

int FontSizeForHeight(float height, float factor) {
    // The fraction is dropped: on a board whose shorter side is 5 cells the text is 100 units
    // tall, and 100 / 200 * 126 gives 63; at 6 cells 75.6 becomes 75.
    return static_cast<int>(std::floor(height / 200.f * factor));
}

bool EnvironmentStartPanel::PanelActive() const {
    return startCanvas && startCanvas->object().activeInHierarchy();
}

void EnvironmentStartPanel::Init(const Level& level) {
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    const float m = std::min(w, h);
    if (startCanvasGroup) startCanvasGroup->setAlpha(1.f);
    if (startCanvasRect) startCanvasRect->setSize({100.f * w, 100.f * h});
    if (titleImage) titleImage->node().setSize({100.f * m, 50.f * m});
    if (tapToPlayText) {
        tapToPlayText->node().setSize({100.f * m, 20.f * m});
        tapToPlayText->setFontSize(static_cast<float>(FontSizeForHeight(20.f * m, 126.f)));
    }
}

void EnvironmentStartPanel::Init(const EnvironmentStartPanel& ref) {
    // The canvas state is copied first because PanelActive() below reads it to decide whether the
    // pulse has to start here.
    if (startCanvas && ref.startCanvas)
        startCanvas->object().setActive(ref.startCanvas->object().activeSelf());
    if (startCanvasRect && ref.startCanvasRect)
        startCanvasRect->setSize(ref.startCanvasRect->size());
    if (startCanvasGroup && ref.startCanvasGroup)
        startCanvasGroup->setAlpha(ref.startCanvasGroup->alpha());
    if (titleImage && ref.titleImage) titleImage->node().setSize(ref.titleImage->node().size());
    if (tapToPlayText && ref.tapToPlayText) {
        tapToPlayText->node().setSize(ref.tapToPlayText->node().size());
        tapToPlayText->setFontSize(ref.tapToPlayText->fontSize());
    }
    if (PanelActive() && isActiveAndEnabled()) startRoutine(TapTextScale());
}

void EnvironmentStartPanel::ShowStartPanel() {
    if (startCanvas) startCanvas->object().setActive(true);
    if (titleImage) titleImage->setAlpha(0.f);
    if (tapToPlayText) tapToPlayText->transform().setLocalScale(glm::vec3(0.f));
    Ref<EnvironmentStartPanel> self(this);
    if (!titleImage) return;
    TweenExtensions::DOFade(*titleImage, 1.f, 0.5f)->OnComplete([self] {
        // Comes before the check of the panel, so that touch input returns even when the panel has
        // gone during the fade.
        UITouchHandler::SetEnabled(true);
        if (!self || !self->tapToPlayText) return;
        TweenExtensions::DOScale(*self->tapToPlayText, 1.f, 2.f)
            ->SetEasing(Ease::Type::BackOut)
            ->OnComplete([self] {
                if (!self || !self->PanelActive() || !self->tapToPlayText) return;
                // Going from 1 to 0.9 is half the way of a full shrink from 1.1 to 0.9, so it
                // takes half the time, 0.75 s of 1.5 s, and the loop then starts with growth.
                TweenExtensions::DOScale(*self->tapToPlayText, self->shrinkageScale,
                                         self->shrinkageDuration / 2.f)
                    ->SetEasing(Ease::Type::SineOut)
                    ->OnComplete([self] {
                        if (self && self->PanelActive() && self->isActiveAndEnabled())
                            self->startRoutine(self->TapTextScale());
                    });
            });
    });
}

gridlock::Routine EnvironmentStartPanel::TapTextScale() {
    // The canvas is tested once per round, so a pulse under way when the canvas goes inactive
    // still finishes its round.
    while (PanelActive() && tapToPlayText) {
        TweenExtensions::DOScale(*tapToPlayText, growthScale, growthDuration)
            ->SetEasing(growthEasing);
        co_await gridlock::WaitSeconds(growthDuration);
        if (!tapToPlayText) co_return;
        TweenExtensions::DOScale(*tapToPlayText, shrinkageScale, shrinkageDuration)
            ->SetEasing(shrinkageEasing);
        co_await gridlock::WaitSeconds(shrinkageDuration);
    }
}

void EnvironmentStartPanel::FadeOut(float blendDuration) {
    // Changes the alpha alone; the canvas stays active.
    if (startCanvasGroup) TweenExtensions::DOFade(*startCanvasGroup, 0.f, blendDuration);
}

}  // namespace Kestrel
