#pragma once
// The persistent state of one product, stored under "Store Product:" + its uniqueId:
// {"isUnlocked":bool,"rewardedVideoWatchedAmount":N}.

#include <cstdint>

#include "framework/save/save_object.h"
#include "store/product_data.h"

namespace Kestrel::Store {

class ProductData::StoreItemSave final : public ISaveObject {
  public:
    bool isUnlocked = false;
    std::int32_t rewardedVideoWatchedAmount = 0;

    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("isUnlocked", isUnlocked);
        v("rewardedVideoWatchedAmount", rewardedVideoWatchedAmount);
    }
};

}  // namespace Kestrel::Store
