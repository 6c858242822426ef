#pragma once
// The authored store: its tabs in display order, its products in display order within their
// tabs, and the coins the coins-for-an-ad button grants. Init groups the products by tab,
// attaches every product's save object and the saved selection of each tab type
// ("Store Type: " + the type's name).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/save/simple_saves.h"
#include "store/product_data.h"
#include "store/tab_data.h"

namespace Kestrel::Store {

class StoreDatabase {
  public:
    static constexpr const char* SELECTION_SAVE_PREFIX = "Store Type: ";

    // Authored. Products name their tab by its index in `tabs`; the loader keeps only
    // products whose index is in range.
    std::vector<TabData> tabs;
    std::vector<ProductData> products;
    std::int32_t coinsForAdsAmount = 0;

    // Built by Init.
    std::map<TabType, SimpleStringSave*> selectedProducts;
    std::vector<TabType> TabTypes;

    const std::vector<TabData>& Tabs() const { return tabs; }
    std::int32_t CoinsForAds() const { return coinsForAdsAmount; }

    // Each tab (by index) with its products in list order; tabs without products are absent.
    using Grouping = std::map<int, std::vector<ProductData*>>;
    Grouping Init();

    // The saved selection of a tab type: the selected product's uniqueId, empty when none.
    std::string Selected(TabType type) const;
    void SetSelected(TabType type, const std::string& uniqueId);
};

}  // namespace Kestrel::Store
