/*
 * Fills the product grid with pooled cells and refreshes them in place. Init expects the page to
 * have returned the old cells to the pool first, since it only forgets its own list. UpdateItems
 * then changes selection and prices without taking new cells.
 */
#include "store/ui_store_items_grid.h"

#include "framework/pools/pool_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_node.h"
#include "store/ui_store_page.h"
#include "tween/tween.h"

namespace Kestrel::Store {

// The first term divides as float and the second in whole numbers: 7 products give 93.3 + 840 =
// 933.3.
float UIStoreItemsGrid::HeightFor(int n) {
    return static_cast<float>(n) / 3.f * 40.f + static_cast<float>(n / 3 * 280 + 280);
}

void UIStoreItemsGrid::Init(const std::vector<ProductData*>& products,
                            const std::string& selectedProductId) {
    if (!storeItemPool)
        storeItemPool = PoolManager::GetPoolByName<UIStoreItem>(UIStorePage::STORE_ITEM_POOL_NAME);
    storeItemsList.clear();
    if (gridLayourGroup) gridLayourGroup->setEnabled(true);
    for (ProductData* product : products) {
        UIStoreItem* cell = storeItemPool ? storeItemPool->GetPooledComponent(true) : nullptr;
        if (!cell) break;
        cell->transform().setParent(&transform(), false);
        cell->transform().setLocalScale(glm::vec3(1.f));
        storeItemsList.emplace_back(cell);
        cell->Init(*product, product->uniqueId == selectedProductId);
    }
    if (auto* node = getComponent<gridlock::RectNode>())
        node->setSizeDelta({node->sizeDelta().x, HeightFor(static_cast<int>(products.size()))});
    if (gridLayourGroup) gridLayourGroup->layout();
    // A switch-off still pending from an earlier rebuild would disable the layout too soon for
    // this one.
    if (layoutOff) layoutOff->Kill();
    gridlock::Ref<gridlock::GridLayout> layout = gridLayourGroup;
    layoutOff = Tween::DelayedCall(0.1f, [layout] {
        if (layout) layout->setEnabled(false);
    });
}

void UIStoreItemsGrid::UpdateItems(const std::string& selectedProductId) {
    for (const auto& cell : storeItemsList) {
        if (!cell || !cell->Data()) continue;
        cell->SetSelectedStatus(cell->Data()->uniqueId == selectedProductId);
        cell->UpdatePriceText();
    }
}

}  // namespace Kestrel::Store
