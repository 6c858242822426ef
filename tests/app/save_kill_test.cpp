// The game binary killed with SIGKILL while it wins level after level: at random moments, and
// many times just as it starts writing its save (the moment its temporary file appears). After
// every kill the save file must still load, and the level counter in it must never go back.
// The game's next start removes the temporary files killed writes leave, and never reads one
// as a save.
//
// Each case kills the game 10 times; GRIDLOCK_SAVE_KILLS sets another number, and
// GRIDLOCK_SAVE_KILL_SEED another seed, for long runs (scripts/save-kill).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/save/nrbf_reader.h"
#include "framework/save/save_hash.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTemporaryPrefix = ".save.tmp-";

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(kTemporaryPrefix))
            names.push_back(entry.path().filename().string());
    return names;
}

// What the save file says now: -1 when there is none yet; an error when it does not load.
struct SavedLevel {
    int currentLevel = -1;
    std::string error;
};

SavedLevel ReadSavedLevel(const fs::path& folder) {
    SavedLevel saved;
    const fs::path file = folder / "save";
    if (!fs::exists(file)) {
        if (fs::exists(folder / "save.bak")) saved.error = "only save.bak is left";
        return saved;
    }
    const std::string bytes = ReadFile(file);
    Kestrel::SaveDecodeResult decoded = Kestrel::decodeGlobalSave(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded.ok()) {
        saved.error = "the save does not load: " + decoded.error;
        return saved;
    }
    saved.currentLevel = 0;  // a save written before any level was won holds no counter yet
    for (const Kestrel::SavedContainerData& c : decoded.data->containers) {
        if (c.hash != Kestrel::saveNameHash("level") || !c.json) continue;
        nlohmann::json level = nlohmann::json::parse(*c.json, nullptr, false);
        if (!level.is_object() || !level["CurrentLevelID"].is_number_integer()) {
            saved.error = "the level record reads " + *c.json;
            return saved;
        }
        saved.currentLevel = level["CurrentLevelID"].get<int>();
    }
    return saved;
}

// The game, headless on the exact clock, winning one level after another until it is killed.
class Game {
  public:
    Game(const fs::path& root, std::uint64_t seed) {
        const fs::path script = root / "win-levels.txt";
        std::ofstream out(script);
        out << "wait 3\ntap 360 640\nwait 2\n";
        for (int i = 0; i < 500; ++i)
            out << "solve\nwait 12\ntap 360 640\nwait 4\n";
        out.close();
        args_ = {GRIDLOCK_BINARY, "--headless",
                 "--data-dir",    (root / "data").string(),
                 "--settings",    (root / "fast.json").string(),
                 "--scenario",    script.string(),
                 "--seed",        std::to_string(seed)};
        log_ = root / "game.log";
    }

    bool start() {
        std::vector<char*> argv;
        for (std::string& a : args_)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0;
    }

    // Kills the game and waits for it; false when it had already ended by itself.
    bool kill() {
        const bool running = ::kill(pid_, SIGKILL) == 0;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exitedByItself_ = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return running && !exitedByItself_;
    }
    std::string logTail() const {
        const std::string text = ReadFile(log_);
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }

  private:
    std::vector<std::string> args_;
    fs::path log_;
    pid_t pid_ = 0;
    bool exitedByItself_ = false;
};

// Creations of temporary save files in the data folder, as they happen.
class WriteWatch {
  public:
    explicit WriteWatch(const fs::path& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~WriteWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;
    bool ok() const { return fd_ >= 0; }

    // Waits until `count` temporary files have been created, or the time is up.
    bool waitForWrites(int count, Clock::duration limit) {
        const Clock::time_point end = Clock::now() + limit;
        while (count > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name).starts_with(kTemporaryPrefix))
                    --count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return true;
    }

  private:
    int fd_ = -1;
};

struct Outcomes {
    int kills = 0;
    int duringWrite = 0;    // aimed at the moment a write starts
    int temporaryLeft = 0;  // the kill left a temporary file: it hit the write before its rename
    int loaded = 0;
    int wentBack = 0;
    int lastLevel = -1;
};

class SaveKill : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("gridlock-kill-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        std::ofstream(root_ / "fast.json") << R"({"startup.gameSceneDelay": 0})";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_P(SaveKill, KilledAtAnyMomentTheSaveLoadsAndTheLevelNeverGoesBack) {
    const int kills = EnvInt("GRIDLOCK_SAVE_KILLS", 10);
    const auto seed = static_cast<std::uint64_t>(EnvInt("GRIDLOCK_SAVE_KILL_SEED", 0) + GetParam());
    std::mt19937_64 random(seed);
    const fs::path data = root_ / "data";
    Outcomes seen;
    std::vector<std::string> leftBefore;  // temporary files the previous kill left

    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        WriteWatch watch(data);
        ASSERT_TRUE(watch.ok()) << "inotify is not available";
        Game game(root_, random());
        ASSERT_TRUE(game.start());
        // Two kills in three just as a write starts (after the first to third write of this
        // run, with a few microseconds to land inside it); the others at a random moment from
        // the start on.
        const bool atWrite = random() % 3 != 0;
        if (atWrite) {
            const int writes = 1 + static_cast<int>(random() % 3);
            const bool wrote = watch.waitForWrites(writes, std::chrono::seconds(60));
            if (!wrote) {
                game.kill();
                FAIL() << "the game wrote no save within a minute:\n" << game.logTail();
            }
            // This run has loaded the save before writing: what earlier kills left is gone.
            for (const std::string& name : leftBefore)
                EXPECT_FALSE(fs::exists(data / name)) << name << " was not removed at start";
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
            ++seen.duringWrite;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 4000));
        }
        ASSERT_TRUE(game.kill()) << "the game ended by itself:\n" << game.logTail();
        ++seen.kills;
        leftBefore = Temporaries(data);
        if (!leftBefore.empty()) ++seen.temporaryLeft;

        const SavedLevel saved = ReadSavedLevel(data);
        ASSERT_TRUE(saved.error.empty()) << saved.error << "\n" << game.logTail();
        ++seen.loaded;
        if (saved.currentLevel < seen.lastLevel) ++seen.wentBack;
        EXPECT_GE(saved.currentLevel, seen.lastLevel) << "the level counter went back";
        seen.lastLevel = std::max(seen.lastLevel, saved.currentLevel);
    }

    // A last start: the game removes what killed writes left, and plays on from the level the
    // save holds, not from any temporary file.
    const std::size_t left = Temporaries(data).size();
    std::ofstream(root_ / "look.txt") << "wait 3\nstate\n";
    const std::string command = std::string(GRIDLOCK_BINARY) + " --headless --data-dir " +
                                data.string() + " --settings " + (root_ / "fast.json").string() +
                                " --scenario " + (root_ / "look.txt").string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << output;
    EXPECT_TRUE(Temporaries(data).empty()) << output;
    if (left > 0) {
        EXPECT_NE(output.find("[Save Controller]: Removed " + std::to_string(left) +
                              " temporary file(s) left by interrupted writes"),
                  std::string::npos)
            << output;
    }
    nlohmann::json state;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') state = nlohmann::json::parse(line);
    ASSERT_TRUE(state.is_object()) << output;
    EXPECT_EQ(state["currentLevelId"], std::max(seen.lastLevel, 0));
    EXPECT_GT(seen.lastLevel, 0) << "no level was ever won between the kills";

    std::cout << "[ kills ] seed " << seed << ": " << seen.kills << " kills, " << seen.duringWrite
              << " aimed at a write, " << seen.temporaryLeft
              << " left a temporary file (killed inside the write), " << seen.loaded
              << " saves loaded, the level went back " << seen.wentBack << " times, " << left
              << " temporary files at the end (removed at the next start), last level "
              << seen.lastLevel << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaveKill, ::testing::Values(1, 2, 3));

}  // namespace
