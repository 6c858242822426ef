#pragma once
// Child processes for the tests that run the game binary or an X server: spawning with a
// chosen environment and output file, waiting with a limit, and an Xvfb display of its own.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gridlock::testkit {

// The environment without the display variables, plus the given ones.
inline std::vector<std::string> environment(const std::vector<std::string>& extra) {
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

// Standard output and error both go to outputFile; fd3, when given, becomes the child's file
// descriptor 3. -1 when it cannot start.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& outputFile, int fd3 = -1) {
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
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits up to the limit; kills the child when it is over (-1 then).
inline int waitFor(pid_t pid, std::chrono::seconds limit) {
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

// An Xvfb server on a display number it picks itself (so that tests running at the same
// time never race for one), with one screen of the given size ("800x1400x24"), stopped when
// this goes. name() is empty when it did not start.
class XvfbDisplay {
  public:
    XvfbDisplay(const std::string& screen, const std::filesystem::path& logFile) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ =
            spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
                  environment({}), logFile.string(), fds[1]);
        close(fds[1]);
        // Xvfb writes its display number and a newline once it takes connections.
        std::string number;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            char c = 0;
            ssize_t n = read(fds[0], &c, 1);
            if (n == 1 && c == '\n') break;
            if (n == 1) number += c;
            if (n == 0) break;  // it exited
            if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XvfbDisplay() {
        if (pid_ < 0) return;
        kill(pid_, SIGTERM);
        waitFor(pid_, std::chrono::seconds(10));
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace gridlock::testkit
