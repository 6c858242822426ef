#pragma once
// Stand-in of the mobile ads SDK (AdMob) on the desktop: initialisation, full-screen ads
// (interstitial, rewarded interstitial, rewarded, app-open) loaded with a callback, tested
// with canShowAd and shown as a test-ad overlay, and banner views at the bottom of the
// screen. Loads and shows follow the "admob" network of the simulation (AdSimulation).
//
// Every callback and event runs on the main thread from the frame loop, never inside the call
// that started it. A loaded ad can be shown once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/handle.h"
#include "platform/ui/signal.h"

namespace gridlock {
class SceneObject;
}

namespace gridlock::mobile_ads {

// Every load takes a request; the game's are always empty.
struct AdRequest {};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type = "reward";
    double amount = 1.0;
};

// Initialises the SDK; `onInitialized` runs once it has.
void initialize(std::function<void()> onInitialized);
bool initialized();

// What the full-screen formats share: one show, the events of its life.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;
    // Loaded and not shown yet.
    bool canShowAd() const { return loaded_ && !shown_; }
    const std::string& adUnitId() const { return adUnitId_; }

    Signal<>& onAdFullScreenContentOpened() { return opened_; }
    Signal<>& onAdFullScreenContentClosed() { return closed_; }
    Signal<std::string>& onAdFullScreenContentFailed() { return failed_; }

  protected:
    FullScreenAd(std::string adUnitId, const char* format, bool rewarded)
        : adUnitId_(std::move(adUnitId)), format_(format), rewarded_(rewarded) {}
    // Puts the ad on screen; `onReward` (rewarded formats) runs when the video has played to
    // its end.
    void present(std::function<void()> onReward);
    template <class Ad>
    static void startLoad(const std::string& adUnitId,
                          std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done);

  private:
    std::string adUnitId_;
    const char* format_;
    bool rewarded_;
    bool loaded_ = false;
    bool shown_ = false;
    Signal<> opened_, closed_;
    Signal<std::string> failed_;
};

class InterstitialAd final : public FullScreenAd {
  public:
    explicit InterstitialAd(std::string adUnitId)
        : FullScreenAd(std::move(adUnitId), "Interstitial", false) {}
    static void load(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done);
    void show() { present(nullptr); }
};

class RewardedInterstitialAd final : public FullScreenAd {
  public:
    explicit RewardedInterstitialAd(std::string adUnitId)
        : FullScreenAd(std::move(adUnitId), "Rewarded interstitial", true) {}
    static void load(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> done);
    void show(std::function<void(Reward)> onUserEarnedReward);
};

class RewardedAd final : public FullScreenAd {
  public:
    explicit RewardedAd(std::string adUnitId)
        : FullScreenAd(std::move(adUnitId), "Rewarded", true) {}
    static void load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done);
    void show(std::function<void(Reward)> onUserEarnedReward);
};

class AppOpenAd final : public FullScreenAd {
  public:
    explicit AppOpenAd(std::string adUnitId)
        : FullScreenAd(std::move(adUnitId), "App open", false) {}
    static void load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done);
    void show() { present(nullptr); }
};

enum class AdSize { Banner, MediumRectangle };  // 320 x 50 and 300 x 250 points
enum class AdPosition { Bottom };

// A banner view. The SDK draws a loaded banner into a screen-space canvas object of its own,
// named "BANNER(Clone)", whose first child is the banner itself.
class BannerView {
  public:
    static constexpr const char* kDisplayObjectName = "BANNER(Clone)";

    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Removes the banner and its display object; the view loads nothing more.
    void destroy();

    Signal<>& onBannerAdLoaded() { return loaded_; }
    Signal<AdError>& onBannerAdLoadFailed() { return failed_; }

    AdSize size() const { return size_; }
    // A loaded banner is on screen: its bar exists, wherever it was moved, and is not hidden.
    bool isShowing() const;

  private:
    struct Life {
        bool destroyed = false;
    };
    std::string adUnitId_;
    AdSize size_;
    bool hidden_ = false;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    Ref<SceneObject> display_;  // "BANNER(Clone)"
    Ref<SceneObject> bar_;
    Signal<> loaded_;
    Signal<AdError> failed_;
};

}  // namespace gridlock::mobile_ads
