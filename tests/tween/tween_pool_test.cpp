#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tween/tween_pool.h"

namespace Kestrel {
namespace {

struct Payload {
    explicit Payload(int v) : value(v) {}
    int value;
    double more[5] = {};
};

// A warm pool hands back the blocks of released objects, and never one that is still in use.
TEST(TweenPool, ReleasedBlocksAreReusedAndLiveOnesNeverShared) {
    std::vector<std::shared_ptr<Payload>> live;
    std::set<const Payload*> addresses;
    for (int i = 0; i < 64; ++i) {
        live.push_back(MakeTweenCase<Payload>(i));
        EXPECT_TRUE(addresses.insert(live.back().get()).second) << "a block handed out twice";
    }
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(live[static_cast<std::size_t>(i)]->value, i);
    // The block given back last is the next one handed out.
    const Payload* where = live.back().get();
    live.pop_back();
    auto again = MakeTweenCase<Payload>(7);
    EXPECT_EQ(again.get(), where);
    EXPECT_EQ(again->value, 7);
}

}  // namespace
}  // namespace Kestrel
