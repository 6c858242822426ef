// Banners of the three networks and the banner cycle: AdMob banners (three per phase, each
// moved under the game's ad canvas once drawn), then Meta banners, then a day's pause kept by
// the task-server link's "BannersTimer".

#include "ads/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/device/calendar.h"
#include "platform/io/preference_store.h"
#include "tasks/database_script.h"

namespace Log = gridlock::Log;
using gridlock::Preferences;
using gridlock::Routine;
namespace mobile_ads = gridlock::mobile_ads;
namespace audience = gridlock::audience_network;

namespace {

constexpr int kBannersPerPhase = 3;
constexpr double kCanvasTransferSeconds = 5.0;
constexpr double kCycleStartSeconds = 10.0;
constexpr double kBannerSeconds = 120.0;
// One second longer than a banner stays, so BannerRemoval() has its turn before the next banner is
// loaded.
constexpr double kPhaseSeconds = 121.0;

}  // namespace

// ---------------------------------------------------------------------------------------
// AdMob

void AdsManager::CreateBannerView() {
    if (_bannerView) return;
    _bannerView = std::make_unique<mobile_ads::BannerView>(
        Banner_adUnitId_Admob, mobile_ads::AdSize::Banner, mobile_ads::AdPosition::Bottom);
}

void AdsManager::LoadBanner() {
    if (!Reachable()) return;
    // The count is kept in the preferences and so carries over between runs of the game. Calls 1
    // to 3 may load a banner; the fourth reaches 4, resets the count to 0, loads nothing and sets
    // the flag that sends waiting() straight to Meta. A call without a network returns earlier and
    // uses no turn.
    const int k = Preferences::getInt("AdmobBanner", 0) + 1;
    Preferences::setInt("AdmobBanner", k);
    Log::error("Admob k = " + std::to_string(k));
    if (k >= kBannersPerPhase + 1) {
        Preferences::setInt("AdmobBanner", 0);
        Preferences::setInt("AdmobBannerCompleted", 1);
        return;
    }
    Log::error("Admob Banner Working");
    // The turn is already counted here, so a call while a banner is up uses one without loading
    // anything.
    if (_bannerView) return;
    CreateBannerView();
    _bannerView->loadAd({});
    startRoutine(BannerCanvasTransfer());
}

Routine AdsManager::BannerCanvasTransfer() {
    // The object looked up below has to exist by now. There is no second try: if it is absent or
    // has no child, the banner stays where it was drawn and m_banner is not set.
    co_await gridlock::WaitSeconds(kCanvasTransferSeconds);
    gridlock::Engine& engine = gridlock::Engine::current();
    gridlock::SceneObject* drawn = engine.findObject(mobile_ads::BannerView::kDisplayObjectName);
    if (!drawn || drawn->transform().childCount() == 0) co_return;
    m_banner = &drawn->transform().child(0)->object();
    gridlock::SceneObject* canvas = engine.findObject("AdsCanvas");
    if (!canvas) {
        Log::error("There is no AdsCanvas: the banner stays where the SDK drew it");
        co_return;
    }
    // The child moves to the canvas before its old parent is destroyed. From here on it is no
    // longer under the SDK's object, and HideBanner() has to remove it by itself.
    m_banner->transform().setParent(&canvas->transform(), false);
    gridlock::destroy(drawn);
}

// Does nothing without a view, so the cycle can call it twice in a row. m_banner is still empty
// when the view goes before BannerCanvasTransfer() has moved anything.
void AdsManager::HideBanner() {
    if (!_bannerView) return;
    _bannerView->destroy();
    _bannerView.reset();
    if (m_banner) gridlock::destroy(m_banner.get());
    m_banner.reset();
}

void AdsManager::CreateBigBannerView() {
    if (Big_bannerView_Admob) return;
    Big_bannerView_Admob = std::make_unique<mobile_ads::BannerView>(
        Big_Banner_adUnitId_Admob, mobile_ads::AdSize::MediumRectangle,
        mobile_ads::AdPosition::Bottom);
}

void AdsManager::LoadBigBanner() {
    // An existing view ends the call here, so the hiding callback is added once per view.
    if (!Reachable() || Big_bannerView_Admob) return;
    CreateBigBannerView();
    mobile_ads::BannerView* view = Big_bannerView_Admob.get();
    // Loaded hidden: nothing shows the rectangle.
    view->onBannerAdLoaded().add([view] { view->hide(); });
    view->loadAd({});
}

void AdsManager::HideBigBanner() {
    if (!Big_bannerView_Admob) return;
    Big_bannerView_Admob->destroy();
    Big_bannerView_Admob.reset();
    if (m_Bigbanner) gridlock::destroy(m_Bigbanner.get());
    m_Bigbanner.reset();
}

// ---------------------------------------------------------------------------------------
// Meta

void AdsManager::LoadBanner_Meta() {
    // Counts like LoadBanner(): three calls may load and the fourth only resets the count. There
    // is no network test here, so a call made offline uses a turn as well.
    const int m = Preferences::getInt("MetaBanner", 0) + 1;
    Preferences::setInt("MetaBanner", m);
    Log::error("Meta k = " + std::to_string(m));
    if (m >= kBannersPerPhase + 1) {
        Preferences::setInt("MetaBanner", 0);
        return;
    }
    Log::error("Meta Chal Rha hai");
    // A view that exists but is no longer valid is replaced below.
    if (adView && adView->isValid()) return;
    adView = std::make_shared<audience::AdView>(bannerPlacementID_Meta,
                                                audience::AdSize::BannerHeight50);
    adView->registerWith(object());
    // The callback is stored in the view itself, so a shared_ptr in it would keep the view alive
    // for good. Once HideBanner_Meta() has dropped the view, lock() gives null and a late load
    // shows nothing.
    std::weak_ptr<audience::AdView> view = adView;
    adView->didLoad = [view] {
        Log::info("Banner loaded.");
        if (auto loaded = view.lock()) loaded->show(audience::AdPosition::Bottom);
    };
    adView->didFailWithError = [](const std::string& error) {
        Log::info("Banner failed to load with error: " + error);
    };
    adView->willLogImpression = [] { Log::info("Banner logged impression."); };
    adView->didClick = [] { Log::info("Banner clicked."); };
    adView->loadAd();
}

void AdsManager::HideBanner_Meta() {
    if (!adView || !adView->isValid()) return;
    adView->dispose();
    adView.reset();
}

void AdsManager::LoadBigBanner_Meta() {
    // Uses the same stored count as LoadBanner_Meta(), so a call here moves that one's turns on
    // too.
    const int m = Preferences::getInt("MetaBanner", 0) + 1;
    Preferences::setInt("MetaBanner", m);
    Log::error("Meta k = " + std::to_string(m));
    if (BigBanner) return;
    BigBanner = std::make_shared<audience::AdView>(BigBannerPlacementID_Meta,
                                                   audience::AdSize::RectangleHeight250);
    BigBanner->registerWith(object());
    // Loading does not put this one on screen, unlike LoadBanner_Meta(); that takes a call of
    // ShowBigBanner_Meta().
    BigBanner->didLoad = [] { Log::info("Banner loaded."); };
    BigBanner->didFailWithError = [](const std::string& error) {
        Log::error("BigBanner failed to load with error: " + error);
    };
    BigBanner->willLogImpression = [] { Log::info("Banner logged impression."); };
    BigBanner->didClick = [] { Log::info("Banner clicked."); };
    BigBanner->loadAd();
}

void AdsManager::ShowBigBanner_Meta() {
    if (BigBanner) BigBanner->show(audience::AdPosition::Bottom);
}

void AdsManager::HideBigBanner_Meta() {
    if (!BigBanner || !BigBanner->isValid()) return;
    BigBanner->dispose();
    BigBanner.reset();
}

// ---------------------------------------------------------------------------------------
// Network C

void AdsManager::LoadBannner_Pylon() {
    // Copied into the callback, which then needs nothing from the manager when the load finishes.
    const std::string placement = Banner_adUnitId_Pylon;
    gridlock::pylon_ads::BannerLoadOptions options;
    options.loadCallback = [placement] { gridlock::pylon_ads::showBanner(placement); };
    gridlock::pylon_ads::loadBanner(placement, std::move(options));
}

void AdsManager::HideBannerAd_Pylon() {
    gridlock::pylon_ads::hideBanner(false);
}

// ---------------------------------------------------------------------------------------
// The banner cycle

Routine AdsManager::waiting() {
    co_await gridlock::WaitSeconds(kCycleStartSeconds);
    DatabaseScript* link = DatabaseScript::instance.get();
    if (!link) {
        Log::error("[Ads]: There is no task-server link in the scene: no banner cycle");
        co_return;
    }
    // Above zero, this run of the cycle ends before a banner of either network is loaded.
    if (link->bannersTimers > 0) co_return;
    // Set by LoadBanner() when its turns are used up and cleared at the end of MetaPhase(). The
    // delay of 0 starts Meta at once.
    if (Preferences::getInt("AdmobBannerCompleted", 0) != 0) {
        startRoutine(MetaPhase(0.0));
        co_return;
    }
    // Counted in seconds from here: first AdMob banner at 0, removed at 120; the second at 121,
    // removed at 241; Meta at 242, hidden at 362, and loaded again at 483. The routines run side
    // by side and are tied together only by these delays, so changing one constant shifts the
    // others' meeting points.
    LoadBanner();
    startRoutine(BannerRemoval());
    startRoutine(SecondAdmobPhase());
}

Routine AdsManager::BannerRemoval() {
    co_await gridlock::WaitRealSeconds(kBannerSeconds);
    HideBanner();
}

Routine AdsManager::SecondAdmobPhase() {
    co_await gridlock::WaitRealSeconds(kPhaseSeconds);
    // Normally BannerRemoval() did this a second ago. It is repeated because LoadBanner() loads
    // nothing while a view exists.
    HideBanner();
    LoadBanner();
    startRoutine(BannerRemoval());
    // Waits 121 seconds so that the second AdMob banner, removed after 120, is gone before Meta's
    // appears.
    startRoutine(MetaPhase(kPhaseSeconds));
}

Routine AdsManager::MetaPhase(double delaySeconds) {
    // The delay is a parameter because the phase is entered two ways: 0 from waiting(), a full
    // phase after the second AdMob banner.
    co_await gridlock::WaitRealSeconds(delaySeconds);
    LoadBanner_Meta();
    co_await gridlock::WaitRealSeconds(kBannerSeconds);
    HideBanner_Meta();
    co_await gridlock::WaitSeconds(kPhaseSeconds);
    LoadBanner_Meta();  // this one stays
    // Lets the next cycle begin with AdMob again.
    Preferences::setInt("AdmobBannerCompleted", 0);
    // Looked up afresh, since minutes have passed since waiting() tested it and the link may be
    // gone. Without it no pause is set.
    if (DatabaseScript* link = DatabaseScript::instance.get())
        link->CreateNewTimer("BannersTimer", gridlock::Calendar::now() + std::chrono::hours(24));
}
