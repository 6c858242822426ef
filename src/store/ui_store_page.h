#pragma once
// The store screen: tab buttons, a large preview of the selected product (a picture, or the
// live 3D preview of a Preview_3D tab), the product grid in a scroll view, the coin balance,
// the coins-for-an-ad button and the close button. It draws the store model and turns taps
// into StoreController calls. The panel slides up from below the screen on opening and back
// down on closing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/pools/pool_generic.h"
#include "framework/ui/ui_page.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/transparency_group.h"
#include "store/currency.h"
#include "store/store_preview_3d.h"
#include "store/tab_data.h"
#include "store/ui_store_item.h"
#include "store/ui_store_items_grid.h"
#include "store/ui_store_tab.h"

namespace Kestrel::Store {

class UIStorePage final : public UIPage {
  public:
    static constexpr float PANEL_BOTTOM_OFFSET_Y = -2000.f;
    static constexpr const char* STORE_ITEM_POOL_NAME = "StoreItem";
    static constexpr int SCROLL_FROM_PRODUCTS = 7;  // a tab of more than 6 products scrolls

    // Set in the scene.
    std::vector<gridlock::Ref<UIStoreTab>> tabs;
    gridlock::Ref<gridlock::RectNode> storeAnimatedPanelRect;
    gridlock::Ref<gridlock::Image> storePanelBackground;
    gridlock::Ref<gridlock::Image> scrollFadeImage;
    gridlock::Ref<gridlock::ScrollView> productsScroll;
    gridlock::Ref<gridlock::ScrollView> scrollView;
    gridlock::Ref<gridlock::SceneObject> scrollbarVertical;
    gridlock::Template storeItemTemplate;
    gridlock::Ref<gridlock::TransparencyGroup> previewCanvasGroup;
    gridlock::Ref<gridlock::Image> backgroundImage;
    gridlock::Ref<gridlock::Image> previewImage;
    gridlock::Ref<gridlock::Image> previewRawImage;
    gridlock::Ref<gridlock::Button> closeButton;
    gridlock::Ref<gridlock::RectNode> coinsPanel;
    gridlock::Ref<gridlock::Text> coinsText;
    gridlock::Ref<gridlock::Image> coinsPanelCurrencyImage;
    gridlock::Ref<gridlock::Text> coinsForAdsText;
    gridlock::Ref<UIStoreItemsGrid> storeGrid;

    ProductData* SelectedProductData() const { return selectedProductData; }
    const std::vector<ProductData*>& CurrentPageProducts() const { return currentPageProducts; }
    StorePreview3D* Preview3D() const { return storePreview3D.get(); }
    const std::map<TabData*, gridlock::Ref<UIStoreTab>>& TabsDictionary() const {
        return tabsDictionary;
    }

    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    void InitTabs(TabData::SimpleTabDelegate onTabClicked);
    void SetSelectedTab(TabData& tab);
    void InitStoreUI();
    void InitPage();
    void UpdateCurrentPage(bool redraw);
    void OnCurrencyAmountChanged(Kestrel::Currency& currency, std::int32_t difference);
    void GetCoinsForAdsButton();
    void CloseButton();

    static float StartedStorePanelRectPositionY() { return startedStorePanelRectPositionY; }
    // Forgets the class-wide state, as a new engine does (see engine_lifetime.h).
    static void WipeStatics();

  private:
    void DestroyPreview();
    void MarkTabs(const TabData* shown);

    std::map<TabData*, gridlock::Ref<UIStoreTab>> tabsDictionary;
    ProductData* selectedProductData = nullptr;
    std::vector<ProductData*> currentPageProducts;
    Kestrel::Currency* coinsCurrency = nullptr;
    int coinsListener = 0;
    std::int32_t pendingAdCoins = 0;  // earned with an ad, credited when its cloud arrives
    gridlock::Ref<StorePreview3D> storePreview3D;

    static std::shared_ptr<PoolGeneric<UIStoreItem>> storeItemPool;
    static float startedStorePanelRectPositionY;
};

}  // namespace Kestrel::Store
