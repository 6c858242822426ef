// The game binary end to end: a real window under Xvfb (started here on a free display),
// the refusal to run unseen without a display, the offscreen flag, headless runs, and bad
// flags.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/image_codec.h"

extern char** environ;

namespace gridlock {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The environment without the display variables, plus the given ones.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("SDL_VIDEODRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& outputFile) {
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits up to the limit; kills the child when it is over.
int waitFor(pid_t pid, std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class GameBinary : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gridlock-smoke-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
        args.insert(args.begin(), GRIDLOCK_BINARY);
        std::string out = (dir / "output.txt").string();
        pid_t pid = spawn(args, environment(extraEnv), out);
        RunResult r;
        if (pid < 0) return r;
        r.exitCode = waitFor(pid, std::chrono::seconds(90));
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        r.output = s.str();
        return r;
    }
    // The demo's button colour at a pixel inside the button (720 x 1280 screen).
    static void expectButtonPixel(const DecodedImage& image) {
        ASSERT_EQ(image.width, 720);
        ASSERT_EQ(image.height, 1280);
        std::size_t i = (150u * 720u + 175u) * 4u;  // x 175, y 150 from the bottom
        EXPECT_NEAR(image.rgba[i], 0xe8, 3);
        EXPECT_NEAR(image.rgba[i + 1], 0x45, 3);
        EXPECT_NEAR(image.rgba[i + 2], 0x3c, 3);
    }
};

TEST_F(GameBinary, DrawsTheDemoInARealWindowUnderXvfb) {
    int display = -1;
    for (int n = 90; n < 200; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            display = n;
            break;
        }
    ASSERT_GE(display, 0) << "no free X display number";
    std::string name = ":" + std::to_string(display);
    pid_t xvfb = spawn({"/usr/bin/Xvfb", name, "-screen", "0", "800x1400x24", "-nolisten", "tcp"},
                       environment({}), (dir / "xvfb.txt").string());
    ASSERT_GT(xvfb, 0) << "cannot start Xvfb";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::string shot = (dir / "window.png").string();
    RunResult r =
        run({"--demo", "--screenshot-after", "0.5", "--screenshot", shot}, {"DISPLAY=" + name});
    kill(xvfb, SIGTERM);
    waitFor(xvfb, std::chrono::seconds(10));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("video driver x11"), std::string::npos) << r.output;
    Result<DecodedImage> image = decodeImageFile(shot);
    ASSERT_TRUE(image) << image.error();
    expectButtonPixel(image.value());
}

TEST_F(GameBinary, WithoutADisplayItRefusesToRunUnseenAndSaysWhatToDo) {
    RunResult r = run({"--demo"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("No display found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--offscreen"), std::string::npos) << r.output;
}

TEST_F(GameBinary, OffscreenRendersAndSavesTheScreenshot) {
    std::string shot = (dir / "offscreen.png").string();
    RunResult r = run({"--demo", "--offscreen", "--screenshot-after", "0.2", "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Result<DecodedImage> image = decodeImageFile(shot);
    ASSERT_TRUE(image) << image.error();
    expectButtonPixel(image.value());
}

TEST_F(GameBinary, ScreenFlagSetsTheWindowSize) {
    std::string shot = (dir / "small.png").string();
    RunResult r = run({"--demo", "--offscreen", "--screen", "360x640", "--screenshot-after", "0",
                       "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Result<DecodedImage> image = decodeImageFile(shot);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image.value().width, 360);
    EXPECT_EQ(image.value().height, 640);
}

TEST_F(GameBinary, HeadlessRunsWithoutAWindow) {
    RunResult r = run({"--headless", "--demo", "--quit-after", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    r = run({"--headless", "--screenshot-after", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--screenshot needs a window"), std::string::npos) << r.output;
}

TEST_F(GameBinary, BadScreenSizesAreRefusedByName) {
    for (const char* bad : {"720", "0x100", "720x1280x3", "wide"}) {
        RunResult r = run({"--headless", "--screen", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("--screen: Screen size"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(bad), std::string::npos) << r.output;
    }
}

TEST_F(GameBinary, UnreadableScreenshotPathIsAnError) {
    RunResult r = run({"--demo", "--offscreen", "--screenshot-after", "0", "--screenshot",
                       (dir / "no-such-folder" / "shot.png").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Cannot write picture"), std::string::npos) << r.output;
}

// Paths the game cannot use stop the start with the path and the reason, exit code 1, before
// anything is written: the player's earlier data stays as it was.
TEST_F(GameBinary, UnusableSettingsFileOrDataFolderIsRefusedAndNothingIsWritten) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "save") << "earlier progress";
    const fs::path plainFile = dir / "plain-file";
    std::ofstream(plainFile) << "not a folder";
    const std::string missing = (dir / "missing.json").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--settings", missing, "--data-dir", data.string()}, "Cannot read " + missing + ": "},
        {{"--settings", data.string(), "--data-dir", data.string()},
         "Cannot read " + data.string() + ": not a regular file"},
        {{"--data-dir", plainFile.string()},
         "Data folder " + plainFile.string() + " is not a directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--quit-after", "0"});
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 1) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save"}) << "no log, preferences or save written";
    std::ifstream save(data / "save");
    std::string kept((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "earlier progress");
    std::ifstream plain(plainFile);
    std::string text((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a folder");
}

}  // namespace
}  // namespace gridlock
