/*
 * Runs the store on class-wide state: Init groups the database's products by tab, unlocks the
 * defaults and picks a selection per tab type, and the other operations read and change that
 * state. BuyProduct pays or asks for an ad, then hands over to SelectProduct, which stores the
 * choice, redraws the page and raises the signal. The groups, the selections and the selected tab
 * are raw pointers into the database's vectors, so those vectors must not be resized while the
 * store is in use.
 */
#include "store/store_controller.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "framework/save/save_controller.h"
#include "framework/ui/ui_controller.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "store/currencies_controller.h"
#include "store/ui_store_page.h"

namespace Kestrel::Store {

gridlock::Ref<StoreController> StoreController::instance;
StoreController::ProductDelegate StoreController::OnProductSelected;
std::shared_ptr<StoreDatabase> StoreController::storeDatabase;
StoreDatabase::Grouping StoreController::products;
std::map<TabType, ProductData*> StoreController::selectedProducts;
TabData* StoreController::selectedTabData = nullptr;
gridlock::Ref<UIStorePage> StoreController::storeUI;

namespace {
// One shared empty list lets GetProducts return a reference even when it has nothing to give.
const std::vector<ProductData*>& noProducts() {
    static const std::vector<ProductData*> none;
    return none;
}
}  // namespace

// Init takes the database from this instance, so the component must exist before Init runs; the
// latest one created wins.
void StoreController::onCreated() {
    instance = this;
}

// Unlike Init, this also drops the component and the OnProductSelected subscribers, so listeners
// must subscribe again afterwards.
void StoreController::WipeStatics() {
    instance.reset();
    OnProductSelected.clear();
    storeDatabase.reset();
    products.clear();
    selectedProducts.clear();
    selectedTabData = nullptr;
    storeUI.reset();
}

void StoreController::Init() {
    // The raw pointers are cleared before the old database is released, so the early return below
    // leaves none of them dangling.
    products.clear();
    selectedProducts.clear();
    selectedTabData = nullptr;
    storeDatabase = instance ? instance->database : nullptr;
    if (!storeDatabase) {
        gridlock::Log::error("[Store Module] The store has no database");
        return;
    }
    StoreDatabase& db = *storeDatabase;
    // Attaches the save objects, so it must come before the unlocks and the Selected calls below,
    // which have no effect or answer empty without them.
    products = db.Init();
    storeUI = UIController::GetPage<UIStorePage>();

    // Default products: the first product of the first tab met of each type, in the order
    // the tabs first appear in the product list.
    std::vector<int> tabsInProductOrder;
    for (const ProductData& p : db.products)
        if (std::find(tabsInProductOrder.begin(), tabsInProductOrder.end(), p.tabId) ==
            tabsInProductOrder.end())
            tabsInProductOrder.push_back(p.tabId);
    // Products with tab ids 2, 0, 2, 1 give the order 2, 0, 1. If tabs 2 and 0 share a type, only
    // the first product of tab 2 is unlocked for it.
    std::map<TabType, bool> defaulted;
    for (int tabId : tabsInProductOrder) {
        const TabType type = db.tabs[static_cast<std::size_t>(tabId)].type;
        if (defaulted[type]) continue;
        defaulted[type] = true;
        // The tab id was taken from a product, so its group exists and has at least one element.
        products[tabId].front()->SetIsUnlocked(true);
    }

    // Selections: the saved one wherever it is among the tabs of its type; else the first
    // product of the type's first tab (not written back, so the save keeps its text).
    for (TabType type : db.TabTypes) {
        const std::string saved = db.Selected(type);
        ProductData* found = nullptr;
        ProductData* fallback = nullptr;
        // The scan goes on past the first tab of the type, because the saved product may sit in a
        // later one; it stops as soon as the product is found.
        for (std::size_t t = 0; t < db.tabs.size() && !found; ++t) {
            if (db.tabs[t].type != type) continue;
            auto group = products.find(static_cast<int>(t));
            if (group == products.end()) continue;
            if (!fallback) fallback = group->second.front();
            for (ProductData* p : group->second)
                if (!saved.empty() && p->uniqueId == saved) {
                    found = p;
                    break;
                }
        }
        if (!found && !saved.empty() && fallback)
            gridlock::Log::warning("[Store Module] The saved " + TabTypeName(type) + " product \"" +
                                   saved + "\" is not in the store; \"" + fallback->uniqueId +
                                   "\" is selected instead");
        // Whatever ends up selected is also unlocked, even if its own save says locked. A type
        // without products gets no entry, and its lookups answer null.
        if (ProductData* chosen = found ? found : fallback) {
            chosen->SetIsUnlocked(true);
            selectedProducts[type] = chosen;
        }
    }
    selectedTabData = db.tabs.empty() ? nullptr : &db.tabs.front();
}

UIStorePage* StoreController::StoreUI() {
    return storeUI.get();
}

int StoreController::TabsCount() {
    return storeDatabase ? static_cast<int>(storeDatabase->tabs.size()) : 0;
}

std::int32_t StoreController::CoinsForAdsAmount() {
    return storeDatabase ? storeDatabase->coinsForAdsAmount : 0;
}

TabData* StoreController::GetTab(int tabId) {
    if (!storeDatabase || tabId < 0 || tabId >= TabsCount()) return nullptr;
    return &storeDatabase->tabs[static_cast<std::size_t>(tabId)];
}

const std::vector<ProductData*>& StoreController::GetProducts(const TabData& tab) {
    if (!storeDatabase || storeDatabase->tabs.empty()) return noProducts();
    // The tab's index comes from its address, so the argument must be an element of the database's
    // own vector: for tabs[2] the difference is 2, while a copy of that tab gets the empty list.
    const TabData* first = storeDatabase->tabs.data();
    if (&tab < first || &tab >= first + storeDatabase->tabs.size()) return noProducts();
    auto it = products.find(static_cast<int>(&tab - first));
    return it == products.end() ? noProducts() : it->second;
}

int StoreController::PagesCount(const TabData& tab) {
    return static_cast<int>(GetProducts(tab).size());
}

void StoreController::OpenStore() {
    if (!storeUI) {
        gridlock::Log::error("[Store Module] There is no store page");
        return;
    }
    storeUI->InitTabs([](TabData& tab) { OnTabClicked(tab); });
    UIController::ShowPage<UIStorePage>();
}

void StoreController::OnTabClicked(TabData& tab) {
    selectedTabData = &tab;
    if (storeUI) storeUI->SetSelectedTab(tab);
}

// Needs a database and a tabId within its tabs; neither is checked here, so callers test
// storeDatabase first.
TabType StoreController::TypeOf(const ProductData& product) {
    return storeDatabase->tabs[static_cast<std::size_t>(product.tabId)].type;
}

void StoreController::Redraw() {
    if (storeUI) storeUI->InitStoreUI();
}

bool StoreController::SelectProduct(ProductData& product) {
    if (!storeDatabase || !product.IsUnlocked()) return false;
    const TabType type = TypeOf(product);
    // The choice is stored before the redraw and the signal, so the page and the listeners already
    // find the new product through GetSelectedProductData.
    storeDatabase->SetSelected(type, product.uniqueId);
    selectedProducts[type] = &product;
    SaveController::MarkAsSaveIsRequired();
    Redraw();
    OnProductSelected.invoke(type, product);
    return true;
}

bool StoreController::BuyProduct(ProductData& product, bool select, bool free) {
    if (!storeDatabase) return false;
    if (product.IsUnlocked()) return SelectProduct(product);
    // A free grant ignores both the cost and the purchase type.
    if (free) {
        product.SetIsUnlocked(true);
        SaveController::MarkAsSaveIsRequired();
        if (select) SelectProduct(product);
        return true;
    }
    if (product.purchaseType == ProductData::PurchaseType::InGameCurrency) {
        // The balance is tested before anything is taken, so a refusal leaves both the currency
        // and the product as they were.
        if (!CurrenciesController::HasAmount(product.currency, product.cost)) return false;
        CurrenciesController::Substract(product.currency, product.cost);
        product.SetIsUnlocked(true);
        if (select) SelectProduct(product);
        return true;
    }
    // The ad's completion may come after the store, or the whole scene, is gone: it finds the
    // product again through the database it was asked from, and does nothing when that has
    // been replaced.
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        gridlock::Log::warning("[Store Module] There is no ad orchestrator to ask for an ad");
        return false;
    }
    // The weak pointer does not keep a replaced database alive, and the index replaces a reference
    // that could dangle by the time the ad ends. The subtraction requires the product to be an
    // element of the database's own vector.
    std::weak_ptr<StoreDatabase> asked = storeDatabase;
    const std::size_t index = static_cast<std::size_t>(&product - storeDatabase->products.data());
    ads->vantacallingreward([asked, index, select] {
        std::shared_ptr<StoreDatabase> db = asked.lock();
        // A database can still be held elsewhere after the store has moved to another, so a
        // successful lock is not enough and the two are compared.
        if (!db || db != storeDatabase || index >= db->products.size()) return;
        ProductData& p = db->products[index];
        p.SetRewardedVideoWatchedAmount(p.RewardedVideoWatchedAmount() + 1);
        SaveController::MarkAsSaveIsRequired();
        // At cost 3 with 1 ad already watched, this ad makes 2 and the product stays locked; the
        // next makes 3 and unlocks it.
        if (p.RewardedVideoWatchedAmount() >= p.cost) {
            p.SetIsUnlocked(true);
            if (select) SelectProduct(p);
        }
        // SelectProduct redraws by itself, but an ad that only raises the count, or unlocks
        // without selecting, needs this call.
        Redraw();
    });
    return false;
}

ProductData* StoreController::GetSelectedProductData(TabType tabType) {
    // Looks up with find, since operator[] would add a null entry for a type that has no
    // selection.
    auto it = selectedProducts.find(tabType);
    return it == selectedProducts.end() ? nullptr : it->second;
}

ProductData* StoreController::GetSelectedProductData(const TabData& tabData) {
    return GetSelectedProductData(tabData.type);
}

ProductData* StoreController::GetSelectedProductData(int tabId) {
    const TabData* tab = GetTab(tabId);
    return tab ? GetSelectedProductData(tab->type) : nullptr;
}

const gridlock::Template* StoreController::GetSelectedTemplate(TabType tabType) {
    const ProductData* p = GetSelectedProductData(tabType);
    return p ? &p->template_ : nullptr;
}

const gridlock::Template* StoreController::GetSelectedTemplate(int tabId) {
    const TabData* tab = GetTab(tabId);
    return tab ? GetSelectedTemplate(tab->type) : nullptr;
}

const gridlock::Template* StoreController::GetSelectedTemplate(const TabData& tabData) {
    return GetSelectedTemplate(tabData.type);
}

namespace {
// Removes uniformly chosen positions one by one and returns the first whose element
// matches, or -1.
template <class Pred>
int firstInRandomOrder(std::size_t count, Pred matches) {
    // Holds the positions not yet tried. From {0, 1, 2} a pick of 1 tests position 1 and leaves
    // {0, 2}, so no position is tested twice and the loop ends after at most count tests.
    std::vector<std::size_t> left(count);
    for (std::size_t i = 0; i < count; ++i)
        left[i] = i;
    while (!left.empty()) {
        const auto pick = static_cast<std::size_t>(
            gridlock::Random::global().range(0, static_cast<int>(left.size())));
        const std::size_t position = left[pick];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
        if (matches(position)) return static_cast<int>(position);
    }
    return -1;
}
}  // namespace

ProductData* StoreController::GetRandomLockedProduct() {
    if (!storeDatabase) return nullptr;
    ProductData* found = nullptr;
    // The outer search draws a tab and the inner one a product within it; a tab with no match
    // yields -1 and another tab is drawn. A tab with one locked product is as likely to come first
    // as a tab with ten, so the choice is not even across products. Null means that no tab had a
    // match.
    firstInRandomOrder(storeDatabase->tabs.size(), [&](std::size_t t) {
        const std::vector<ProductData*>& list = GetProducts(storeDatabase->tabs[t]);
        const int i = firstInRandomOrder(list.size(), [&](std::size_t p) {
            return !list[p]->IsUnlocked() && !list[p]->isDummy;
        });
        if (i >= 0) found = list[static_cast<std::size_t>(i)];
        return found != nullptr;
    });
    return found;
}

// Draws from the whole list, so a locked product or a dummy can come back too.
ProductData* StoreController::GetRandomProduct(TabType tab) {
    const TabData* data = GetTab(static_cast<int>(tab));
    if (!data) return nullptr;
    const std::vector<ProductData*>& list = GetProducts(*data);
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(
        gridlock::Random::global().range(0, static_cast<int>(list.size())))];
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { StoreController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel::Store
