/*
 * Draws one product into a grid cell and turns a tap on it into a selection or a purchase. Init
 * stores the product, sets picture and badge, then hands over to the two refresh methods, which
 * the grid also calls on their own later. Both read the stored product and do little without it,
 * so Init has to come first.
 */
#include "store/ui_store_item.h"

#include "platform/core/scene_object.h"
#include "store/currencies_controller.h"
#include "store/store_controller.h"

namespace Kestrel::Store {

namespace {
// For a product bought with ads, cost is the number of ads needed, so 2 watched of 5 reads "2/5".
std::string watchedText(const ProductData& p) {
    return std::to_string(p.RewardedVideoWatchedAmount()) + "/" + std::to_string(p.cost);
}
}  // namespace

void UIStoreItem::Init(ProductData& product, bool selected) {
    data = &product;
    const bool badge = !product.isDummy && !product.IsUnlocked();
    if (productImage)
        productImage->setTexture(product.IsUnlocked() && !product.isDummy ? product.openedSprite
                                                                          : product.lockedSprite);
    // Set both ways, since a pooled cell may still show the badge of its previous product.
    if (costOutline) costOutline->setActive(badge);
    if (badge) {
        if (product.purchaseType == ProductData::PurchaseType::RewardedVideo) {
            if (costBackground) costBackground->setColor(rewardedPurchaseTypeBackColor);
            if (currencyImage) currencyImage->setTexture(adsIcon);
            if (costText) costText->setText(watchedText(product));
        } else {
            if (costBackground) costBackground->setColor(inGamePurchaseTypeBackColor);
            const Kestrel::Currency* currency = CurrenciesController::GetCurrency(product.currency);
            if (currencyImage) currencyImage->setTexture(currency ? currency->Icon() : nullptr);
            if (costText) costText->setText(std::to_string(product.cost));
        }
        UpdatePriceText();
    }
    const TabData* tab = StoreController::GetTab(product.tabId);
    if (productMaskImage && tab) productMaskImage->setColor(tab->productBackgroundColor);
    SetSelectedStatus(selected);
}

void UIStoreItem::UpdatePriceText() {
    if (!data || !costText) return;
    // The watched count can change between calls, so this branch rewrites the text; a coin price
    // keeps the text from Init and only changes colour.
    if (data->purchaseType == ProductData::PurchaseType::RewardedVideo) {
        costText->setColor(availableCostColor);
        costText->setText(watchedText(*data));
    } else {
        costText->setColor(CurrenciesController::HasAmount(data->currency, data->cost)
                               ? availableCostColor
                               : notAvailableCostColor);
    }
}

void UIStoreItem::SetSelectedStatus(bool selected) {
    isSelected = selected;
    if (selectionOutlineImage) selectionOutlineImage->object().setActive(selected);
    if (!button || !data) return;
    const bool reachable = data->IsUnlocked() ||
                           data->purchaseType == ProductData::PurchaseType::RewardedVideo ||
                           CurrenciesController::HasAmount(data->currency, data->cost);
    // A locked product priced 100 with a balance of 80 leaves the button dead, while an ad product
    // does not depend on the balance.
    button->setInteractable(!data->isDummy && !selected && reachable);
}

void UIStoreItem::OnButtonClicked() {
    if (!data) return;
    if (data->IsUnlocked())
        StoreController::SelectProduct(*data);
    else
        StoreController::BuyProduct(*data, true, false);
}

}  // namespace Kestrel::Store
