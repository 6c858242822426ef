#pragma once
// The store page of the interface layer: a dimmed screen behind a panel that slides up from
// below, with the tab buttons, the preview, the product grid in its scroll view, the coin
// balance, the coins-for-an-ad button and the close button; and the currency cloud of the
// registry with its "Coins" kind. Its parts follow a 1080 x 1920 reference screen.

#include "framework/ui/ui_controller.h"
#include "store/ui_store_page.h"

namespace Kestrel::Content {

inline constexpr const char* kStoreCloseButton = "Store Close Button";
// The preview area, in reference units: the live preview's camera draws at its aspect.
inline constexpr float kPreviewWidth = 980.f;
inline constexpr float kPreviewHeight = 640.f;
inline constexpr const char* kCoinsForAdsButton = "Coins For Ads Button";

// Registers the page (after the pages already listed) and the currency cloud.
Store::UIStorePage* BuildStorePage(UIController& controller);

}  // namespace Kestrel::Content
