#pragma once
// One product cell of the store grid: the product's picture, its price badge (coins, or the
// ads watched out of the ads needed), and the selection outline. A tap selects an unlocked
// product and buys a locked one.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "store/product_data.h"

namespace Kestrel::Store {

class UIStoreItem final : public gridlock::Component {
  public:
    // Set in the scene.
    gridlock::Ref<gridlock::Button> button;
    gridlock::Ref<gridlock::Image> productImage;
    gridlock::Ref<gridlock::Image> productMaskImage;
    gridlock::Ref<gridlock::SceneObject> costOutline;  // the price badge
    gridlock::Ref<gridlock::Image> costBackground;
    gridlock::Ref<gridlock::Image> currencyImage;
    gridlock::Ref<gridlock::Text> costText;
    std::shared_ptr<gridlock::Texture> adsIcon;
    gridlock::Color inGamePurchaseTypeBackColor;
    gridlock::Color rewardedPurchaseTypeBackColor;
    gridlock::Color availableCostColor;
    gridlock::Color notAvailableCostColor;
    gridlock::Ref<gridlock::Image> selectionOutlineImage;

    ProductData* Data() const { return data; }
    bool IsSelected() const { return isSelected; }

    void Init(ProductData& product, bool selected);
    void UpdatePriceText();
    void SetSelectedStatus(bool selected);
    void OnButtonClicked();

  private:
    ProductData* data = nullptr;  // a product of the store's database, which outlives the page
    bool isSelected = false;
};

}  // namespace Kestrel::Store
