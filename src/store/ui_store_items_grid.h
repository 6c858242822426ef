#pragma once
// The product grid of the store page: cells taken from the registered pool "StoreItem",
// laid out three to a row by the grid layout, which is switched off 0.1 s after a rebuild so
// that the cells stay where it put them.

#include <memory>
#include <string>
#include <vector>

#include "framework/pools/pool_generic.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/grid_layout.h"
#include "store/product_data.h"
#include "store/ui_store_item.h"
#include "tween/tween_case.h"

namespace Kestrel::Store {

class UIStoreItemsGrid final : public gridlock::Component {
  public:
    gridlock::Ref<gridlock::GridLayout> gridLayourGroup;  // set in the scene

    const std::vector<gridlock::Ref<UIStoreItem>>& StoreItemsList() const { return storeItemsList; }

    void Init(const std::vector<ProductData*>& products, const std::string& selectedProductId);
    void UpdateItems(const std::string& selectedProductId);

    // The grid's height for n products: three cells a row, 280 a row and 40 a gap.
    static float HeightFor(int productCount);

  private:
    std::vector<gridlock::Ref<UIStoreItem>> storeItemsList;
    std::shared_ptr<PoolGeneric<UIStoreItem>> storeItemPool;
    TweenCasePtr layoutOff;
};

}  // namespace Kestrel::Store
