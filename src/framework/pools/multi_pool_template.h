#pragma once
// One weighted template of a multi-type pool. Template lists are shared: settings built
// from a list refer to the caller's list rather than copying it.

#include <memory>
#include <vector>

#include "platform/core/template.h"

namespace Kestrel {

struct MultiPoolTemplate {
    gridlock::Template template_;  // what the sub-pool copies
    int weight = 0;                // share in random picks; rebalanced to sum to 100
    bool isWeightLocked = false;   // left alone by RecalculateWeights
};

using MultiPoolTemplateList = std::shared_ptr<std::vector<MultiPoolTemplate>>;

inline MultiPoolTemplateList MakeMultiPoolTemplateList(
    std::vector<MultiPoolTemplate> records = {}) {
    return std::make_shared<std::vector<MultiPoolTemplate>>(std::move(records));
}

// The rebalancing shared by pools and settings: unlocked weights share what the locked
// ones leave of 100, the first ones taking the remainder. Returns the list to use (the same
// one when every record is locked).
MultiPoolTemplateList RecalculatedWeights(const MultiPoolTemplateList& list);

}  // namespace Kestrel
