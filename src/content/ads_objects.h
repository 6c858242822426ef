#pragma once
// The ad orchestrator's scene objects: the orchestrator itself, kept across scene loads with
// its canvases (the ad canvas banners move to, the click blocker, the offline popup with its
// "Try again" and "Quit" controls), and the privacy button that reopens the consent form,
// placed on the HUD page where the settings live.

class AdsManager;

namespace gridlock {
class Transform;
}

namespace Kestrel::Content {

inline constexpr const char* kTryAgainText = "Try again";
inline constexpr const char* kQuitText = "Quit";

AdsManager* BuildAdsManager(gridlock::Transform& hudPage);

}  // namespace Kestrel::Content
