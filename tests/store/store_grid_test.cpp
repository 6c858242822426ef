// The product grid's height: three cells a row, 280 a row, and 40 a gap counted as a float
// share of the products.

#include <gtest/gtest.h>

#include "store/ui_store_items_grid.h"

namespace Kestrel::Store {
namespace {

TEST(StoreGrid, HeightFollowsTheProductCount) {
    const struct {
        int products;
        float height;
    } cases[] = {{0, 280.f}, {1, 293.333f}, {3, 600.f}, {6, 920.f}, {9, 1240.f}, {10, 1253.333f}};
    for (const auto& c : cases)
        EXPECT_NEAR(UIStoreItemsGrid::HeightFor(c.products), c.height, 1e-3f) << c.products;
}

}  // namespace
}  // namespace Kestrel::Store
