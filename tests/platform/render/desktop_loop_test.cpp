// The desktop frame loop's way out: the application is told it is quitting, as a last loss of
// focus, before the loop returns.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/application.h"
#include "platform/render/desktop_loop.h"

namespace gridlock {
namespace {

TEST(DesktopLoop, LeavingTheLoopIsALastLossOfFocusEvenWithoutFocus) {
    Application::reset();
    Engine engine(std::make_unique<ExactClock>());
    std::vector<bool> told;
    Application::addFocusListener([&told](bool hasFocus) { told.push_back(hasFocus); });
    LoopOptions options;
    options.quitAfter = 0.1;

    EXPECT_EQ(runHeadless(engine, options), 0);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(Application::hasFocus());

    // Focus already gone (another window on top), then the loop ends: told again.
    told.clear();
    EXPECT_EQ(runHeadless(engine, options), 0);
    EXPECT_EQ(told, std::vector<bool>{false});
    Application::reset();
}

}  // namespace
}  // namespace gridlock
