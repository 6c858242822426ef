/*
 * Checks stableSortSmall against std::stable_sort on empty, single, mixed, all-equal and reversed
 * input.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/small_sort.h"

namespace gridlock {
namespace {

TEST(SmallSort, SortsAndKeepsEqualKeysInTheirOrder) {
    using Item = std::pair<int, char>;  // key, original position
    const std::vector<std::vector<Item>> cases = {
        {},
        {{1, 'a'}},
        {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}},
        {{3, 'a'}, {3, 'b'}, {3, 'c'}},
        {{5, 'a'}, {4, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}},
    };
    for (std::vector<Item> items : cases) {
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Item& a, const Item& b) { return a.first < b.first; });
        stableSortSmall(items.begin(), items.end(),
                        [](const Item& a, const Item& b) { return a.first < b.first; });
        // Whole pairs are compared, so the letters prove stability: the third case must come out
        // as e, b, d, a, c, and swapping b and d would fail although the keys stay sorted.
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
}  // namespace gridlock
