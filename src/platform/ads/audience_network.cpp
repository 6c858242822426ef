/*
 * Presents the ad simulation through the interface of Meta's Audience Network: loads, full-screen
 * ads and banner bars are passed on to it, and results come back through the callbacks set on each
 * ad. Scheduled work holds a shared pointer to its ad, so ads must be owned by a shared_ptr.
 * Before a callback is made, the ad is checked again, as it may have been disposed of while
 * waiting.
 */
#include "platform/ads/audience_network.h"

#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace gridlock::audience_network {

namespace {
struct SdkState {
    bool initialized = false;
};
}  // namespace

void initialize() {
    perEngine<SdkState>().initialized = true;
}

bool initialized() {
    return perEngine<SdkState>().initialized;
}

void Ad::registerWith(SceneObject& object) {
    registered_ = true;
    owner_ = &object;
}

// An ad that was never registered only has to be undisposed; a registered one also needs its owner
// to be still there.
bool Ad::mayCallBack() const {
    return !disposed_ && (!registered_ || owner_);
}

// The captured pointer keeps the ad alive until the timeline runs, and the check is made at that
// moment, not when the work is scheduled.
void Ad::deliver(std::function<void(Ad&)> callback, double afterSeconds) {
    std::shared_ptr<Ad> self = shared_from_this();
    AdSimulation::after(afterSeconds, [self, callback = std::move(callback)] {
        if (self->mayCallBack()) callback(*self);
    });
}

void Ad::startLoad() {
    std::shared_ptr<Ad> self = shared_from_this();
    // This failure goes through the timeline as well, so the caller never gets it from inside
    // startLoad().
    if (placementId_.empty()) {
        deliver([](Ad& ad) {
            if (ad.didFailWithError) ad.didFailWithError("The placement identifier is empty");
        });
        return;
    }
    AdSimulation::load(AdNetwork::Meta, [self](bool filled, std::string error) {
        if (!self->mayCallBack()) return;
        if (filled) {
            // Set before didLoad, so that callback can already show the ad.
            self->loaded_ = true;
            if (self->didLoad) self->didLoad();
        } else if (self->didFailWithError) {
            self->didFailWithError(error);
        }
    });
}

namespace {

// keep and ad are the same object: the shared pointer keeps it alive for the screen's callbacks,
// while raw gives them the concrete type's callback fields.
template <class FullScreen>
bool showFullScreen(FullScreen& ad, bool rewarded, const char* format, std::shared_ptr<Ad> keep) {
    if (!ad.isLoaded() || !ad.isValid()) return false;
    AdSimulation::FullScreenAd screen;
    screen.network = AdNetwork::Meta;
    screen.format = format;
    screen.rewarded = rewarded;
    auto* raw = &ad;
    screen.onImpression = [keep, raw] {
        if (keep->isValid() && raw->willLogImpression) raw->willLogImpression();
    };
    screen.onClosed = [keep, raw](bool) {
        if (keep->isValid() && raw->didClose) raw->didClose();
    };
    return AdSimulation::present(std::move(screen));
}

}  // namespace

bool InterstitialAd::show() {
    if (shown_) return false;
    if (!showFullScreen(*this, false, "Interstitial", shared_from_this())) return false;
    // Set only on success, so a show refused because another ad was up can be tried again; after a
    // success the ad cannot be shown twice.
    shown_ = true;
    return true;
}

bool RewardedVideoAd::show() {
    if (shown_) return false;
    if (!showFullScreen(*this, true, "Rewarded video", shared_from_this())) return false;
    shown_ = true;
    return true;
}

AdView::~AdView() {
    if (bar_ && Engine::exists()) destroy(bar_.get());
}

bool AdView::show(AdPosition) {
    if (!loaded_ || !isValid()) return false;
    // The bar is made on the first show and only switched on again later. A width of 0 asks for
    // the full width.
    if (!bar_) {
        const bool banner = size_ == AdSize::BannerHeight50;
        bar_ = AdSimulation::makeBannerBar(AdNetwork::Meta,
                                           banner ? "Test banner · Meta" : "Test rectangle · Meta",
                                           {0.f, banner ? 50.f : 250.f});
    }
    if (bar_) bar_->setActive(true);
    // False when no bar could be made, as without an engine.
    return static_cast<bool>(bar_);
}

void AdView::dispose() {
    Ad::dispose();
    if (bar_ && Engine::exists()) destroy(bar_.get());
    // Clearing the reference keeps the destructor from destroying the bar a second time.
    bar_.reset();
}

bool AdView::isShowing() const {
    return isValid() && bar_ && bar_->activeInHierarchy();
}

}  // namespace gridlock::audience_network
