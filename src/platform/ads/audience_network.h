#pragma once
// Stand-in of the audience network SDK (Meta) on the desktop: initialisation, interstitial and
// rewarded video ads, and banner views (ad views) of a given height. Each ad is made for a
// placement, registered with the scene object whose life bounds its callbacks, given its
// callbacks, then loaded. Loads follow the "meta" network of the simulation.
//
// Callbacks run on the main thread from the frame loop, and only while the ad is valid (not
// disposed) and its registered object lives.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/handle.h"

namespace gridlock {
class SceneObject;
}

namespace gridlock::audience_network {

void initialize();
bool initialized();

// What every ad shares: a placement, a registration, a validity.
class Ad : public std::enable_shared_from_this<Ad> {
  public:
    virtual ~Ad() = default;
    const std::string& placementId() const { return placementId_; }
    void registerWith(SceneObject& object);
    bool isValid() const { return !disposed_; }
    bool isLoaded() const { return loaded_; }
    virtual void dispose() { disposed_ = true; }

    std::function<void()> didLoad;
    std::function<void(const std::string& error)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;

  protected:
    explicit Ad(std::string placementId) : placementId_(std::move(placementId)) {}
    // Runs `callback` from the frame loop while the ad may still call back.
    void deliver(std::function<void(Ad&)> callback, double afterSeconds = 0.0);
    bool mayCallBack() const;
    void startLoad();
    bool loaded_ = false;
    bool shown_ = false;

  private:
    std::string placementId_;
    bool registered_ = false;
    Ref<SceneObject> owner_;
    bool disposed_ = false;
};

// Full-screen ads: shown once, as a test-ad overlay.
class InterstitialAd final : public Ad {
  public:
    explicit InterstitialAd(std::string placementId) : Ad(std::move(placementId)) {}
    void loadAd() { startLoad(); }
    // False when it is not loaded, was shown already, or another ad is on screen.
    bool show();

    std::function<void()> didClose;
    std::function<void()> activityDestroyed;
};

class RewardedVideoAd final : public Ad {
  public:
    explicit RewardedVideoAd(std::string placementId) : Ad(std::move(placementId)) {}
    void loadAd() { startLoad(); }
    bool show();

    std::function<void()> didClose;
};

enum class AdSize { BannerHeight50, RectangleHeight250 };
enum class AdPosition { Bottom };

// A banner view across the width of the screen.
class AdView final : public Ad {
  public:
    AdView(std::string placementId, AdSize size) : Ad(std::move(placementId)), size_(size) {}
    ~AdView() override;
    void loadAd() { startLoad(); }
    // Shows the loaded banner; false when it has not loaded.
    bool show(AdPosition position);
    // Also takes its banner off the screen.
    void dispose() override;
    bool isShowing() const;

  private:
    AdSize size_;
    Ref<SceneObject> bar_;
};

}  // namespace gridlock::audience_network
