// The flying-currency effect: a cloud of icons that reports its first arrival once, its sounds
// rising in pitch, a newer cloud of the same kind taking the older one's icons back, and the
// kinds that cannot be used.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/pools/pool_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "store/currency_cloud.h"
#include "testkit/harness.h"
#include "tween/tween.h"

namespace Kestrel {
namespace {

using gridlock::SceneObject;

// Plays currency clouds on simulated time. The fixture builds the tween, the pools, a canvas and
// one registered kind, "Coins"; the tests then spawn through the static SpawnCurrency, advance the
// harness clock, and judge the result by active icons, callback counts and recorded pitches.
// Statics outlive a test, so they are wiped on both sides of it.
gridlock::Template IconTemplate() {
    return gridlock::Template("Icon", [](SceneObject& root) {
        root.addComponent<gridlock::RectNode>()->setSize({40.f, 40.f});
        root.addComponent<gridlock::Image>();
    });
}

gridlock::RectNode* Rect(const std::string& name, gridlock::Canvas& canvas, glm::vec2 at) {
    auto* node = SceneObject::create(name, &canvas.transform())->addComponent<gridlock::RectNode>();
    node->setSize({100.f, 60.f});
    node->setAnchoredPosition(at);
    return node;
}

class CloudTest : public ::testing::Test {
  protected:
    // The wipe comes first because a kind name registers only once: a "Coins" left from an earlier
    // test would be refused. The case has to be in the list before Initialise, which registers it
    // and gives it its pool.
    void SetUp() override {
        CurrencyCloud::WipeStatics();
        SceneObject::create("Tweens")->addComponent<Tween>();
        Tween::Init(300, 30, 0);
        SceneObject::create("Pools")->addComponent<PoolManager>();
        canvas = gridlock::Canvas::create("UI", gridlock::CanvasMode::ScreenSpace);
        source = Rect("Button", *canvas, {-200.f, -300.f});
        target = Rect("Balance", *canvas, {200.f, 400.f});
        CurrencyCloud::FloatingCloudCase coins;
        coins.name = "Coins";
        coins.template_ = IconTemplate();
        coins.collectAudioClip = gridlock::AudioClip::silent("Collect");
        coins.cloudRadius = 120.f;
        cloud.floatingCloudCases.push_back(coins);
        cloud.Initialise();
        // The listener captures the fixture, so it must not be called once the fixture is
        // destroyed.
        CurrencyCloud::clipListener = [this](const gridlock::AudioClip&, float volume,
                                             float pitch) {
            EXPECT_FLOAT_EQ(volume, 1.f);
            pitches.push_back(pitch);
        };
    }
    void TearDown() override {
        CurrencyCloud::WipeStatics();
        PoolManager::instance.reset();
    }

    // Needs a registered first case, since a refused one has a null pool. Empty pool slots are
    // skipped, and each active icon adds 1.
    int ActiveIcons() const {
        int n = 0;
        for (const auto& icon : cloud.floatingCloudCases[0].Pool()->pooledObjects)
            n += icon && icon->activeSelf();
        return n;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    gridlock::testkit::Harness h;
    CurrencyCloud cloud;
    gridlock::Canvas* canvas = nullptr;
    gridlock::RectNode* source = nullptr;
    gridlock::RectNode* target = nullptr;
    std::vector<float> pitches;
};

TEST_F(CloudTest, TwentyIconsReportTheFirstArrivalOnceAndChimeRisingInPitch) {
    int hits = 0;
    CurrencyCloud::SpawnCurrency("Coins", *source, *target, 20, "", [&] { ++hits; });
    EXPECT_EQ(ActiveIcons(), 20);  // the pool of 10 grew
    h.seconds(0.55);
    EXPECT_EQ(hits, 0);  // still drifting apart
    // The clock now stands at 1.55 s; the later check at 2.05 s shows that further arrivals do not
    // call back again.
    h.seconds(1.0);
    EXPECT_EQ(hits, 1);
    h.seconds(0.5);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ActiveIcons(), 0);
    ASSERT_EQ(pitches.size(), 20u);
    // One sound per icon, each 0.01 higher: the first plays at 0.9, the twentieth at 0.9 + 0.19 =
    // 1.09.
    for (std::size_t i = 0; i < pitches.size(); ++i)
        EXPECT_NEAR(pitches[i], 0.9f + 0.01f * static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR(target->transform().localScale().x, 1.f, 1e-4f);  // the pulses settled
}

TEST_F(CloudTest, ANewCloudTakesTheOldOnesIconsAndTheOldOneNeverReports) {
    int first = 0, second = 0;
    CurrencyCloud::SpawnCurrency("Coins", *source, *target, 8, "", [&] { ++first; });
    h.seconds(0.3);
    CurrencyCloud::SpawnCurrency("Coins", *source, *target, 3, "", [&] { ++second; });
    // With the old eight still out, this would be 11.
    EXPECT_EQ(ActiveIcons(), 3);
    h.seconds(2.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Only the new cloud's three icons sounded; the eight taken back add none.
    EXPECT_EQ(pitches.size(), 3u);
}

TEST_F(CloudTest, UnusableKindsAndEmptyCloudsAreReportedOrQuiet) {
    gridlock::LogCapture log;
    int hits = 0;
    CurrencyCloud::SpawnCurrency("Gems", *source, *target, 5, "", [&] { ++hits; });
    // The message carries the hash, not the name, so the expected text is computed from "Gems".
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error,
                             "Cloud with hash " +
                                 std::to_string(CurrencyCloud::StringToHash("Gems")) +
                                 " isn't registered!"));
    CurrencyCloud::SpawnCurrency("Coins", *source, *target, 0, "", [&] { ++hits; });
    // Long enough for a cloud to finish, so a late callback from either spawn would be counted.
    h.seconds(2.0);
    EXPECT_EQ(hits, 0);

    CurrencyCloud twice;
    CurrencyCloud::FloatingCloudCase kind;
    kind.name = "Coins";
    kind.template_ = IconTemplate();
    // The name is repeated within the list and is also registered by SetUp already.
    twice.floatingCloudCases = {kind, kind};
    twice.Initialise();
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error, "Cloud Coins already registered!"));
    EXPECT_EQ(twice.floatingCloudCases[1].Pool(), nullptr);
}

}  // namespace
}  // namespace Kestrel
