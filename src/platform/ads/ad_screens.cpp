// What the simulated ads look like: the full-screen test ad (a card naming the network and
// the format, a countdown, a close control once the ad may be closed), the consent dialog,
// and the bars banners show as.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/io/settings.h"
#include "platform/ui/ui.h"

namespace gridlock {

namespace {

// Banners stay below a full-screen ad, and the consent form uses one more than this value.
constexpr int kScreenSortOrder = 1000;  // over every page of the game
constexpr int kBannerSortOrder = 900;
// Both closable times are upper limits: present() shortens them to the ad's duration when that is
// smaller.
constexpr double kInterstitialClosableAfter = 2.0;
constexpr double kRewardedClosableAfter = 3.0;  // closing before the end forfeits the reward
constexpr double kCloseAfterEnd = 0.5;          // a viewer who waits closes a moment after the end
constexpr double kConsentAnswerAfter = 1.0;
constexpr float kPointsPerInch = 160.f;

const Color kBackdrop = Color::hex(0x10141c, 0.94f);
const Color kCard = Color::hex(0xf4f6fa);
const Color kInk = Color::hex(0x1d2433);
const Color kMuted = Color::hex(0x5b6478);
const Color kCloseColour = Color::hex(0x2f6fe4);

Color networkColour(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return Color::hex(0x1e8e3e);
        case AdNetwork::Meta:
            return Color::hex(0x1877f2);
        case AdNetwork::Pylon:
            return Color::hex(0x7b3fe4);
    }
    return kInk;
}

// Reached through perEngine, so it is empty again after each reset. A set screen also works as the
// lock that lets only one ad or form be up at a time.
struct ScreenState {
    Ref<SceneObject> screen;  // the full-screen ad or form on screen
    Ref<Canvas> banners;
};

// Both anchors are the same point, so the node keeps its given size instead of stretching with the
// parent, and the position is an offset from that point.
RectNode* node(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 position) {
    SceneObject* object = SceneObject::create(name, &parent);
    auto* n = object->addComponent<RectNode>();
    n->setAnchors(anchor, anchor);
    n->setSize(size);
    n->setAnchoredPosition(position);
    return n;
}

// Raycasts are off so that a caption lying over a button does not take the touch meant for the
// button.
Text* label(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, float fontSize, Color colour) {
    RectNode* n = node(name, parent, {0.5f, 0.5f}, size, position);
    auto* t = n->object().addComponent<Text>(text, fontSize);
    t->setColor(colour);
    t->setRaycastTarget(false);
    return t;
}

Button* textButton(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                   const std::string& text, Color colour) {
    RectNode* n = node(name, parent, {0.5f, 0.5f}, size, position);
    n->object().addComponent<Image>(colour);
    label("Label", n->transform(), {0.f, 0.f}, size, text, 52.f, Color::white());
    return n->object().addComponent<Button>();
}

// A screen-wide canvas kept across scene loads, fitted so that the whole card shows on any
// screen shape, with a backdrop that takes every touch meant for the game below.
Canvas* screenCanvas(const std::string& name, int sortOrder) {
    Canvas* canvas = Canvas::create(name, CanvasMode::ScreenSpace);
    canvas->setSortOrder(sortOrder);
    if (auto* scaler = canvas->getComponent<ReferenceScaler>()) scaler->setFitInside(true);
    Engine::current().keepAcrossLoads(canvas->object());
    SceneObject* backdrop = SceneObject::create("Backdrop", &canvas->transform());
    backdrop->addComponent<RectNode>()->stretchToParent();
    backdrop->addComponent<Image>(kBackdrop);
    return canvas;
}

// Runs one full-screen ad: its countdown, its end, its close.
class FullScreenAdScreen final : public Component {
  public:
    AdSimulation::FullScreenAd ad;
    double duration = 5.0;
    double closableAfter = 2.0;
    bool viewerSkips = false;
    Ref<Text> countdown;
    Ref<Button> close;

    // closed_ is set first, so a second call does nothing. The screen slot is emptied before
    // onClosed runs, which lets that callback present the next ad at once. The value passed on
    // tells whether the end was reached.
    void Close() {
        if (closed_) return;
        closed_ = true;
        perEngine<ScreenState>().screen.reset();
        destroy(&object());
        if (ad.onClosed) ad.onClosed(ended_);
    }

  protected:
    // The clock starts with the first frame, not when the component is made, so time spent before
    // that frame does not shorten the ad.
    void onFirstFrame() override { start_ = Time::realtimeSinceStartup(); }

    void onFrame() override {
        if (closed_) return;
        const double t = Time::realtimeSinceStartup() - start_;
        // Setting ended_ before the call makes onEnd run once only. This step comes before the
        // closing step below, so a long frame that jumps past both times still reports the end
        // first and then closes as watched.
        if (!ended_ && t >= duration) {
            ended_ = true;
            if (ad.onEnd) ad.onEnd();
            // onEnd may itself have led to Close(), and then there is nothing left to update.
            if (closed_) return;
        }
        // Rounding up keeps the last second at 1: with a duration of 5, a time of 4.2 leaves 0.8
        // and shows 1. The max stops a late frame from giving a negative count.
        const int left = static_cast<int>(std::ceil(std::max(0.0, duration - t)));
        // The texts change once a second at most.
        const int shownState = ended_ ? -1 : left;
        const bool closable = ended_ || t >= closableAfter;
        if (shownState != shownState_ || closable != shownClosable_) {
            shownState_ = shownState;
            shownClosable_ = closable;
            Refresh(left, closable);
        }
        // With a duration of 5, a skipping viewer closes a rewarded ad at 2.5, normally before the
        // end, so onClosed gets false. Other ads close at 5.5, after onEnd has run.
        if (AdSimulation::closesByItself()) {
            const double closeAt =
                ad.rewarded && viewerSkips ? duration * 0.5 : duration + kCloseAfterEnd;
            if (t >= closeAt) Close();
        }
    }

  private:
    // Called only when the shown second, the ended state or the closable state changes. The button
    // reads "Skip" only on a rewarded ad that has not ended, as closing it then gives up the
    // reward.
    void Refresh(int left, bool closable) {
        if (countdown) {
            if (ended_)
                countdown->setText(ad.rewarded ? "Reward earned" : "Ad finished");
            else
                countdown->setText((ad.rewarded ? "Reward in " : "Ad ends in ") +
                                   std::to_string(left) + " s");
        }
        if (close) {
            close->object().setActive(closable);
            if (Text* text = close->object().getComponentInChildren<Text>(true))
                text->setText(ended_ || !ad.rewarded ? "Close" : "Skip");
        }
    }

    double start_ = 0.0;
    int shownState_ = -2;
    bool shownClosable_ = false;
    bool ended_ = false;
    bool closed_ = false;
};

const char* formatNote(const AdSimulation::FullScreenAd& ad) {
    return ad.rewarded ? "Watch to the end for the reward" : "This ad can be closed shortly";
}

}  // namespace

// The consent form takes the same slot, so this is also true while the form is up.
bool AdSimulation::fullScreenShowing() {
    return static_cast<bool>(perEngine<ScreenState>().screen);
}

// Builds the card, hands the ad to a FullScreenAdScreen on the canvas and takes the slot. When it
// returns false nothing has been built and none of the ad's callbacks will run.
bool AdSimulation::present(FullScreenAd ad) {
    ScreenState& s = perEngine<ScreenState>();
    if (s.screen || !Engine::exists()) return false;
    Canvas* canvas = screenCanvas("[Test Ad]", kScreenSortOrder);
    Transform& card =
        node("Card", canvas->transform(), {0.5f, 0.5f}, {880.f, 1100.f}, {0.f, 0.f})->transform();
    card.object().addComponent<Image>(kCard);
    RectNode* stripe = node("Stripe", card, {0.5f, 1.f}, {880.f, 150.f}, {0.f, -75.f});
    stripe->object().addComponent<Image>(networkColour(ad.network))->setRaycastTarget(false);
    label("Test Ad", stripe->transform(), {0.f, 0.f}, {800.f, 120.f}, "TEST AD", 72.f,
          Color::white());
    label("Network", card, {0.f, 260.f}, {820.f, 120.f}, adNetworkTitle(ad.network), 78.f, kInk);
    label("Format", card, {0.f, 130.f}, {820.f, 100.f}, ad.format, 64.f, networkColour(ad.network));
    label("Note", card, {0.f, 10.f}, {820.f, 90.f}, formatNote(ad), 40.f, kMuted);
    Text* countdown = label("Countdown", card, {0.f, -160.f}, {820.f, 110.f}, "", 60.f, kInk);
    Button* close = textButton("Close", card, {0.f, -400.f}, {420.f, 130.f}, "Close", kCloseColour);
    // Hidden until Refresh finds the ad closable.
    close->object().setActive(false);

    auto* screen = canvas->object().addComponent<FullScreenAdScreen>();
    const bool rewarded = ad.rewarded;
    screen->duration =
        Settings::getFloat(rewarded ? "ads.rewardedSeconds" : "ads.interstitialSeconds");
    // A rewarded ad of 1 second can be closed at 1, not at 3, so the closable time never lies
    // beyond the end.
    screen->closableAfter =
        std::min(screen->duration, rewarded ? kRewardedClosableAfter : kInterstitialClosableAfter);
    screen->viewerSkips = behaviour(ad.network).skipsRewarded;
    screen->countdown = countdown;
    screen->close = close;
    // Taken out before the ad is moved into the component, because the impression is scheduled on
    // its own below.
    std::function<void()> impression = std::move(ad.onImpression);
    screen->ad = std::move(ad);
    Ref<FullScreenAdScreen> ref(screen);
    // The handler holds a checked Ref instead of the raw pointer, so a tap that arrives once the
    // screen is gone does nothing.
    close->onClick().add([ref] {
        if (ref) ref->Close();
    });
    s.screen = &canvas->object();
    // A delay of 0 still waits for the timeline, so the caller has the result of present() before
    // the impression is reported.
    if (impression) after(0.0, std::move(impression));
    return true;
}

// Shares the slot with full-screen ads: it returns false while one is up, and done is then never
// called.
bool AdSimulation::presentConsentForm(std::function<void(bool consented)> done) {
    ScreenState& s = perEngine<ScreenState>();
    if (s.screen || !Engine::exists()) return false;
    Canvas* canvas = screenCanvas("[Consent Form]", kScreenSortOrder + 1);
    Transform& card =
        node("Card", canvas->transform(), {0.5f, 0.5f}, {860.f, 700.f}, {0.f, 0.f})->transform();
    card.object().addComponent<Image>(kCard);
    label("Title", card, {0.f, 250.f}, {780.f, 110.f}, "Privacy choices", 72.f, kInk);
    Text* body = label("Body", card, {0.f, 60.f}, {760.f, 240.f},
                       "The game's test ad networks ask for your consent to show personalised "
                       "ads.",
                       42.f, kMuted);
    body->setWrap(true);
    Button* yes =
        textButton("Consent", card, {0.f, -150.f}, {560.f, 120.f}, "Consent", kCloseColour);
    Button* no =
        textButton("Do not consent", card, {0.f, -285.f}, {560.f, 110.f}, "Do not consent", kMuted);

    // One answer, whichever comes first: a button, or the scripted viewer.
    auto answered = std::make_shared<bool>(false);
    Ref<SceneObject> form(&canvas->object());
    auto answer = [answered, form, done = std::move(done)](bool consented) {
        if (*answered) return;
        *answered = true;
        // The slot is freed before done runs, so the answer can lead straight to an ad.
        perEngine<ScreenState>().screen.reset();
        if (form) destroy(form.get());
        if (done) done(consented);
    };
    yes->onClick().add([answer] { answer(true); });
    no->onClick().add([answer] { answer(false); });
    // The scripted viewer always consents, unless a button was pressed first.
    if (closesByItself()) after(kConsentAnswerAfter, [answer] { answer(true); });
    s.screen = form;
    return true;
}

// Returns null when there is no engine. Without a parent, the bar goes on a shared canvas that is
// made on first use and then reused by later banners.
SceneObject* AdSimulation::makeBannerBar(AdNetwork network, const std::string& text,
                                         glm::vec2 points, Transform* parent) {
    if (!Engine::exists()) return nullptr;
    ScreenState& s = perEngine<ScreenState>();
    if (!parent) {
        if (!s.banners) {
            s.banners = Canvas::create("[Ad Banners]", CanvasMode::ScreenSpace);
            s.banners->setSortOrder(kBannerSortOrder);
            Engine::current().keepAcrossLoads(s.banners->object());
        }
        parent = &s.banners->transform();
    }
    Canvas* canvas = parent->object().getComponentInParent<Canvas>();
    // Converts points to canvas units. At 320 dpi and a scale factor of 2 this is 320 / 160 / 2 =
    // 1, so a 50 point bar is 50 units high. The lower limit on the scale factor prevents a
    // division by zero.
    const float unitsPerPoint =
        Screen::dpi() / kPointsPerInch / (canvas ? std::max(canvas->scaleFactor(), 1e-3f) : 1.f);
    SceneObject* bar = SceneObject::create("Banner " + std::string(adNetworkKey(network)), parent);
    auto* n = bar->addComponent<RectNode>();
    // With anchors at both bottom corners the width follows the parent, and a width delta of 0
    // means exactly as wide as it. Otherwise the bar has a fixed size and is centred.
    if (points.x <= 0.f) {
        n->setAnchors({0.f, 0.f}, {1.f, 0.f});
        n->setSizeDelta({0.f, points.y * unitsPerPoint});
    } else {
        n->setAnchors({0.5f, 0.f}, {0.5f, 0.f});
        n->setSize(points * unitsPerPoint);
    }
    // The pivot is the middle of the bottom edge, so the bar grows upwards from the bottom of the
    // parent.
    n->setPivot({0.5f, 0.f});
    n->setAnchoredPosition({0.f, 0.f});
    bar->addComponent<Image>(networkColour(network));
    SceneObject* caption = SceneObject::create("Caption", &bar->transform());
    caption->addComponent<RectNode>()->stretchToParent();
    // The text takes 45% of the bar's height, up to 40: a bar of 50 units gets 22.5, while one of
    // 250 would get 112.5 and is held at 40.
    auto* t = caption->addComponent<Text>(text, std::min(40.f, points.y * unitsPerPoint * 0.45f));
    t->setColor(Color::white());
    t->setRaycastTarget(false);
    return bar;
}

}  // namespace gridlock
