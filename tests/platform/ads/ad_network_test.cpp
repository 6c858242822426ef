// The simulated networks' settings: what is read, and what a fault makes of a network (an
// error naming the setting, and that network never fills while the others go on).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_simulation.h"
#include "platform/io/settings.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// The tests feed JSON text to readAdNetworkBehaviours and check both of its results: the array of
// behaviours, one slot per network, and the list of errors. The last two tests go through Settings
// instead, once by way of AdSimulation and once by loading settings text, and put the defaults
// back because those settings outlive a test. This helper turns a literal into the value to read;
// text that does not parse fails the expectation but yields a default JsonValue, so the test still
// runs on.
JsonValue Json(const std::string& text) {
    Result<JsonValue> parsed = JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? parsed.value() : JsonValue();
}

TEST(AdNetworkSettings, ReadsEachNetworkAndKeepsTheDefaultsOfTheOthers) {
    std::vector<std::string> errors;
    AdNetworkBehaviours b = readAdNetworkBehaviours(
        Json(R"({"meta": {"fill": 0.25, "latencySeconds": 12, "skipsRewarded": true}})"), errors);
    EXPECT_TRUE(errors.empty());
    // The array is indexed by the enum's integer value, here and in the table of faults below,
    // where 0 is AdMob, 1 is Meta and 2 is Pylon.
    const AdNetworkBehaviour& meta = b[static_cast<int>(AdNetwork::Meta)];
    EXPECT_FLOAT_EQ(meta.fill, 0.25f);
    EXPECT_FLOAT_EQ(meta.latencySeconds, 12.f);
    EXPECT_TRUE(meta.skipsRewarded);
    EXPECT_FALSE(meta.neverFills);
    const AdNetworkBehaviour& admob = b[static_cast<int>(AdNetwork::AdMob)];
    EXPECT_FLOAT_EQ(admob.fill, AdNetworkBehaviour::kDefaultFill);
    EXPECT_FLOAT_EQ(admob.latencySeconds, AdNetworkBehaviour::kDefaultLatencySeconds);
    EXPECT_FALSE(admob.skipsRewarded);
}

TEST(AdNetworkSettings, AFaultNamesTheSettingAndOnlyThatNetworkNeverFills) {
    struct Case {
        const char* json;
        const char* named;  // appears in the error
        int faultyNetwork;  // -1: none of the three
    };
    // Each entry holds exactly one fault, so one error is expected from each. The faults cover
    // values out of range, wrong types, a misspelt field, a network that is not an object and a
    // network that does not exist.
    const Case cases[] = {
        {R"({"meta": {"fill": 1.5}})", "ads.networks.meta.fill: 1.5 is outside 0..1", 1},
        {R"({"pylon": {"fill": -0.1}})", "ads.networks.pylon.fill: -0.1 is outside 0..1", 2},
        {R"({"admob": {"latencySeconds": -2}})",
         "ads.networks.admob.latencySeconds: -2 is negative", 0},
        {R"({"admob": {"fill": "all"}})", "ads.networks.admob.fill: expected a number", 0},
        {R"({"meta": {"skipsRewarded": 1}})", "ads.networks.meta.skipsRewarded: expected a boolean",
         1},
        {R"({"meta": {"fil": 1}})", "ads.networks.meta.fil: unknown field", 1},
        {R"({"pylon": 3})", "ads.networks.pylon: expected an object", 2},
        {R"({"unity": {"fill": 1}})", "ads.networks.unity: unknown network", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        AdNetworkBehaviours b = readAdNetworkBehaviours(Json(c.json), errors);
        // Exactly one error must come back before errors[0] is read; a failure here ends the whole
        // test, not just this case.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        for (int n = 0; n < kAdNetworkCount; ++n) {
            // For the unknown network faultyNetwork is -1, which no n equals, so all three
            // networks must still be able to fill.
            EXPECT_EQ(b[static_cast<std::size_t>(n)].neverFills, n == c.faultyNetwork) << n;
            if (n == c.faultyNetwork) {
                EXPECT_NE(errors[0].find(std::string(adNetworkTitle(static_cast<AdNetwork>(n))) +
                                         " never fills"),
                          std::string::npos);
                // The refused value is not used.
                EXPECT_GE(b[static_cast<std::size_t>(n)].fill, 0.f);
                // A refused fill of 1.5 must not be left in the behaviour, even though neverFills
                // is already set for that network.
                EXPECT_LE(b[static_cast<std::size_t>(n)].fill, 1.f);
                EXPECT_GE(b[static_cast<std::size_t>(n)].latencySeconds, 0.f);
            }
        }
    }
}

TEST(AdNetworkSettings, AnEmptyIdentifierNamesItsSettingAndItsNetworkNeverFills) {
    testkit::Harness harness;
    Settings::set("ads.rewardedPlacementId_Meta", "");
    // The behaviour is asked for after the identifier is emptied, so it has to reflect the setting
    // as it stands now.
    const AdNetworkBehaviour& meta = AdSimulation::behaviour(AdNetwork::Meta);
    EXPECT_TRUE(meta.neverFills);
    EXPECT_TRUE(harness.log().contains(
        LogLevel::Error,
        "[Ads]: setting ads.rewardedPlacementId_Meta is empty; Meta Audience Network never fills"));
    EXPECT_FALSE(AdSimulation::behaviour(AdNetwork::AdMob).neverFills);
    EXPECT_FALSE(AdSimulation::behaviour(AdNetwork::Pylon).neverFills);
    // Without this the empty identifier would carry over into later tests in the same process.
    Settings::resetToDefaults();
}

TEST(AdNetworkSettings, TheSettingsFileTakesTheNetworksAsAnObject) {
    ASSERT_TRUE(Settings::loadText(R"({"ads": {"networks": {"pylon": {"fill": 0}}}})", "test"));
    // Only the network that was written appears: the object is kept as given, without entries
    // filled in for the other two.
    EXPECT_EQ(Settings::getObject("ads.networks").members().size(), 1u);
    // An array is valid JSON but the wrong shape for this key, so the load itself is refused and
    // the error quotes the dotted key.
    Result<void> refused = Settings::loadText(R"({"ads": {"networks": [1]}})", "test");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("key \"ads.networks\": expected an object"), std::string::npos)
        << refused.error();
    Settings::resetToDefaults();
}

}  // namespace
}  // namespace gridlock
