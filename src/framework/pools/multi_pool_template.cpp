/*
 * Rebalances template weights into a newly built list, so other holders of the shared input list
 * see no change.
 */
#include "framework/pools/multi_pool_template.h"

namespace Kestrel {

MultiPoolTemplateList RecalculatedWeights(const MultiPoolTemplateList& list) {
    if (!list) return MakeMultiPoolTemplateList();
    const std::vector<MultiPoolTemplate> records = *list;
    int remaining = 100;
    int free = static_cast<int>(records.size());
    for (const MultiPoolTemplate& r : records)
        if (r.isWeightLocked) {
            remaining -= r.weight;
            --free;
        }
    if (free < 1) return list;
    const int share = remaining / free;  // truncates towards zero
    // With one weight locked at 30 and three unlocked, remaining is 70, share 23 and extra 1: the
    // three get 24, 23 and 23, which makes 100 with the 30.
    int extra = remaining - share * free;
    auto rebalanced = MakeMultiPoolTemplateList();
    rebalanced->reserve(records.size());
    for (MultiPoolTemplate r : records) {
        if (!r.isWeightLocked) {
            r.weight = extra > 0 ? share + 1 : share;
            --extra;
        }
        rebalanced->push_back(std::move(r));
    }
    return rebalanced;
}

}  // namespace Kestrel
