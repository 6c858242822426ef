/*
 * Checks how the connectivity answer is chosen. A setting can force it, whether written by a call
 * or loaded as JSON text, while "auto" leaves it to detection. The interface rule is tested on
 * hand-written lists, so those cases do not depend on the machine's own network.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/io/settings.h"
#include "platform/net/reachability.h"

namespace gridlock {
namespace {

class ReachabilityTest : public ::testing::Test {
  protected:
    // Settings outlive a single test, so a forced "none" would otherwise leak into the next one.
    void TearDown() override { Settings::resetToDefaults(); }
};

TEST_F(ReachabilityTest, TheSettingForcesTheAnswer) {
    struct Case {
        const char* setting;
        Connectivity expected;
    } cases[] = {
        {"none", Connectivity::NotReachable},
        {"carrier", Connectivity::ReachableViaCarrier},
        {"local", Connectivity::ReachableViaLocalNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::set("network.reachability", c.setting);
        EXPECT_EQ(Reachability::current(), c.expected);
    }
    Settings::set("network.reachability", "auto");
    // The expected value is detected here because it depends on the host.
    EXPECT_EQ(Reachability::current(), Reachability::detect());
}

TEST_F(ReachabilityTest, ALoadedSettingsFileForcesItToo) {
    ASSERT_TRUE(Settings::loadText(R"({"network":{"reachability":"none"}})", "test").ok());
    EXPECT_EQ(Reachability::current(), Connectivity::NotReachable);
}

TEST_F(ReachabilityTest, DesktopRuleNeedsAnUpInterfaceOtherThanLoopbackWithAnAddress) {
    using I = Reachability::Interface;
    // Interface initialisers read: name, up, loopback, has an address. Each failing entry breaks
    // one condition, for example eth0 {false, false, true} has an address but is down.
    struct Case {
        const char* label;
        std::vector<I> interfaces;
        Connectivity expected;
    } cases[] = {
        {"nothing", {}, Connectivity::NotReachable},
        {"loopback only", {{"lo", true, true, true}}, Connectivity::NotReachable},
        {"ethernet down",
         {{"lo", true, true, true}, {"eth0", false, false, true}},
         Connectivity::NotReachable},
        {"up without an address", {{"eth0", true, false, false}}, Connectivity::NotReachable},
        {"ethernet up",
         {{"lo", true, true, true}, {"eth0", true, false, true}},
         Connectivity::ReachableViaLocalNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Reachability::fromInterfaces(c.interfaces), c.expected);
    }
}

}  // namespace
}  // namespace gridlock
