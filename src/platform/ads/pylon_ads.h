#pragma once
// Stand-in of network C's advertisement package (Pylon) on the desktop: initialisation with a
// game identifier, loads and shows of placements reported to listeners, and a banner. Loads
// follow the "pylon" network of the simulation; a shown ad completes "completed" when it was
// watched to its end and "skipped" when it was closed before.
//
// Listener callbacks run on the main thread from the frame loop, and never after the listener
// is gone.

#include <functional>
#include <memory>
#include <string>

namespace gridlock::pylon_ads {

enum class InitializationError { InternalError, InvalidArgument };
enum class LoadError { Initialization, NoFill, InvalidArgument };
enum class ShowError { NotInitialized, NotReady, AlreadyShowing };
enum class ShowCompletionState { Skipped, Completed, Unknown };

// Listeners are told nothing once they are destroyed.
class Listener {
  public:
    Listener() = default;
    Listener(const Listener&) : Listener() {}
    Listener& operator=(const Listener&) { return *this; }
    virtual ~Listener() = default;
    std::weak_ptr<int> lifeToken() const { return life_; }

  private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class InitializationListener : public virtual Listener {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public virtual Listener {
  public:
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener : public virtual Listener {
  public:
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

bool isSupported();
bool isInitialized();
void initialize(const std::string& gameId, bool testMode, InitializationListener* listener);
void load(const std::string& placementId, LoadListener* listener);
void show(const std::string& placementId, ShowListener* listener);

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};
void loadBanner(const std::string& placementId, BannerLoadOptions options);
void showBanner(const std::string& placementId);
// Hides the banner; with `destroy` it is also dropped and must be loaded again.
void hideBanner(bool destroy = false);
bool bannerShowing();

}  // namespace gridlock::pylon_ads
