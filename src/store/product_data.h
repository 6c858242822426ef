#pragma once
// A product of the store: one skin, unlocked with coins or with rewarded ads, with its cell
// pictures, its skin template and the template a 3D preview shows. Its unlock state and the
// ads watched towards it live in the save object "Store Product:" + uniqueId, attached by
// Init.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/template.h"
#include "platform/render/texture.h"
#include "store/currency.h"

namespace Kestrel::Store {

class ProductData {
  public:
    enum class PurchaseType : std::int32_t { InGameCurrency = 0, RewardedVideo = 1 };
    class StoreItemSave;

    static constexpr const char* SAVE_PREFIX = "Store Product:";

    // Authored.
    std::string uniqueId;
    bool isExpanded = false;  // authoring display flag only
    std::int32_t id = 0;
    std::int32_t tabId = 0;
    bool isDummy = false;
    std::string name;
    std::shared_ptr<gridlock::Texture> openedSprite;
    std::shared_ptr<gridlock::Texture> lockedSprite;
    std::shared_ptr<gridlock::Texture> preview2DSprite;
    gridlock::Template template_;  // the skin ("template" is a keyword here)
    gridlock::Template previewTemplate;
    PurchaseType purchaseType = PurchaseType::InGameCurrency;
    ::Kestrel::Currency::Type currency = ::Kestrel::Currency::Type::Coins;
    std::int32_t cost = 1;

    const std::string& UniqueId() const { return uniqueId; }
    std::int32_t Id() const { return id; }
    std::int32_t TabId() const { return tabId; }
    bool IsDummy() const { return isDummy; }
    const std::string& Name() const { return name; }
    const std::shared_ptr<gridlock::Texture>& OpenedSprite() const { return openedSprite; }
    const std::shared_ptr<gridlock::Texture>& LockedSprite() const { return lockedSprite; }
    // The preview picture, or the opened picture when none is set.
    const std::shared_ptr<gridlock::Texture>& Preview2DSprite() const {
        return preview2DSprite ? preview2DSprite : openedSprite;
    }
    const gridlock::Template& Template() const { return template_; }
    // The preview template, or the skin itself when none is set.
    const gridlock::Template& PreviewTemplate() const {
        return previewTemplate.valid() ? previewTemplate : template_;
    }
    PurchaseType PurchType() const { return purchaseType; }
    ::Kestrel::Currency::Type Currency() const { return currency; }
    std::int32_t Cost() const { return cost; }

    // False, and nothing changes, while no save object is attached.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);
    std::int32_t RewardedVideoWatchedAmount() const;
    void SetRewardedVideoWatchedAmount(std::int32_t value);

    // Attaches the save object; enough ads watched (or a cost of 0 or less) unlocks.
    void Init();

    static std::string PurchaseTypeName(PurchaseType type);

  private:
    StoreItemSave* save = nullptr;  // owned by the save system, alive for the whole run
};

}  // namespace Kestrel::Store
