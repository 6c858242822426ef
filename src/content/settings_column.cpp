/*
 * Builds the gear and the column of buttons it opens, wiring each press in code. Every column
 * button is a node holding an image, a button and a kind component, and a press on it ends in that
 * component's OnClick. The layout and animation come from the authored file: LoadSettingsPanel
 * reads and parses it, and BuildSettingsColumn copies the values into a SettingsPanel, which also
 * receives the buttons in their listed order. The gear is wired last, once there is a panel for it
 * to call.
 */
#include "content/settings_column.h"

#include "content/ads_objects.h"
#include "content/interface_node.h"
#include "content/interface_picture.h"
#include "framework/settings_panel/settings_buttons.h"
#include "platform/core/asset_folder.h"
#include "platform/core/scene_object.h"
#include "platform/device/device.h"
#include "platform/io/files.h"
#include "platform/io/settings.h"
#include "platform/ui/ui.h"

namespace Kestrel::Content {

namespace {

constexpr float kGearSide = 150.f;
constexpr float kButtonSide = 150.f;
const glm::vec2 kTopLeft{0.f, 1.f};

// A column button: its picture, its press bound to the button's OnClick.
template <class Kind>
Kind* ColumnButton(const std::string& name, gridlock::Transform& column,
                   const std::string& picture) {
    // Each button is created at the same zero offset in the column; the authored positions and
    // spacing go to the SettingsPanel instead.
    gridlock::RectNode* node =
        Node(name, column, kTopLeft, {0.5f, 0.5f}, {kButtonSide, kButtonSide}, {0.f, 0.f});
    auto* image = node->object().addComponent<gridlock::Image>();
    image->setTexture(InterfacePicture(picture));
    auto* kind = node->object().addComponent<Kind>();
    // The click handler holds a Ref and tests it before the call, rather than keeping the raw
    // pointer.
    gridlock::Ref<Kind> ref(kind);
    node->object().addComponent<gridlock::Button>()->onClick().add([ref] {
        if (ref) ref->OnClick();
    });
    return kind;
}

// Starts as an ordinary column button showing the `on` picture, whatever the stored setting is,
// then gives the toggle its image and both pictures to swap between.
template <class Toggle>
Toggle* ToggleButton(const std::string& name, gridlock::Transform& column, const std::string& on,
                     const std::string& off) {
    Toggle* toggle = ColumnButton<Toggle>(name, column, on);
    toggle->imageRef = toggle->object().template getComponent<gridlock::Image>();
    toggle->activeSprite = InterfacePicture(on);
    toggle->disableSprite = InterfacePicture(off);
    return toggle;
}

bool HasScheme(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return false;
    }
    return true;
}

}  // namespace

gridlock::Result<SettingsPanelAsset> LoadSettingsPanel(const std::filesystem::path& assets) {
    gridlock::Result<std::string> text = gridlock::Files::readAll(assets / kSettingsPanelFile);
    // The file name is put in front of the read error here; the parser is handed the same name for
    // its own messages.
    if (!text) return gridlock::Failure{std::string(kSettingsPanelFile) + ": " + text.error()};
    return ParseSettingsPanelAsset(text.value(), kSettingsPanelFile);
}

std::string PrivacyUrl() {
    const std::string value = gridlock::Settings::getString(kPrivacyUrlSetting);
    if (HasScheme(value)) return value;
    return gridlock::Device::fileUrl(gridlock::AssetFolder::root() / value);
}

SettingsPanel* BuildSettingsColumn(gridlock::Transform& page, const SettingsPanelAsset& asset) {
    // The gear sits in the top left corner, where the shop button mirrors it on the right.
    gridlock::RectNode* gear =
        Node("Settings Button", page, kTopLeft, kTopLeft, {kGearSide, kGearSide}, {40.f, -130.f});
    gear->object().addComponent<gridlock::Image>()->setTexture(
        InterfacePicture("icon_settings.png"));
    auto* gearButton = gear->object().addComponent<gridlock::Button>();

    // The frame the column's buttons stand in: the page's left strip, from the top.
    gridlock::RectNode* frame = Node("Settings Panel", page, kTopLeft, kTopLeft,
                                     {2.f * asset.xPanelPosition, 1200.f}, {0.f, 0.f});
    gridlock::Transform& column = frame->transform();
    auto* sound = ToggleButton<SettingsSoundToggleButton>(
        "Sound Button", column, "icon_sound_on.png", "icon_sound_off.png");
    auto* vibration = ToggleButton<SettingsVibrationToggleButton>(
        "Vibration Button", column, "icon_vibration_on.png", "icon_vibration_off.png");
    auto* link = ColumnButton<SettingsLinkButton>("Privacy Button", column, "icon_privacy.png");
    // The address is worked out while the column is built, not on each press, so a later change of
    // the setting does not reach this link by itself.
    link->url = PrivacyUrl();
    auto* adPrivacy =
        ColumnButton<SettingsAdPrivacyButton>(kAdPrivacyButtonName, column, "icon_privacy.png");
    // Warmer than the privacy page's link beside it: this one is about the ads' consent.
    adPrivacy->getComponent<gridlock::Image>()->setColor(gridlock::Color::hex(0xffc46b));

    auto* panel = frame->object().addComponent<SettingsPanel>();
    panel->settingsAnimation = asset.animation;
    panel->mainRect.rect = frame;
    // The frame starts at the page's left edge and is twice this wide, so this x is its middle: a
    // value of 100 gives a frame of 200.
    panel->xPanelPosition = asset.xPanelPosition;
    panel->yPanelPosition = asset.yPanelPosition;
    panel->elementSpace = asset.elementSpace;
    // The order of this list is the order in which the panel gets the buttons. The casts give the
    // braced list one element type, which the loop needs.
    for (SettingsButtonBase* button :
         {static_cast<SettingsButtonBase*>(sound), static_cast<SettingsButtonBase*>(vibration),
          static_cast<SettingsButtonBase*>(link), static_cast<SettingsButtonBase*>(adPrivacy)})
        panel->settingsButtonsInfo.push_back({button});
    gridlock::Ref<SettingsPanel> ref(panel);
    gearButton->onClick().add([ref] {
        if (ref) ref->SettingsButton();
    });
    return panel;
}

}  // namespace Kestrel::Content
