/*
 * Runs the store screen: it reads the selected tab and product from StoreController, draws them,
 * and animates the page in and out. Initialise must come first, because it registers the cell pool
 * the grid looks up and records the resting height of the panel that both animations use. Showing
 * the page goes through InitStoreUI, which rebuilds preview, grid and tab marks in that order.
 * UpdateCurrentPage only refreshes what is already built, for example after coins arrive.
 */
#include "store/ui_store_page.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "framework/pools/pool_manager.h"
#include "framework/save/save_controller.h"
#include "framework/ui/ui_controller.h"
#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/reference_scaler.h"
#include "store/currencies_controller.h"
#include "store/currency_cloud.h"
#include "store/store_controller.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel::Store {

std::shared_ptr<PoolGeneric<UIStoreItem>> UIStorePage::storeItemPool;
float UIStorePage::startedStorePanelRectPositionY = 0.f;

namespace {
constexpr int kCoinsCloudElements = 20;
constexpr const char* kCoinsCloud = "Coins";
}  // namespace

// Both statics outlast a single page object, so a new engine would otherwise begin with the pool
// and panel height of the old one.
void UIStorePage::WipeStatics() {
    storeItemPool.reset();
    startedStorePanelRectPositionY = 0.f;
}

void UIStorePage::Initialise() {
    // A page on a layer of its own scales as the main layer does (by height on a tablet).
    auto* scaler = getComponent<gridlock::ReferenceScaler>();
    if (scaler && UIController::CanvasScaler())
        scaler->setMatch(UIController::CanvasScaler()->match());
    // Taken before any show moves the panel; read later, it could be the off-screen -2000, and the
    // panel would not slide into view.
    if (storeAnimatedPanelRect)
        startedStorePanelRectPositionY = storeAnimatedPanelRect->anchoredPosition().y;
    // The grid finds this pool by its name, so it has to be registered before the first grid Init.
    storeItemPool = PoolManager::AddPool<UIStoreItem>(
        PoolSettings(STORE_ITEM_POOL_NAME, storeItemTemplate, 10, true));
    if (coinsForAdsText)
        coinsForAdsText->setText("GET\n" + std::to_string(StoreController::CoinsForAdsAmount()));
    coinsCurrency = CurrenciesController::GetCurrency(Kestrel::Currency::Type::Coins);
}

void UIStorePage::InitTabs(TabData::SimpleTabDelegate onTabClicked) {
    tabsDictionary.clear();
    const int count = StoreController::TabsCount();
    if (static_cast<int>(tabs.size()) < count)
        gridlock::Log::error("[Store Module] Not enough tabs in store page ui");
    // With 2 tabs and 3 buttons, two buttons are filled and the third is hidden; with 3 tabs and 2
    // buttons, the last tab gets none and the error above is logged.
    const int shown = std::min(count, static_cast<int>(tabs.size()));
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        UIStoreTab* tab = tabs[static_cast<std::size_t>(i)].get();
        if (!tab) continue;
        tab->object().setActive(i < shown);
        if (i >= shown) continue;
        TabData* data = StoreController::GetTab(i);
        tab->Init(*data, onTabClicked);
        tabsDictionary[data] = tab;
    }
}

// Compares addresses, so the argument has to be the store's own TabData and not a copy. A hidden
// button that was never initialised holds null and comes out unselected as long as shownTab is not
// null.
void UIStorePage::MarkTabs(const TabData* shownTab) {
    for (const auto& tab : tabs)
        if (tab) tab->SetSelectedStatus(tab->Data() == shownTab);
}

// InitStoreUI draws the tab that StoreController holds as selected, not the argument, and marks
// the buttons again from it. The caller therefore has to change the selection there first.
void UIStorePage::SetSelectedTab(TabData& tab) {
    MarkTabs(&tab);
    InitStoreUI();
}

void UIStorePage::DestroyPreview() {
    if (storePreview3D) gridlock::destroy(&storePreview3D->object());
    storePreview3D.reset();
    if (previewRawImage) previewRawImage->setTexture(nullptr);
}

// Rebuilds the whole page for the selected tab. The product is looked up before the preview and
// grid are built, since both read selectedProductData.
void UIStorePage::InitStoreUI() {
    TabData* tab = StoreController::SelectedTabData();
    if (!tab) return;
    // The cells go back before InitPage takes new ones; otherwise a rebuild would draw further
    // cells from the pool while the old ones are still out.
    if (storeItemPool) storeItemPool->ReturnToPoolEverything(true);
    selectedProductData = StoreController::GetSelectedProductData(*tab);

    const bool live = tab->previewType == PreviewType::Preview_3D;
    if (previewRawImage) previewRawImage->object().setActive(live);
    if (backgroundImage) backgroundImage->object().setActive(!live);
    if (previewImage) previewImage->object().setActive(!live);
    DestroyPreview();
    if (live && tab->previewTemplate.valid()) {
        gridlock::SceneObject* made = tab->previewTemplate.instantiate();
        storePreview3D = made ? made->getComponentInChildren<StorePreview3D>() : nullptr;
        if (storePreview3D) {
            storePreview3D->Init();
            if (selectedProductData)
                storePreview3D->SpawnTemplate(selectedProductData->PreviewTemplate());
            // Read after Init, as the preview's texture pointer starts out empty.
            if (previewRawImage) previewRawImage->setTexture(storePreview3D->Texture());
        } else {
            gridlock::Log::error("[Store Module] The preview of tab \"" + tab->name +
                                 "\" has no StorePreview3D");
            // storePreview3D is null here, so DestroyPreview could not find this object later; it
            // is destroyed at once.
            if (made) gridlock::destroy(made);
        }
    }
    if (previewImage)
        previewImage->setTexture(selectedProductData ? selectedProductData->Preview2DSprite()
                                                     : nullptr);
    if (backgroundImage) backgroundImage->setColor(tab->backgroundColor);

    InitPage();
    UpdateCurrentPage(true);
    MarkTabs(tab);
}

void UIStorePage::InitPage() {
    const TabData* tab = StoreController::SelectedTabData();
    if (!tab || !storeGrid) return;
    storeGrid->Init(StoreController::GetProducts(*tab),
                    selectedProductData ? selectedProductData->uniqueId : std::string());
    if (productsScroll) productsScroll->setVerticalNormalizedPosition(1.f);
}

// The redraw flag controls only the cells; colours and scrolling are refreshed either way. The
// outline follows the selectedProductData cached by InitStoreUI, so a changed selection needs
// InitStoreUI first.
void UIStorePage::UpdateCurrentPage(bool redraw) {
    const TabData* tab = StoreController::SelectedTabData();
    if (!tab) return;
    currentPageProducts = StoreController::GetProducts(*tab);
    if (redraw && storeGrid)
        storeGrid->UpdateItems(selectedProductData ? selectedProductData->uniqueId : std::string());
    if (storePanelBackground) storePanelBackground->setColor(tab->backgroundColor);
    if (scrollFadeImage) scrollFadeImage->setColor(tab->backgroundColor);
    // Six products fill two rows of three and stay fixed; the seventh starts a third row and turns
    // on scrolling, scrollbar and fade together.
    const bool scrolls = static_cast<int>(currentPageProducts.size()) >= SCROLL_FROM_PRODUCTS;
    if (productsScroll) productsScroll->setEnabled(scrolls);
    if (scrollbarVertical) scrollbarVertical->setActive(scrolls);
    if (scrollFadeImage) scrollFadeImage->object().setActive(scrolls);
}

void UIStorePage::PlayShowAnimation() {
    if (previewCanvasGroup) {
        previewCanvasGroup->setAlpha(0.f);
        TweenExtensions::DOFade(*previewCanvasGroup, 1.f, 0.3f);
    }
    InitStoreUI();
    // The callbacks hold handles and test them, because the page or panel may be destroyed while
    // the tweens run.
    gridlock::Ref<UIStorePage> self(this);
    if (storeAnimatedPanelRect) {
        gridlock::RectNode& panel = *storeAnimatedPanelRect;
        // With a resting height of 0 the panel starts at -2000, rises to 100 in 0.4 s and settles
        // to 0 in 0.2 s. The page is reported open only after the second step.
        panel.setAnchoredPosition({panel.anchoredPosition().x, PANEL_BOTTOM_OFFSET_Y});
        const float x = panel.anchoredPosition().x;
        gridlock::Ref<gridlock::RectNode> moved(&panel);
        TweenExtensions::DOAnchoredPosition(
            panel, glm::vec2(x, startedStorePanelRectPositionY + 100.f), 0.4f)
            ->SetEasing(Ease::Type::SineInOut)
            ->OnComplete([self, moved, x] {
                if (!moved) return;
                TweenExtensions::DOAnchoredPosition(
                    *moved, glm::vec2(x, startedStorePanelRectPositionY), 0.2f)
                    ->SetEasing(Ease::Type::SineInOut)
                    ->OnComplete([self] {
                        if (self) UIController::OnPageOpened(self.get());
                    });
            });
    } else {
        UIController::OnPageOpened(this);
    }
    for (gridlock::Component* grown : {static_cast<gridlock::Component*>(closeButton.get()),
                                       static_cast<gridlock::Component*>(coinsPanel.get())}) {
        if (!grown) continue;
        grown->transform().setLocalScale(glm::vec3(0.f));
        TweenExtensions::DOScale(*grown, 1.f, 0.3f)->SetEasing(Ease::Type::SineOut);
    }
    if (coinsCurrency) {
        // Only one listener id is kept, so each show has to be matched by a hide, which removes
        // it. The text is also set directly below, as the listener runs on changes.
        coinsListener = coinsCurrency->AddOnCurrencyChanged(
            [self](Kestrel::Currency& currency, std::int32_t difference) {
                if (self) self->OnCurrencyAmountChanged(currency, difference);
            });
        if (coinsText) coinsText->setText(coinsCurrency->AmountFormatted());
        if (coinsPanelCurrencyImage) coinsPanelCurrencyImage->setTexture(coinsCurrency->Icon());
    }
}

void UIStorePage::PlayHideAnimation() {
    if (coinsCurrency && coinsListener) coinsCurrency->RemoveOnCurrencyChanged(coinsListener);
    coinsListener = 0;
    for (gridlock::Component* shrunk : {static_cast<gridlock::Component*>(closeButton.get()),
                                        static_cast<gridlock::Component*>(coinsPanel.get())})
        if (shrunk) TweenExtensions::DOScale(*shrunk, 0.f, 0.3f)->SetEasing(Ease::Type::SineIn);
    DestroyPreview();
    if (previewCanvasGroup) TweenExtensions::DOFade(*previewCanvasGroup, 0.f, 0.3f);
    gridlock::Ref<UIStorePage> self(this);
    if (!storeAnimatedPanelRect) {
        UIController::OnPageClosed(this);
        return;
    }
    gridlock::RectNode& panel = *storeAnimatedPanelRect;
    const float x = panel.anchoredPosition().x;
    gridlock::Ref<gridlock::RectNode> moved(&panel);
    // The show path in reverse: up by 100 in 0.2 s, then down to -2000 in 0.4 s. OnPageClosed
    // waits for the end, so the page is not reported closed while it is still moving.
    TweenExtensions::DOAnchoredPosition(panel, glm::vec2(x, startedStorePanelRectPositionY + 100.f),
                                        0.2f)
        ->SetEasing(Ease::Type::SineInOut)
        ->OnComplete([self, moved, x] {
            if (!moved) return;
            TweenExtensions::DOAnchoredPosition(*moved, glm::vec2(x, PANEL_BOTTOM_OFFSET_Y), 0.4f)
                ->SetEasing(Ease::Type::SineInOut)
                ->OnComplete([self] {
                    if (self) UIController::OnPageClosed(self.get());
                });
        });
}

void UIStorePage::OnCurrencyAmountChanged(Kestrel::Currency& currency, std::int32_t) {
    if (coinsText) coinsText->setText(currency.AmountFormatted());
}

void UIStorePage::GetCoinsForAdsButton() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        gridlock::Log::warning("[Store Module] There is no ad orchestrator to ask for an ad");
        return;
    }
    gridlock::Ref<UIStorePage> self(this);
    ads->vantacallingreward([self] {
        const std::int32_t earned = StoreController::CoinsForAdsAmount();
        if (!self || !self->coinsForAdsText || !self->coinsText || !CurrencyCloud::Instance()) {
            // No page to fly them to: the ad was watched all the same.
            CurrenciesController::Add(Kestrel::Currency::Type::Coins, earned);
            return;
        }
        // A newer cloud takes back the icons of one still flying, whose arrival then never
        // comes: the coins wait here until a cloud arrives, so none are lost.
        self->pendingAdCoins += earned;
        CurrencyCloud::SpawnCurrency(kCoinsCloud, self->coinsForAdsText->node(),
                                     self->coinsText->node(), kCoinsCloudElements, "", [self] {
                                         if (!self) return;
                                         // Taken and cleared before the credit, so that a further
                                         // arrival cannot pay the same coins twice.
                                         const std::int32_t coins = self->pendingAdCoins;
                                         self->pendingAdCoins = 0;
                                         CurrenciesController::Add(Kestrel::Currency::Type::Coins,
                                                                   coins);
                                         // The larger balance can bring locked products within
                                         // reach, so price colours and buttons are worked out
                                         // again.
                                         self->UpdateCurrentPage(true);
                                     });
    });
}

void UIStorePage::CloseButton() {
    // Saving and the return to the game page are handed to HidePage as a callback. The save comes
    // first, ahead of whatever the game page does on opening.
    UIController::HidePage<UIStorePage>([] {
        SaveController::Save();
        UIController* ui = UIController::Instance();
        if (ui && ui->gamePageClass) UIController::ShowPage(*ui->gamePageClass);
    });
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { UIStorePage::WipeStatics(); });
}  // namespace

}  // namespace Kestrel::Store
