// The store page, top to bottom on its panel: tab buttons, the coin balance and the close
// button; the preview; the product grid; the coins-for-an-ad button.

#include "content/store_page.h"

#include "content/interface_node.h"
#include "content/interface_picture.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/asset_folder.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "store/currency_cloud.h"

namespace Kestrel::Content {

using gridlock::Color;
using gridlock::SceneObject;
using gridlock::Transform;

namespace {

// Passed to the canvas in BuildStorePage. Raising another layer to 60 or above would put it level
// with the store or over it.
constexpr int kStoreSortOrder = 60;  // above the interface layer and the tutorial's pointer
// Together with the 140 units of the top bar this makes 1920, the height of the reference screen,
// so the panel ends just where the bar begins.
constexpr float kPanelHeight = 1780.f;
constexpr float kTopBarHeight = 140.f;  // the balance and the close button
constexpr float kCellWidth = 300.f, kCellHeight = 280.f, kCellGap = 40.f;
// Three cells and the two gaps between them: 3 * 300 + 2 * 40 = 980. The column count given to the
// grid layout below has to stay at 3 for this to hold.
constexpr float kGridWidth = 3.f * kCellWidth + 2.f * kCellGap;
// The grid and the preview share one width on the panel, and the live camera's aspect comes from
// kPreviewWidth. Changing a cell size or gap alone therefore fails to compile.
static_assert(kGridWidth == kPreviewWidth);
// Two rows and their gap take 2 * 280 + 40 = 600 units, so a third row shows only in part and has
// to be scrolled to.
constexpr float kViewportHeight = 700.f;
// BuildTab centres its positions for exactly two tabs. A third would get x = 1.5 * 460 = 690,
// outside the panel, whose half width is 540.
constexpr int kTabButtons = 2;

const Color kPanelFrame = Color::hex(0xfff7e6);
const Color kDark = Color::hex(0x3a2a12);

// Adds an image to the node and returns it for further tinting. An empty file name leaves the
// image without a texture, for pictures that are known only once a product is shown.
gridlock::Image* Picture(gridlock::RectNode& node, const std::string& file, bool takesTouches) {
    auto* image = node.object().addComponent<gridlock::Image>();
    if (!file.empty()) image->setTexture(InterfacePicture(file));
    image->setRaycastTarget(takesTouches);
    return image;
}

// The text fills its parent and takes no touches, so a press on the caption reaches the button
// underneath it.
gridlock::Text* Label(const std::string& name, Transform& parent, const std::string& text,
                      float size, Color color) {
    SceneObject* object = SceneObject::create(name, &parent);
    object->addComponent<gridlock::RectNode>()->stretchToParent();
    auto* label = object->addComponent<gridlock::Text>(text, size);
    label->setColor(color);
    label->setRaycastTarget(false);
    return label;
}

// Binds a button's click to a member function without arguments. The listener keeps a Ref and
// tests it on each click, so a click that comes after the target is gone does nothing.
template <class T>
void Connect(gridlock::Button& button, T& target, void (T::*operation)()) {
    gridlock::Ref<T> self(&target);
    button.onClick().add([self, operation] {
        if (self) (self.get()->*operation)();
    });
}

Store::UIStoreTab* BuildTab(Transform& parent, int index) {
    // Index 0 gives -230 and index 1 gives 230. With a width of 440 the tabs leave 20 units
    // between them, evenly about the panel's middle.
    const float x = (static_cast<float>(index) - 0.5f) * 460.f;
    gridlock::RectNode* node = Node("Tab " + std::to_string(index), parent, {0.5f, 1.f},
                                    {0.5f, 1.f}, {440.f, 140.f}, {x, -40.f});
    auto* tab = node->object().addComponent<Store::UIStoreTab>();
    tab->backImage = Picture(*node, "store_tab.png", true);
    tab->button = node->object().addComponent<gridlock::Button>();
    gridlock::RectNode* on = Node("Enabled Mask", node->transform(), {0.5f, 0.f}, {0.5f, 0.f},
                                  {380.f, 14.f}, {0.f, 12.f});
    tab->enabledMask = on->object().addComponent<gridlock::Image>(kDark);
    tab->enabledMask->setRaycastTarget(false);
    gridlock::RectNode* off = Node("Disabled Mask", node->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {440.f, 140.f}, {0.f, 0.f});
    // The same picture as the tab's back, tinted black at 28 percent, so the shade follows the
    // tab's outline exactly. It takes no touches, which leaves the tab pressable beneath it.
    tab->disabledMask = Picture(*off, "store_tab.png", false);
    tab->disabledMask->setColor(Color(0.f, 0.f, 0.f, 0.28f));
    tab->text = Label("Caption", node->transform(), "", 64.f, kDark);
    Connect(*tab->button, *tab, &Store::UIStoreTab::OnButtonClick);
    return tab;
}

// One product cell: the tab-coloured card, the product's picture, the selection ring and
// the price badge at the bottom.
gridlock::Template StoreItemTemplate() {
    // The builder runs for each copy made, so the item's pointers lead to the parts of its own
    // copy. Every picture below the root refuses touches, and a press anywhere on the cell lands
    // on the root's card and its button.
    return gridlock::Template("Store Item", [](SceneObject& root) {
        auto* node = root.addComponent<gridlock::RectNode>();
        node->setAnchors({0.f, 1.f}, {0.f, 1.f});
        node->setPivot({0.5f, 0.5f});
        node->setSize({kCellWidth, kCellHeight});
        auto* item = root.addComponent<Store::UIStoreItem>();
        item->productMaskImage = Picture(*node, "store_cell.png", true);
        item->button = root.addComponent<gridlock::Button>();
        // A cell that cannot be pressed only dims a little: the red price says why.
        item->button->setTints(Color::white(), Color(0.85f, 0.85f, 0.85f, 1.f),
                               Color(0.93f, 0.93f, 0.93f, 1.f));
        gridlock::RectNode* picture = Node("Product", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {250.f, 250.f}, {0.f, 8.f});
        item->productImage = Picture(*picture, "", false);
        // 16 units larger than the cell, so it stands out 8 on each side. Rings of two neighbours
        // would still be 24 apart in the 40 unit gap.
        gridlock::RectNode* ring = Node("Selection", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {kCellWidth + 16.f, kCellHeight + 16.f}, {0.f, 0.f});
        item->selectionOutlineImage = Picture(*ring, "store_cell_outline.png", false);
        gridlock::RectNode* badge =
            Node("Cost", root.transform(), {0.5f, 0.f}, {0.5f, 0.5f}, {220.f, 76.f}, {0.f, 14.f});
        // The badge is centred 14 units above the cell's bottom edge and is 76 high, so it hangs
        // 24 units below the cell. The row gap of 40 leaves 16 before the next row.
        item->costOutline = &badge->object();
        item->costBackground = Picture(*badge, "store_badge.png", false);
        gridlock::RectNode* icon = Node("Currency", badge->transform(), {0.f, 0.5f}, {0.f, 0.5f},
                                        {64.f, 64.f}, {14.f, 0.f});
        item->currencyImage = Picture(*icon, "", false);
        // Shifted 30 units right of the badge's middle to make room for the currency icon, which
        // takes the badge from 14 to 78 units.
        gridlock::RectNode* price = Node("Price", badge->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {140.f, 70.f}, {30.f, 2.f});
        item->costText = price->object().addComponent<gridlock::Text>("", 48.f);
        item->costText->setRaycastTarget(false);
        item->adsIcon = InterfacePicture("icon_video.png");
        item->inGamePurchaseTypeBackColor = Color::hex(0x3d8bff);
        item->rewardedPurchaseTypeBackColor = Color::hex(0xff8a1f);
        item->availableCostColor = Color::white();
        item->notAvailableCostColor = Color::hex(0xff5a5a);
        Connect(*item->button, *item, &Store::UIStoreItem::OnButtonClicked);
    });
}

// A sound of the assets folder; none (with the reason logged) when it cannot be read.
gridlock::AudioClip::Ptr Sound(const std::string& file) {
    auto clip = gridlock::AudioClip::load(gridlock::AssetFolder::path(file));
    if (clip) return clip.value();
    gridlock::Log::error("[Content]: " + clip.error());
    return nullptr;
}

// The picture takes no touches, so coins in flight over the page do not block its buttons.
gridlock::Template CoinIconTemplate() {
    return gridlock::Template("Cloud Coin", [](SceneObject& root) {
        auto* node = root.addComponent<gridlock::RectNode>();
        node->setSize({90.f, 90.f});
        Picture(*node, "coin.png", false);
    });
}

}  // namespace

// The page component is created first because each later step stores its parts in the component's
// fields. Parts placed under `page` stay where they are when the panel slides; parts placed under
// `p` move with it. The component lives on the canvas's object, and the caller and the controller
// receive the same pointer to it.
Store::UIStorePage* BuildStorePage(UIController& controller) {
    // A layer of its own, so that it covers the tutorial's pointer as well as the HUD.
    gridlock::Canvas* canvas =
        gridlock::Canvas::create("Store Page", gridlock::CanvasMode::ScreenSpace);
    canvas->setSortOrder(kStoreSortOrder);
    SceneObject* pageObject = &canvas->object();
    Transform& page = pageObject->transform();
    auto* store = pageObject->addComponent<Store::UIStorePage>();

    // The screen behind the panel dims and takes every touch meant for the board.
    SceneObject* dim = SceneObject::create("Dim", &page);
    dim->addComponent<gridlock::RectNode>()->stretchToParent();
    // Stays a touch target, unlike the decorative images on this page. Turning that off would let
    // presses beside the panel through to the game.
    dim->addComponent<gridlock::Image>(Color(0.05f, 0.08f, 0.15f, 0.55f));

    gridlock::RectNode* panel =
        Node("Store Panel", page, {0.5f, 0.f}, {0.5f, 0.f}, {1080.f, kPanelHeight}, {0.f, 0.f});
    // Anchor and pivot are both at the bottom centre, so an offset of zero is the panel's resting
    // place on the lower edge of the screen.
    store->storeAnimatedPanelRect = panel;
    // Shorter screens than the long phone it is laid out for see it whole, under the top bar.
    panel->object().addComponent<gridlock::ScaleToFit>()->setMargin({0.f, kTopBarHeight});
    Picture(*panel, "store_panel.png", true)->setColor(kPanelFrame);
    Transform& p = panel->transform();
    // Starts 20 units above the panel's bottom and is 1580 high, so its top lies 180 below the
    // panel's top. That is where the tabs end: 40 down plus 140 high.
    gridlock::RectNode* inner = Node("Panel Background", p, {0.5f, 0.f}, {0.5f, 0.f},
                                     {1040.f, kPanelHeight - 200.f}, {0.f, 20.f});
    store->storePanelBackground = Picture(*inner, "store_panel.png", false);

    // Filled in index order, so a tab's place in the list matches the index that set its position,
    // left to right.
    for (int i = 0; i < kTabButtons; ++i)
        store->tabs.emplace_back(BuildTab(p, i));

    // The balance on the top left of the screen, the close button on the top right.
    gridlock::RectNode* coins =
        Node("Coins Panel", page, {0.f, 1.f}, {0.f, 1.f}, {330.f, 110.f}, {40.f, -40.f});
    store->coinsPanel = coins;
    Picture(*coins, "store_badge.png", false)->setColor(Color(0.f, 0.f, 0.f, 0.45f));
    gridlock::RectNode* coinIcon =
        Node("Coin", coins->transform(), {0.f, 0.5f}, {0.f, 0.5f}, {96.f, 96.f}, {8.f, 0.f});
    store->coinsPanelCurrencyImage = Picture(*coinIcon, "coin.png", false);
    gridlock::RectNode* balance = Node("Balance", coins->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {200.f, 100.f}, {45.f, 2.f});
    store->coinsText = balance->object().addComponent<gridlock::Text>("0", 64.f);
    store->coinsText->setRaycastTarget(false);
    gridlock::RectNode* close =
        Node(kStoreCloseButton, page, {1.f, 1.f}, {1.f, 1.f}, {130.f, 130.f}, {-40.f, -30.f});
    Picture(*close, "icon_close.png", true);
    store->closeButton = close->object().addComponent<gridlock::Button>();
    Connect(*store->closeButton, *store, &Store::UIStorePage::CloseButton);

    // The preview: a picture on the tab's colour, or the live 3D view.
    gridlock::RectNode* preview =
        Node("Preview", p, {0.5f, 1.f}, {0.5f, 1.f}, {kGridWidth, kPreviewHeight}, {0.f, -200.f});
    // Set on the common parent, so the background, the flat picture and the live view are faded
    // together.
    store->previewCanvasGroup = preview->object().addComponent<gridlock::TransparencyGroup>();
    gridlock::RectNode* back = Node("Preview Background", preview->transform(), {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {kGridWidth, kPreviewHeight}, {0.f, 0.f});
    store->backgroundImage = Picture(*back, "store_frame.png", false);
    // A 3 to 2 picture: 960 by 640, which leaves 10 units of the background free on either side.
    // The live view below takes the full 980 by 640 instead, to match its camera's aspect.
    gridlock::RectNode* flat =
        Node("Preview Picture", preview->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
             {kPreviewHeight * 1.5f, kPreviewHeight}, {0.f, 0.f});
    store->previewImage = Picture(*flat, "", false);
    gridlock::RectNode* live = Node("Preview Live", preview->transform(), {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {kGridWidth, kPreviewHeight}, {0.f, 0.f});
    store->previewRawImage = Picture(*live, "", false);

    // The grid in its scroll view, with a fade at the bottom edge and a scroll bar.
    gridlock::RectNode* viewport = Node("Products Viewport", p, {0.5f, 1.f}, {0.5f, 1.f},
                                        {kGridWidth + 40.f, kViewportHeight}, {0.f, -870.f});
    // Cells scrolled past the edge are cut off here. The viewport is 40 wider than the grid, so
    // the selection rings, 8 units beyond the outer cells, are not clipped at the sides.
    viewport->object().addComponent<gridlock::ClipRect>();
    // Invisible, but there to be touched: a drag that begins in the gap between two cells still
    // lands on the viewport and can scroll it.
    viewport->object().addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.f));
    // Hung from the viewport's top edge with its pivot there too, so a change of height extends
    // the grid downward and the first row keeps its place. One cell is only the starting height.
    gridlock::RectNode* content = Node("Products Grid", viewport->transform(), {0.5f, 1.f},
                                       {0.5f, 1.f}, {kGridWidth, kCellHeight}, {0.f, 0.f});
    auto* layout = content->object().addComponent<gridlock::GridLayout>();
    layout->setCellSize({kCellWidth, kCellHeight});
    layout->setSpacing({kCellGap, kCellGap});
    layout->setPadding({0.f, 0.f, 20.f, 0.f});
    layout->setColumns(3);
    store->storeGrid = content->object().addComponent<Store::UIStoreItemsGrid>();
    store->storeGrid->gridLayourGroup = layout;
    auto* scroll = viewport->object().addComponent<gridlock::ScrollView>();
    scroll->setViewport(viewport);
    scroll->setContent(content);
    // Both fields refer to the same scroll view; replace them together.
    store->productsScroll = scroll;
    store->scrollView = scroll;
    // A child of the viewport and not of the grid, so it stays at the bottom edge while the
    // products move beneath it.
    gridlock::RectNode* fade = Node("Scroll Fade", viewport->transform(), {0.5f, 0.f}, {0.5f, 0.f},
                                    {kGridWidth + 40.f, 60.f}, {0.f, 0.f});
    store->scrollFadeImage = Picture(*fade, "store_fade.png", false);
    // 660 high in a viewport of 700, which leaves 20 units clear at each end.
    gridlock::RectNode* bar = Node("Scrollbar Vertical", viewport->transform(), {1.f, 0.5f},
                                   {1.f, 0.5f}, {12.f, kViewportHeight - 40.f}, {0.f, 0.f});
    bar->object()
        .addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.18f))
        ->setRaycastTarget(false);
    store->scrollbarVertical = &bar->object();
    store->storeItemTemplate = StoreItemTemplate();

    // Coins for an ad: a green button with the video icon and its caption.
    gridlock::RectNode* ads =
        Node(kCoinsForAdsButton, p, {0.5f, 0.f}, {0.5f, 0.f}, {480.f, 170.f}, {0.f, 40.f});
    // The button reaches from 40 to 210 units above the panel's bottom. The viewport ends at 1780
    // - 870 - 700 = 210, so the two just meet, and making either taller makes them overlap.
    Picture(*ads, "button_green.png", true);
    auto* adsButton = ads->object().addComponent<gridlock::Button>();
    Connect(*adsButton, *store, &Store::UIStorePage::GetCoinsForAdsButton);
    gridlock::RectNode* video =
        Node("Video", ads->transform(), {0.f, 0.5f}, {0.f, 0.5f}, {110.f, 110.f}, {40.f, 4.f});
    Picture(*video, "icon_video.png", false);
    // 300 wide and centred 60 right of the middle, it covers 150 to 450 of the button's 480 units.
    // The video icon ends at 150, so the two do not overlap.
    gridlock::RectNode* caption =
        Node("Caption", ads->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300.f, 150.f}, {60.f, 6.f});
    store->coinsForAdsText = caption->object().addComponent<gridlock::Text>("GET", 52.f);
    store->coinsForAdsText->setRaycastTarget(false);

    // Registered only now, when the page's fields are filled, so nobody can reach a half-built
    // page through the controller.
    controller.pages.push_back(store);

    // Filled completely before it is handed over; the assignment below replaces whatever cloud the
    // controller held before.
    auto cloud = std::make_shared<CurrencyCloud>();
    CurrencyCloud::FloatingCloudCase coinCloud;
    coinCloud.name = "Coins";
    coinCloud.template_ = CoinIconTemplate();
    coinCloud.cloudRadius = 160.f;
    coinCloud.appearAudioClip = Sound("sounds/pop_in.wav");
    coinCloud.collectAudioClip = Sound("sounds/coin_ting.wav");
    cloud->floatingCloudCases.push_back(std::move(coinCloud));
    controller.currencyCloud = cloud;
    return store;
}

}  // namespace Kestrel::Content
