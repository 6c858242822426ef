/*
 * Ties the authored products to their saves and keeps each tab type's saved selection. Init must
 * run first: before it, Selected answers empty and SetSelected drops the value.
 */
#include "store/store_database.h"

#include "framework/save/save_controller.h"

namespace Kestrel::Store {

StoreDatabase::Grouping StoreDatabase::Init() {
    Grouping grouped;
    for (ProductData& product : products) {
        // The groups point into the products vector, so resizing it after Init would leave them
        // dangling.
        grouped[product.tabId].push_back(&product);
        product.Init();
    }
    selectedProducts.clear();
    TabTypes = {TabType::Cars, TabType::Environment};
    for (TabType t : TabTypes)
        selectedProducts[t] =
            SaveController::GetSaveObject<SimpleStringSave>(SELECTION_SAVE_PREFIX + TabTypeName(t));
    return grouped;
}

std::string StoreDatabase::Selected(TabType type) const {
    auto it = selectedProducts.find(type);
    return it != selectedProducts.end() && it->second ? it->second->Value() : std::string();
}

void StoreDatabase::SetSelected(TabType type, const std::string& uniqueId) {
    auto it = selectedProducts.find(type);
    if (it != selectedProducts.end() && it->second) it->second->SetValue(uniqueId);
}

}  // namespace Kestrel::Store
