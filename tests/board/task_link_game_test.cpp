// The task-server link in the whole game: its first exchange starts from the game scene, and
// without a server the game plays on with an error line.

#include <chrono>
#include <thread>

#include "game_rig.h"
#include "platform/io/settings.h"
#include "task_server_process.h"
#include "tasks/database_script.h"

namespace Kestrel::boardtest {
namespace {

using gridlock::LogLevel;

// Runs the whole game against the task link, once with no server set up and once with a server
// started for the test, then checks the reported task state and the log. The helper counts error
// lines that contain a text, so the first test can demand exactly one such line. The second test
// writes its settings before it builds the rig, because the game starts with them.
int ErrorLinesWith(gridlock::testkit::Harness& harness, const std::string& text) {
    int n = 0;
    for (const gridlock::LogLine& line : harness.log().lines())
        if (line.level == LogLevel::Error && line.message.find(text) != std::string::npos) ++n;
    return n;
}

TEST(TaskLinkGame, WithoutAServerTheGamePlaysOnWithAnErrorLine) {
    GameRig rig;
    std::vector<nlohmann::json> states =
        rig.play("wait 3\nstate\ntap 360 640\nwait 2\nsolve\nwait 1\nstate\n");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["tasks"]["loaded"], false);
    EXPECT_EQ(states[0]["tasks"]["flags"], nlohmann::json::array());
    EXPECT_EQ(ErrorLinesWith(rig.harness(), "(tasks.caFile) cannot be read"), 1);
    // The won level is counted all the same.
    EXPECT_EQ(states[1]["stage"], "win");
    EXPECT_EQ(states[1]["tasks"]["levelsCounted"], 1);
}

TEST(TaskLinkGame, TheFirstExchangeStartsFromTheGameScene) {
    taskserver::testing::TaskServerProcess server;
    ASSERT_TRUE(server.ready()) << server.startProblem();
    gridlock::Settings::set("tasks.serverUrl", server.baseUrl());
    gridlock::Settings::set("tasks.caFile", server.certFile().string());
    gridlock::Settings::set("device.serial", "GAME-DEVICE");
    GameRig rig;
    rig.play("wait 1\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The instance is tested first, as it may still be null in the early frames. Loaded tasks
    // alone do not end the wait: the pending count must also reach 0, so the log lines checked
    // below belong to a finished exchange. After 20 real seconds the loop gives up and the checks
    // fail instead of hanging.
    while (!(DatabaseScript::instance && DatabaseScript::instance->TasksLoaded() &&
             DatabaseScript::instance->PendingRequests() == 0) &&
           std::chrono::steady_clock::now() < deadline) {
        rig.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    nlohmann::json tasks = GameRig::state()["tasks"];
    EXPECT_EQ(tasks["loaded"], true);
    EXPECT_EQ(tasks["flags"], nlohmann::json::array({false, false, false, false, false}));
    EXPECT_TRUE(rig.harness().log().contains(
        LogLevel::Info,
        R"(Default Json = {"tasks":[false,false,false,false,false],"taskTimer":""})"));
    EXPECT_TRUE(rig.harness().log().contains(LogLevel::Info, "1 row inserted?"));
}

}  // namespace
}  // namespace Kestrel::boardtest
