// The game binary across a restart: a level won and continued in one process is still won in
// the next one, and the save file on disk holds the level counters and the coin balance.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int exitCode = -1;
    std::string output;
};

ProcessRun Execute(const std::string& command) {
    ProcessRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The JSON state lines of a run's output.
std::vector<nlohmann::json> States(const std::string& output) {
    std::vector<nlohmann::json> states;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') states.push_back(nlohmann::json::parse(line));
    return states;
}

class Restart : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gridlock-restart-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // No wait for the game scene; the simulated ad networks on a connected device.
        std::ofstream(root / "fast.json")
            << R"({"startup.gameSceneDelay": 0, "network.reachability": "local"})";
    }
    void TearDown() override { fs::remove_all(root); }

    ProcessRun Play(const std::string& script) {
        std::ofstream(root / "script.txt") << script;
        return Execute(std::string(GRIDLOCK_BINARY) + " --headless --data-dir " +
                       (root / "data").string() + " --settings " + (root / "fast.json").string() +
                       " --scenario " + (root / "script.txt").string());
    }

    fs::path root;
};

TEST_F(Restart, AWonLevelAndItsRewardSurviveTheProcess) {
    ProcessRun first = Play(
        "wait 3\ntap 360 640\nwait 2\nsolve\nawait win-buttons 30\nawait input 5\nstate\ntap "
        "360 640\nwait 3\nstate\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto states = States(first.output);
    ASSERT_EQ(states.size(), 2u) << first.output;
    const int reward = std::stoi(states[0]["rewardText"].get<std::string>().substr(1));
    EXPECT_EQ(states[0]["stage"], "win");
    EXPECT_EQ(states[1]["coins"], reward);
    EXPECT_EQ(states[1]["levelText"], "LEVEL 2");

    ProcessRun dump =
        Execute(std::string(SAVETOOL_PATH) + " dump " + (root / "data/save").string());
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const std::string saved = dump.output;
    EXPECT_NE(saved.find("\"name\": \"level\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"name\": \"currency:0\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("CurrentLevelID\\\":1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("amount\\\":" + std::to_string(reward)), std::string::npos) << saved;

    ProcessRun second = Play("wait 3\nstate\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto again = States(second.output);
    ASSERT_EQ(again.size(), 1u) << second.output;
    EXPECT_EQ(again[0]["currentLevelId"], 1);
    EXPECT_EQ(again[0]["coins"], reward);
    EXPECT_EQ(again[0]["levelText"], "LEVEL 2");
}

// A world skin unlocked with three rewarded ads and chosen, then the store closed: the next run
// starts in it, owning it.
TEST_F(Restart, AStoreChoiceSurvivesTheProcess) {
    // A tap on the cell asks for an ad, which plays to its end and closes by itself.
    const std::string buyDesert = "tap 587 500\nwait 0.5\nawait no-ad 30\nwait 0.5\n";
    ProcessRun first = Play("wait 3\ntap 643 1143\nwait 1.5\ntap 513 1113\nwait 0.5\n" + buyDesert +
                            buyDesert + buyDesert + "state\ntap 650 1217\nwait 1.5\nstate\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto states = States(first.output);
    ASSERT_EQ(states.size(), 2u) << first.output;
    EXPECT_EQ(states[0]["store"]["open"], true);
    EXPECT_EQ(states[0]["store"]["tabs"][1]["selected"], "environment_desert") << states[0];
    EXPECT_EQ(states[1]["store"]["open"], false);

    ProcessRun dump =
        Execute(std::string(SAVETOOL_PATH) + " dump " + (root / "data/save").string());
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_NE(dump.output.find("\"name\": \"Store Type: Environment\""), std::string::npos)
        << dump.output;

    ProcessRun second = Play("wait 3\nstate\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto again = States(second.output);
    ASSERT_EQ(again.size(), 1u) << second.output;
    EXPECT_EQ(again[0]["store"]["tabs"][1], nlohmann::json({{"name", "WORLDS"},
                                                            {"products", 4},
                                                            {"unlocked", 2},
                                                            {"selected", "environment_desert"}}));
    EXPECT_EQ(again[0]["store"]["tabs"][0]["selected"], "car_classic");
}

}  // namespace
