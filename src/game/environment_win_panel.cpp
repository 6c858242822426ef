/*
 * Runs the win screen from layout to fade-out. Show() sizes everything from the level, hides the
 * buttons and pops in the headline and the coin. While the reward is counted, SetCoinsAmount() and
 * BounceCoin() react to each coin, and ShowButtons() then brings the choices in step by step and
 * turns touch input back on. HideWinCanvas() fades the whole out, and Init() takes the look over
 * from another panel. Delayed steps capture Refs and test them, since their objects may be gone by
 * then.
 */
#include "game/environment_win_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ui_touch_handler.h"
#include "game/game_controller.h"
#include "platform/core/scene_object.h"
#include "store/currencies_controller.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

using gridlock::Ref;

namespace {

// Font sizes are whole numbers: the fraction is dropped.
float WholeFontSize(float size) {
    return std::floor(size);
}

// The triple-reward button's 3D box lies in the canvas plane; a box needs some depth, so it
// gets one canvas unit.
constexpr float kButtonColliderDepth = 1.f;

void Place(gridlock::RectNode& node, glm::vec2 size, glm::vec2 position) {
    node.setSize(size);
    node.setAnchoredPosition(position);
}

// The label's rectangle of the layout (3.5 u wide at 1.3 u) reaches past the button's rounded
// end at 2.5 u, and the label centred in it ran past the button's edge. It takes the part of
// the button right of the video icon instead (the icon ends at -0.5 u; a small gap on either
// side), at the layout's height and font size, lowered where the text would not fit that
// width.
void FitButtonLabel(gridlock::Text& label, float u) {
    constexpr float kIconRightEdge = -0.5f, kButtonEnd = 2.5f, kGap = 0.1f, kRoundedEnd = 0.3f;
    // With u = 50 the free strip runs from -20 to 110, so the label is 130 wide and centred at 45.
    const float left = (kIconRightEdge + kGap) * u;
    const float right = (kButtonEnd - kRoundedEnd) * u;
    const float width = right - left;
    Place(label.node(), {width, 2.5f * u}, {(left + right) * 0.5f, 0.f});
    label.setFontSize(WholeFontSize(0.32f * u * 2.5f));
    const float needed = label.preferredSize().x;
    // Text width grows roughly with font size, so the size is scaled by the ratio of the widths:
    // size 40 with 160 needed and 130 free gives 32.5, floored to 32.
    if (needed > width) label.setFontSize(WholeFontSize(label.fontSize() * width / needed));
}

}  // namespace

void EnvironmentWinPanel::Show(const Level& level) {
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    // The layout unit is a tenth of the board's shorter side in canvas units: a 5 by 7 board has a
    // 500 by 700 canvas and u = 50. Taking the shorter side keeps the elements in proportion on
    // long boards.
    const float u = 10.f * std::min(w, h);

    // BounceCoin() does nothing while this is set, so a flag left over from an earlier showing
    // would keep the coin still.
    isBouncingCoin = false;
    if (coinImage)
        if (Currency* coins = CurrenciesController::GetCurrency(Currency::Type::Coins);
            coins && coins->Icon())
            coinImage->setTexture(coins->Icon());

    // These stay inactive until ShowButtons() runs, after the reward has been counted. The list
    // holds plain pointers, and an unassigned part is skipped as null.
    for (gridlock::Component* part : std::initializer_list<gridlock::Component*>{
             getX3Button.get(), getX3ButtonText.get(), noThanksText.get()})
        if (part) part->object().setActive(false);
    if (coinsText) coinsText->setText("");

    if (winCanvas) winCanvas->object().setActive(true);
    // The fade starts from the group's present alpha, which is 0 after a completed
    // HideWinCanvas().
    if (winCanvasGroup) TweenExtensions::DOFade(*winCanvasGroup, 1.f, 0.5f);

    if (winCanvasRect) winCanvasRect->setSize({100.f * w, 100.f * h});
    if (perfectText) {
        Place(perfectText->node(), {10.f * u, 2.f * u}, {0.f, -u});
        perfectText->setFontSize(WholeFontSize(2.f * u / 200.f * 126.f));
    }
    // ShowWinPanel() reads CoinGatherPoint() right after this method to place the coin trigger, so
    // the picture must have its position by the time Show() returns.
    if (coinImage) Place(coinImage->node(), {1.2f * u, 1.2f * u}, {-u, -4.f * u});
    if (coinsText) {
        Place(coinsText->node(), {3.f * u, 1.4f * u}, {1.4f * u, -4.f * u});
        coinsText->setFontSize(WholeFontSize(0.625f * u * 1.4f));
    }
    if (getX3Button)
        if (auto* picture = getX3Button->getComponent<gridlock::RectNode>())
            Place(*picture, {5.f * u, 2.f * u}, {0.f, 2.f * u});
    if (buttonCollider) {
        buttonCollider->setSize({5.f * u, 2.f * u, kButtonColliderDepth});
        // The centre is half the height above the collider's origin, so the box spans 0 to 2 u
        // vertically.
        buttonCollider->setCenter({0.f, u, 0.f});
    }
    // The right edge is at -1.3 u + 0.8 u = -0.5 u, the value FitButtonLabel() has as
    // kIconRightEdge; the two must change together.
    if (videoImage) Place(videoImage->node(), {1.6f * u, 1.6f * u}, {-1.3f * u, 0.f});
    if (getX3ButtonText) FitButtonLabel(*getX3ButtonText, u);
    if (noThanksText) {
        const float height = 1.1f * u;
        // At u = 50 the height is 55 and the font size 39.6, floored to 39. The factor 0.694 is
        // half of 100 / 72, so the text is raised by about half its height, here 27.1.
        const float f = WholeFontSize(height / 100.f * 72.f);
        Place(noThanksText->node(), {10.f * u, height}, {0.f, f * 0.6944444f});
        noThanksText->setFontSize(f);
    }

    if (perfectText) {
        perfectText->transform().setLocalScale(glm::vec3(0.f));
        TweenExtensions::DOScale(*perfectText, 1.f, 1.f)->SetEasing(Ease::Type::BackOut);
    }
    if (coinImage) {
        coinImage->transform().setLocalScale(glm::vec3(0.f));
        Ref<gridlock::Image> image = coinImage;
        // The coin starts 0.3 s after the headline. Its scale is already zero, so it stays unseen
        // during the delay.
        Tween::DelayedCall(0.3f, [image] {
            if (image) TweenExtensions::DOScale(*image, 1.f, 1.f)->SetEasing(Ease::Type::BackOut);
        });
    }
}

namespace {

// Activates the no-thanks text from transparent and fades it in.
void BringInNoThanks(const Ref<gridlock::Text>& text) {
    // The text stays inactive through the delay, and its alpha is cleared before activation so
    // that it doesn't flash up opaque.
    Tween::DelayedCall(1.5f, [text] {
        if (!text) return;
        text->setAlpha(0.f);
        text->object().setActive(true);
        TweenExtensions::DOFade(*text, 1.f, 0.5f);
    });
}

gridlock::Graphic* ButtonPicture(gridlock::Button* button) {
    return button ? button->getComponent<gridlock::Image>() : nullptr;
}

void FadeInFromClear(gridlock::Graphic* graphic, std::function<void()> done = {}) {
    // The callback still runs when there is no graphic; otherwise a button without a picture would
    // leave touch input off.
    if (!graphic) {
        if (done) done();
        return;
    }
    graphic->setAlpha(0.f);
    auto tween = TweenExtensions::DOFade(*graphic, 1.f, 0.5f);
    if (done) tween->OnComplete(std::move(done));
}

}  // namespace

gridlock::Routine EnvironmentWinPanel::ShowButtons() {
    auto inputOn = [] { UITouchHandler::SetEnabled(true); };
    // CollectCoin() clears this flag straight after starting the routine, so the test has to come
    // before any wait. This branch starts both fades at once.
    if (GameController::skipp) {
        if (getX3Button) getX3Button->object().setActive(true);
        if (getX3ButtonText) getX3ButtonText->object().setActive(true);
        FadeInFromClear(ButtonPicture(getX3Button.get()), inputOn);
        FadeInFromClear(getX3ButtonText.get());
        BringInNoThanks(noThanksText);
        co_return;
    }
    // Counted from the start, the button and label turn active at 0.5 s, the picture fades in from
    // 1 s and touch input returns at its end at 1.5 s. The label fades in from 1.5 s, and the
    // no-thanks text, asked for at 2 s, appears from 3.5 s.
    co_await gridlock::WaitSeconds(0.5f);
    if (getX3Button) getX3Button->object().setActive(true);
    if (getX3ButtonText) getX3ButtonText->object().setActive(true);
    co_await gridlock::WaitSeconds(0.5f);
    FadeInFromClear(ButtonPicture(getX3Button.get()), inputOn);
    co_await gridlock::WaitSeconds(0.5f);
    FadeInFromClear(getX3ButtonText.get());
    co_await gridlock::WaitSeconds(0.5f);
    BringInNoThanks(noThanksText);
}

void EnvironmentWinPanel::HideWinCanvas() {
    isBouncingCoin = false;
    if (!winCanvasGroup) return;
    Ref<gridlock::Canvas> canvas = winCanvas;
    // The canvas is switched off only once the fade has ended, as doing it earlier would cut the
    // fade short.
    TweenExtensions::DOFade(*winCanvasGroup, 0.f, 0.5f)->OnComplete([canvas] {
        if (canvas) canvas->object().setActive(false);
    });
}

void EnvironmentWinPanel::SetCoinsAmount(int amount) {
    if (coinsText) coinsText->setText("+" + std::to_string(amount));
}

void EnvironmentWinPanel::BounceCoin() {
    // Coins that arrive during the 0.2 s of a bounce don't restart it; their count is still shown,
    // because SetCoinsAmount() is a separate call.
    if (isBouncingCoin || !coinsText || !coinImage) return;
    isBouncingCoin = true;
    Ref<EnvironmentWinPanel> self(this);
    TweenExtensions::DOScale(*coinsText, 1.2f, 0.1f);
    TweenExtensions::DOScale(*coinImage, 1.2f, 0.1f)->OnComplete([self] {
        if (!self || !self->coinsText || !self->coinImage) return;
        TweenExtensions::DOScale(*self->coinsText, 1.f, 0.1f);
        TweenExtensions::DOScale(*self->coinImage, 1.f, 0.1f)->OnComplete([self] {
            // The flag is cleared when the coin is back at scale 1, so the next bounce starts from
            // rest.
            if (self) self->isBouncingCoin = false;
        });
    });
}

glm::vec3 EnvironmentWinPanel::CoinGatherPoint() const {
    // Without a coin picture the coins gather at the panel's own position.
    return coinImage ? coinImage->transform().position() : transform().position();
}

void EnvironmentWinPanel::Init(const EnvironmentWinPanel& ref) {
    // No bounce has been started for the look taken over here, so the next coin is free to bounce.
    isBouncingCoin = false;
    if (winCanvas && ref.winCanvas)
        winCanvas->object().setActive(ref.winCanvas->object().activeSelf());
    if (winCanvasRect && ref.winCanvasRect) winCanvasRect->setSize(ref.winCanvasRect->size());
    if (winCanvasGroup && ref.winCanvasGroup) winCanvasGroup->setAlpha(ref.winCanvasGroup->alpha());
    // Copies the rectangle's size and the font size only; the text and its anchored position stay
    // the target's own.
    auto copyText = [](const Ref<gridlock::Text>& to, const Ref<gridlock::Text>& from) {
        if (!to || !from) return;
        to->node().setSize(from->node().size());
        to->setFontSize(from->fontSize());
    };
    copyText(perfectText, ref.perfectText);
    copyText(noThanksText, ref.noThanksText);
    if (getX3ButtonText && ref.getX3ButtonText)
        getX3ButtonText->setFontSize(ref.getX3ButtonText->fontSize());
    auto* picture = getX3Button ? getX3Button->getComponent<gridlock::RectNode>() : nullptr;
    auto* refPicture =
        ref.getX3Button ? ref.getX3Button->getComponent<gridlock::RectNode>() : nullptr;
    if (picture && refPicture) picture->setSize(refPicture->size());
    if (buttonCollider && ref.buttonCollider) {
        buttonCollider->setSize(ref.buttonCollider->size());
        buttonCollider->setCenter(ref.buttonCollider->center());
    }
}

bool EnvironmentWinPanel::ButtonsShown() const {
    // The no-thanks text is activated last, 1.5 s after BringInNoThanks() is called, so this turns
    // true only after that delay.
    return getX3Button && getX3Button->object().activeInHierarchy() && noThanksText &&
           noThanksText->object().activeInHierarchy();
}

}  // namespace Kestrel
