/*
 * Fills one tab button, shows whether its tab is selected and passes a press on with the tab
 * itself.
 */
#include "store/ui_store_tab.h"

#include "platform/core/scene_object.h"

namespace Kestrel::Store {

void UIStoreTab::Init(TabData& tabData, TabData::SimpleTabDelegate onSelected) {
    data = &tabData;
    onTabSelected = std::move(onSelected);
    if (text) text->setText(tabData.name);
    if (backImage) backImage->setColor(tabData.backgroundColor);
}

void UIStoreTab::SetSelectedStatus(bool selected) {
    isSelected = selected;
    if (enabledMask) enabledMask->object().setActive(selected);
    if (disabledMask) disabledMask->object().setActive(!selected);
    if (button) button->setInteractable(!selected);
}

void UIStoreTab::OnButtonClick() {
    // A button the page hid without Init has neither a callback nor a tab, so a press does
    // nothing.
    if (onTabSelected && data) onTabSelected(*data);
}

}  // namespace Kestrel::Store
