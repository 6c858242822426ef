// The game binary end to end: a real window under Xvfb (started here on a free display),
// the refusal to run unseen without a display, the offscreen flag, headless runs, and bad
// flags.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/render/image_codec.h"

namespace gridlock {
namespace {

namespace fs = std::filesystem;
using testkit::environment;
using testkit::spawn;
using testkit::waitFor;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

class GameBinary : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("gridlock-smoke-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Without --data-dir the game writes into $XDG_DATA_HOME/gridlock: the test's own folder,
    // never the user's, and never one that another test uses at the same time.
    RunResult run(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) {
        args.insert(args.begin(), GRIDLOCK_BINARY);
        extraEnv.push_back("XDG_DATA_HOME=" + (dir / "xdg").string());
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
    testkit::XvfbDisplay xvfb("800x1400x24", dir / "xvfb.txt");
    ASSERT_FALSE(xvfb.name().empty()) << "cannot start Xvfb";
    std::string shot = (dir / "window.png").string();
    RunResult r = run({"--demo", "--screenshot-after", "0.5", "--screenshot", shot},
                      {"DISPLAY=" + xvfb.name()});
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
    for (const char* bad : {"720", "0x100", "720x1280x3", "wide", "100000x100000"}) {
        RunResult r = run({"--headless", "--screen", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("--screen: Screen size"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(bad), std::string::npos) << r.output;
    }
}

// A command line that makes no sense exits 2 with one line that names the flag (or the word
// that is not one) and says what was wrong; nothing runs and nothing is written.
TEST_F(GameBinary, UsageErrorsExitWithCodeTwoAndOneLineNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
        std::string says;
    };
    const Case cases[] = {
        {{"--nope"}, "--nope", "not expected"},
        {{"stray"}, "stray", "not expected"},
        {{"--quit-after", "-1"}, "--quit-after", "0 or more, got \"-1\""},
        {{"--quit-after", "nan"}, "--quit-after", "0 or more"},
        {{"--screenshot-after", "inf"}, "--screenshot-after", "0 or more"},
        {{"--seed", "-1"}, "--seed", "whole number"},
        {{"--seed", "abc"}, "--seed", "abc"},
        {{"--screen", "100000x100000"}, "--screen", "each side must be 1..16384"},
        {{"--screen"}, "--screen", "missing"},
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir", "2"},
        {{"--screenshot-after", "1"}, "--screenshot", "needs a window"},
        {{"--assets", "/nonexistent"}, "--assets", "not a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(),
                    "--headless");  // first: a flag missing its value takes the next word
        RunResult r = run(args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(r.exitCode, 2) << r.output;
        std::istringstream lines(r.output);
        std::vector<std::string> text;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) text.push_back(line);
        ASSERT_EQ(text.size(), 1u) << r.output;
        EXPECT_NE(text[0].find(c.named), std::string::npos) << text[0];
        EXPECT_NE(text[0].find(c.says), std::string::npos) << text[0];
        EXPECT_LT(text[0].size(), 200u) << "a readable line";
    }
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "nothing written";
    RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screen"), std::string::npos) << help.output;
}

// Timed screenshots of an offscreen window run at the target frame rate: frames no vsync holds
// back do not pile up faster than they are drawn.
TEST_F(GameBinary, OffscreenFramesArePacedToTheTargetRate) {
    std::string shot = (dir / "paced.png").string();
    RunResult r = run({"--demo", "--offscreen", "--screenshot-after", "1", "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string saved = "Screenshot saved to " + shot + " at frame ";
    std::size_t at = r.output.find(saved);
    ASSERT_NE(at, std::string::npos) << r.output;
    const int frame = std::stoi(r.output.substr(at + saved.size()));
    EXPECT_GE(frame, 3);   // a second of frames no longer than a third of one each
    EXPECT_LE(frame, 75);  // 60 a second, and a little room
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

// The store's live preview draws through its render texture into the page: opened on the
// cars tab, the preview area shows its light background and both cars of the owned skin (its
// red car and its blue pickup).
TEST_F(GameBinary, TheStoresLivePreviewShowsTheTurningCars) {
    const std::string shot = (dir / "store.png").string();
    std::ofstream(dir / "fast.json") << R"({"startup.gameSceneDelay": 0})";
    std::ofstream(dir / "store.txt")
        << "wait 3\ntap 643 1143\nwait 1.5\nscreenshot " << shot << "\n";
    RunResult r = run({"--offscreen", "--data-dir", (dir / "data").string(), "--settings",
                       (dir / "fast.json").string(), "--scenario", (dir / "store.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Result<DecodedImage> image = decodeImageFile(shot);
    ASSERT_TRUE(image) << image.error();
    ASSERT_EQ(image.value().width, 720);
    int background = 0, red = 0, blue = 0;
    // The preview area: x 60..660, y 650..1030 from the bottom of a 720 x 1280 screen.
    for (int y = 650; y < 1030; ++y)
        for (int x = 60; x < 660; ++x) {
            const std::uint8_t* px =
                &image.value()
                     .rgba[(static_cast<std::size_t>(y) * 720u + static_cast<std::size_t>(x)) * 4u];
            background += std::abs(px[0] - 0xbf) < 12 && std::abs(px[1] - 0xe9) < 12 &&
                          std::abs(px[2] - 0xff) < 12;
            red += px[0] > 150 && px[1] < 90 && px[2] < 90;
            blue += px[2] > 150 && px[0] < 90 && px[1] < 150;
        }
    EXPECT_GT(background, 50000);
    EXPECT_GT(red, 800);
    EXPECT_GT(blue, 800);
}

}  // namespace
}  // namespace gridlock
