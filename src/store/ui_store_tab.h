#pragma once
// One tab button of the store page: its caption and colour come from the tab it shows; the
// selected tab shows its enabled mask and cannot be pressed again.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "store/tab_data.h"

namespace Kestrel::Store {

class UIStoreTab final : public gridlock::Component {
  public:
    // Set in the scene.
    gridlock::Ref<gridlock::Button> button;
    gridlock::Ref<gridlock::Text> text;
    gridlock::Ref<gridlock::Image> enabledMask;
    gridlock::Ref<gridlock::Image> disabledMask;
    gridlock::Ref<gridlock::Image> backImage;

    TabData* Data() const { return data; }
    bool IsSelected() const { return isSelected; }

    void Init(TabData& tabData, TabData::SimpleTabDelegate onTabSelected);
    void SetSelectedStatus(bool selected);
    void OnButtonClick();

  private:
    TabData* data = nullptr;  // a tab of the store's database, which outlives the page
    bool isSelected = false;
    TabData::SimpleTabDelegate onTabSelected;
};

}  // namespace Kestrel::Store
