/*
 * Turns ad requests into simulated loads and overlays and reports the results through callbacks
 * and signals. For full-screen ads, startLoad creates the object once the load is filled and hands
 * it to the caller, whose show call ends in present, which lets each ad on screen once. A banner
 * view exists before its load instead: it builds its bar at the first filled load and gives it up
 * in destroy. Failures known at once are still queued with a zero delay, so callers need not
 * expect an answer inside their own call.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace gridlock::mobile_ads {

namespace {

constexpr double kInitialisationSeconds = 0.3;

struct SdkState {
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> waiting;
};

// Why a load cannot even start, or empty.
std::string refusal(const std::string& adUnitId) {
    return adUnitId.empty() ? "The ad unit identifier is empty" : std::string();
}

}  // namespace

void initialize(std::function<void()> onInitialized) {
    SdkState& s = perEngine<SdkState>();
    if (s.initialized) {
        if (onInitialized) AdSimulation::after(0.0, std::move(onInitialized));
        return;
    }
    if (onInitialized) s.waiting.push_back(std::move(onInitialized));
    // Requests made while the timer runs only join the waiting list, so one timer answers all of
    // them.
    if (s.initializing) return;
    s.initializing = true;
    const int generation = AdSimulation::generation();
    AdSimulation::after(kInitialisationSeconds, [generation] {
        // The timer counts only for the generation it was started in; if the number has changed
        // since, it must not mark the present state as initialised.
        if (generation != AdSimulation::generation()) return;
        SdkState& now = perEngine<SdkState>();
        now.initialized = true;
        now.initializing = false;
        // The flags are set and the list is moved out before a callback runs. A callback that
        // calls initialize again is therefore queued separately and cannot grow the vector while
        // it is being walked.
        std::vector<std::function<void()>> waiting = std::move(now.waiting);
        for (auto& callback : waiting)
            callback();
    });
}

bool initialized() {
    return perEngine<SdkState>().initialized;
}

// `Ad` must derive from FullScreenAd and be constructible from the ad unit identifier alone. The
// callback receives either an ad and no error, or a null ad and an error.
template <class Ad>
void FullScreenAd::startLoad(
    const std::string& adUnitId,
    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    if (std::string why = refusal(adUnitId); !why.empty()) {
        AdSimulation::after(0.0, [done = std::move(done), why] {
            if (done) done(nullptr, AdError{why});
        });
        return;
    }
    AdSimulation::load(AdNetwork::AdMob,
                       [adUnitId, done = std::move(done)](bool filled, std::string error) {
                           // Without a callback there is nobody to own the ad, so none is created.
                           if (!done) return;
                           if (!filled) {
                               done(nullptr, AdError{error});
                               return;
                           }
                           auto ad = std::make_shared<Ad>(adUnitId);
                           ad->loaded_ = true;
                           done(ad, std::nullopt);
                       });
}

void FullScreenAd::present(std::function<void()> onReward) {
    // The lambdas below hold this pointer, which keeps the ad and its signals alive until the
    // overlay is done with them, even if the caller drops its own. It requires an ad owned by a
    // shared_ptr, as startLoad makes it; otherwise shared_from_this throws.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    if (!canShowAd()) {
        AdSimulation::after(0.0, [self] {
            self->failed_.invoke(self->loaded_ ? "The ad was shown already"
                                               : "The ad is not loaded");
        });
        return;
    }
    AdSimulation::FullScreenAd screen;
    screen.network = AdNetwork::AdMob;
    screen.format = format_;
    screen.rewarded = rewarded_;
    screen.onImpression = [self] { self->opened_.invoke(); };
    screen.onEnd = [onReward = std::move(onReward)] {
        if (onReward) onReward();
    };
    screen.onClosed = [self](bool) { self->closed_.invoke(); };
    if (!AdSimulation::present(std::move(screen))) {
        AdSimulation::after(
            0.0, [self] { self->failed_.invoke("Another full-screen ad is on screen"); });
        return;
    }
    // Set only after the overlay was accepted: an ad refused because another one is on screen
    // keeps canShowAd true and can be tried again.
    shown_ = true;
}

void InterstitialAd::load(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done) {
    startLoad<InterstitialAd>(adUnitId, std::move(done));
}

void RewardedInterstitialAd::load(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> done) {
    startLoad<RewardedInterstitialAd>(adUnitId, std::move(done));
}

void RewardedInterstitialAd::show(std::function<void(Reward)> onUserEarnedReward) {
    // The overlay reports only that the reward was earned, so the reward itself is the default
    // one, with an amount of 1.
    present([onUserEarnedReward = std::move(onUserEarnedReward)] {
        if (onUserEarnedReward) onUserEarnedReward(Reward{});
    });
}

void RewardedAd::load(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done) {
    startLoad<RewardedAd>(adUnitId, std::move(done));
}

void RewardedAd::show(std::function<void(Reward)> onUserEarnedReward) {
    present([onUserEarnedReward = std::move(onUserEarnedReward)] {
        if (onUserEarnedReward) onUserEarnedReward(Reward{});
    });
}

void AppOpenAd::load(const std::string& adUnitId, const AdRequest&,
                     std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done) {
    startLoad<AppOpenAd>(adUnitId, std::move(done));
}

// ---------------------------------------------------------------------------------------
// Banner views

namespace {
glm::vec2 points(AdSize size) {
    return size == AdSize::Banner ? glm::vec2(320.f, 50.f) : glm::vec2(300.f, 250.f);
}
}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition)
    : adUnitId_(std::move(adUnitId)), size_(size) {}

BannerView::~BannerView() {
    destroy();
}

void BannerView::loadAd(const AdRequest&) {
    if (life_->destroyed) return;
    // The callbacks below capture a bare `this`, and this weak pointer tells them whether it may
    // be used. Once the view is deleted, lock() gives null; once destroy() has run, the flag is
    // set. In both cases they leave without touching a member.
    std::weak_ptr<Life> life = life_;
    if (std::string why = refusal(adUnitId_); !why.empty()) {
        AdSimulation::after(0.0, [this, life, why] {
            if (auto alive = life.lock(); alive && !alive->destroyed) failed_.invoke(AdError{why});
        });
        return;
    }
    AdSimulation::load(AdNetwork::AdMob, [this, life](bool filled, std::string error) {
        auto alive = life.lock();
        if (!alive || alive->destroyed) return;
        if (!filled) {
            failed_.invoke(AdError{error});
            return;
        }
        // A later load keeps the existing bar and only raises the loaded event again. Without an
        // engine no bar can be built, but the event is still raised.
        if (!bar_ && Engine::exists()) {
            // Drawn into a canvas object of the SDK's own, as the SDK does everywhere.
            Canvas* display = Canvas::create(kDisplayObjectName, CanvasMode::ScreenSpace);
            display->setSortOrder(900);
            display_ = &display->object();
            bar_ = AdSimulation::makeBannerBar(
                AdNetwork::AdMob,
                size_ == AdSize::Banner ? "Test banner · AdMob" : "Test rectangle · AdMob",
                points(size_), &display->transform());
            // hide() may have been called while the load was running, so the new bar takes over
            // the remembered state instead of appearing.
            if (bar_) bar_->setActive(!hidden_);
        }
        loaded_.invoke();
    });
}

void BannerView::show() {
    hidden_ = false;
    if (bar_) bar_->setActive(true);
}

void BannerView::hide() {
    hidden_ = true;
    if (bar_) bar_->setActive(false);
}

void BannerView::destroy() {
    // The destructor calls this too, so a second run after an explicit destroy must do nothing.
    if (life_->destroyed) return;
    life_->destroyed = true;
    // Scene objects can be destroyed only while the engine exists; during a later teardown the
    // handles are merely dropped.
    if (Engine::exists()) {
        if (display_) gridlock::destroy(display_.get());
        if (bar_) gridlock::destroy(bar_.get());
    }
    display_.reset();
    bar_.reset();
}

bool BannerView::isShowing() const {
    return !life_->destroyed && !hidden_ && bar_ && bar_->activeInHierarchy();
}

}  // namespace gridlock::mobile_ads
