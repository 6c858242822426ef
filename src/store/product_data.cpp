/*
 * Keeps a product's unlock flag and ad count only in the save object that Init attaches, with no
 * second copy in the product, so Init must run before a setter can take effect.
 */
#include "store/product_data.h"

#include "framework/save/save_controller.h"
#include "store/product_save.h"

namespace Kestrel::Store {

bool ProductData::IsUnlocked() const {
    return save && save->isUnlocked;
}

void ProductData::SetIsUnlocked(bool value) {
    if (save) save->isUnlocked = value;
}

std::int32_t ProductData::RewardedVideoWatchedAmount() const {
    return save ? save->rewardedVideoWatchedAmount : 0;
}

void ProductData::SetRewardedVideoWatchedAmount(std::int32_t value) {
    if (save) save->rewardedVideoWatchedAmount = value;
}

void ProductData::Init() {
    // The count is compared whatever the purchase type: at cost 3 a saved count of 3 unlocks,
    // while 2 leaves the flag as loaded.
    save = SaveController::GetSaveObject<StoreItemSave>(SAVE_PREFIX + uniqueId);
    // The watched count is what a restart trusts: the unlock flag may not have been written.
    if (save && save->rewardedVideoWatchedAmount >= cost) save->isUnlocked = true;
}

std::string ProductData::PurchaseTypeName(PurchaseType type) {
    switch (type) {
        case PurchaseType::InGameCurrency:
            return "InGameCurrency";
        case PurchaseType::RewardedVideo:
            return "RewardedVideo";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Kestrel::Store
