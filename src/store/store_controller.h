#pragma once
// The store model: a scene component pointing at the authored database, used through static
// operations once the game flow has called Init (after the currencies, and after the page
// registry has registered its pages). It decides which products are unlocked and selected,
// buys and selects, and raises OnProductSelected after every successful selection so that
// the board can swap skins.
//
// Every change (a purchase, an ad counted, a selection) marks the save as required, so the
// store page's close button, or the game losing focus, writes it. Before Init every
// operation but the accessors does nothing and answers none, false or 0.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/signal.h"
#include "store/store_database.h"

namespace Kestrel::Store {

class UIStorePage;

class StoreController final : public gridlock::Component {
  public:
    using ProductDelegate = gridlock::Signal<TabType, ProductData&>;

    // Set in the scene.
    std::shared_ptr<StoreDatabase> database;

    static gridlock::Ref<StoreController> instance;

    static void Init();

    static StoreDatabase* Database() { return storeDatabase.get(); }
    static int TabsCount();
    static std::int32_t CoinsForAdsAmount();
    static TabData* SelectedTabData() { return selectedTabData; }
    static void SetSelectedTabData(TabData* tab) { selectedTabData = tab; }

    // Null when tabId is not a tab.
    static TabData* GetTab(int tabId);
    // The tab's products in display order (empty for a tab without products).
    static const std::vector<ProductData*>& GetProducts(const TabData& tab);
    static int PagesCount(const TabData& tab);

    // Draws the tabs and shows the store page.
    static void OpenStore();
    static void OnTabClicked(TabData& tab);
    static bool SelectProduct(ProductData& product);
    // Coins: pays and unlocks when the balance covers the cost, else false and no change.
    // Rewarded: asks for an ad and returns false; each watched ad counts, the last one
    // unlocks (and selects when `select`). An unlocked product is selected whatever `select`.
    static bool BuyProduct(ProductData& product, bool select, bool free);

    static ProductData* GetSelectedProductData(TabType tabType);
    static ProductData* GetSelectedProductData(const TabData& tabData);
    static ProductData* GetSelectedProductData(int tabId);
    // The selected product's skin template; null when the type has no selection.
    static const gridlock::Template* GetSelectedTemplate(TabType tabType);
    static const gridlock::Template* GetSelectedTemplate(int tabId);
    static const gridlock::Template* GetSelectedTemplate(const TabData& tabData);

    // A product neither unlocked nor a dummy, tabs and products visited in random order.
    static ProductData* GetRandomLockedProduct();
    // `tab` used as an index into the tabs; null when that tab has no products.
    static ProductData* GetRandomProduct(TabType tab);

    static ProductDelegate OnProductSelected;
    static UIStorePage* StoreUI();

    // Forgets the class-wide state, as a new engine does (see engine_lifetime.h).
    static void WipeStatics();

  protected:
    void onCreated() override;

  private:
    static TabType TypeOf(const ProductData& product);
    static void Redraw();

    static std::shared_ptr<StoreDatabase> storeDatabase;
    static StoreDatabase::Grouping products;
    static std::map<TabType, ProductData*> selectedProducts;
    static TabData* selectedTabData;
    static gridlock::Ref<UIStorePage> storeUI;
};

}  // namespace Kestrel::Store
