// Showing and hiding pages: drawing and touch input around the pages' own animations, the
// opened and closed events, and the one pending hide callback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/ui/ui_controller.h"
#include "page_rig.h"
#include "platform/core/log.h"

namespace Kestrel::uitest {
namespace {

using gridlock::LogLevel;

struct JournalCloud final : CurrencyCloudLink {
    explicit JournalCloud(std::vector<std::string>& j) : journal(j) {}
    void Initialise() override { journal.push_back("cloud initialised"); }
    std::vector<std::string>& journal;
};

// Every page is set up once, in list order, and left hidden; the cloud comes after them.
TEST(UIControllerStart, InitialisesPagesInOrderAndHidesThem) {
    PageRig rig;
    std::vector<std::string> journal;
    rig.hud->journal = rig.shop->journal = &journal;
    rig.controller->currencyCloud = std::make_shared<JournalCloud>(journal);
    rig.start();

    EXPECT_EQ(journal, (std::vector<std::string>{"Hud initialised", "Shop initialised",
                                                 "cloud initialised"}));
    for (CountingPage* page :
         {static_cast<CountingPage*>(rig.hud), static_cast<CountingPage*>(rig.shop)}) {
        EXPECT_FALSE(page->IsPageDisplayed());
        EXPECT_FALSE(page->Canvas()->enabled());
    }
    EXPECT_EQ(UIController::Instance(), rig.controller);
    EXPECT_EQ(UIController::MainCanvas(), rig.mainCanvas);
    EXPECT_EQ(UIController::GamePage(), rig.hud);
    EXPECT_EQ(UIController::GetPage<ShopPage>(), rig.shop);
}

// Show: displayed, drawn and touchable at once while the page animates; a second show while
// displayed does nothing. The opened event only notifies.
TEST(UIControllerShow, DisplaysAtOnceAndNotifiesWhenOpened) {
    PageRig rig;
    rig.start();
    std::vector<std::type_index> opened;
    UIController::OnPageOpenedEvent.add([&](UIPage& page, std::type_index cls) {
        EXPECT_EQ(&page, rig.shop);
        opened.push_back(cls);
    });

    rig.shop->GraphicRaycaster()->setPointerInputEnabled(false);
    UIController::ShowPage<ShopPage>();
    EXPECT_EQ(rig.shop->shows, 1);
    EXPECT_TRUE(rig.shop->IsPageDisplayed());
    EXPECT_TRUE(rig.shop->Canvas()->enabled());
    EXPECT_TRUE(rig.shop->GraphicRaycaster()->pointerInputEnabled());
    EXPECT_TRUE(opened.empty());

    UIController::ShowPage<ShopPage>();
    EXPECT_EQ(rig.shop->shows, 1);

    UIController::OnPageOpened(rig.shop);
    EXPECT_EQ(opened, std::vector<std::type_index>{typeid(ShopPage)});
    EXPECT_TRUE(rig.shop->IsPageDisplayed());
}

// Hide: touches stop and the page stays displayed until it reports closing; then it is off,
// the closed event fires and only then the callback runs.
TEST(UIControllerHide, ClosesWhenThePageReportsItThenRunsTheCallback) {
    PageRig rig;
    rig.start();
    UIController::ShowPage<ShopPage>();
    std::vector<std::string> journal;
    UIController::OnPageClosedEvent.add([&](UIPage&, std::type_index cls) {
        EXPECT_EQ(cls, std::type_index(typeid(ShopPage)));
        journal.push_back("closed event");
    });

    UIController::HidePage<ShopPage>([&] { journal.push_back("callback"); });
    EXPECT_EQ(rig.shop->hides, 1);
    EXPECT_FALSE(rig.shop->GraphicRaycaster()->pointerInputEnabled());
    EXPECT_TRUE(rig.shop->IsPageDisplayed());
    EXPECT_TRUE(journal.empty());

    UIController::OnPageClosed(rig.shop);
    EXPECT_FALSE(rig.shop->IsPageDisplayed());
    EXPECT_FALSE(rig.shop->Canvas()->enabled());
    EXPECT_EQ(journal, (std::vector<std::string>{"closed event", "callback"}));

    UIController::OnPageClosed(rig.shop);  // a late second report: the callback is spent
    EXPECT_EQ(journal, (std::vector<std::string>{"closed event", "callback", "closed event"}));
}

TEST(UIControllerHide, OnlyTheLastOfTwoHideCallbacksRunsOnce) {
    PageRig rig;
    rig.start();
    UIController::ShowPage<ShopPage>();
    int first = 0, second = 0;
    UIController::HidePage<ShopPage>([&] { ++first; });
    UIController::HidePage<ShopPage>([&] { ++second; });
    UIController::OnPageClosed(rig.shop);
    UIController::OnPageClosed(rig.shop);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(UIControllerHide, AHiddenPageCallsBackAtOnceWithoutAClosedEvent) {
    PageRig rig;
    rig.start();
    int closedEvents = 0, callbacks = 0;
    UIController::OnPageClosedEvent.add([&](UIPage&, std::type_index) { ++closedEvents; });
    UIController::HidePage<ShopPage>([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(closedEvents, 0);
    EXPECT_EQ(rig.shop->hides, 0);
}

// A hide callback that hides another page leaves that page's callback pending, not erased.
TEST(UIControllerHide, ACallbackThatHidesAnotherPageKeepsItsCallback) {
    PageRig rig;
    rig.start();
    UIController::ShowPage<ShopPage>();
    UIController::ShowPage<HudPage>();
    bool hudClosedCallback = false;
    UIController::HidePage<ShopPage>(
        [&] { UIController::HidePage<HudPage>([&] { hudClosedCallback = true; }); });
    UIController::OnPageClosed(rig.shop);
    EXPECT_EQ(rig.hud->hides, 1);
    UIController::OnPageClosed(rig.hud);
    EXPECT_TRUE(hudClosedCallback);
}

// The HUD's touches come back whenever any page closes, not only the HUD.
TEST(UIControllerHide, ClosingAnyPageTurnsTheHudInputBackOn) {
    PageRig rig;
    rig.start();
    UIController::ShowPage<HudPage>();
    UIController::ShowPage<ShopPage>();
    UIController::SetGameUIInputState(false);
    EXPECT_FALSE(rig.hud->GraphicRaycaster()->pointerInputEnabled());

    UIController::HidePage<ShopPage>();
    UIController::OnPageClosed(rig.shop);
    EXPECT_TRUE(rig.hud->GraphicRaycaster()->pointerInputEnabled());
    EXPECT_TRUE(rig.hud->IsPageDisplayed());
}

TEST(UIControllerPages, ResetUnloadsOnlyDisplayedPages) {
    PageRig rig;
    rig.start();
    UIController::ShowPage<ShopPage>();
    UIController::ResetPages();
    EXPECT_FALSE(rig.shop->IsPageDisplayed());
    EXPECT_FALSE(rig.shop->Canvas()->enabled());
    EXPECT_EQ(rig.shop->hides, 0);
}

// Mistakes in the page list are reported and change nothing.
TEST(UIControllerPages, UnregisteredAndDuplicatePagesAreErrors) {
    PageRig rig;
    gridlock::LogCapture log;
    ShopPage* second = makePage<ShopPage>("Shop 2", *rig.mainCanvas);
    rig.controller->pages.push_back(second);
    rig.start();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[UI Controller]: Page Kestrel::uitest::ShopPage is added twice!"));
    EXPECT_EQ(UIController::GetPage<ShopPage>(), rig.shop);

    int callbacks = 0;
    EXPECT_EQ(UIController::GetPage<UnlistedPage>(), nullptr);
    UIController::ShowPage<UnlistedPage>();
    UIController::HidePage<UnlistedPage>([&] { ++callbacks; });
    EXPECT_EQ(log.count("[UI Controller]: Page Kestrel::uitest::UnlistedPage is not registered!"),
              3);
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
}  // namespace Kestrel::uitest
