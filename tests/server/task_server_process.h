#pragma once
// The real task server binary, run for the length of a test: a folder of its own under the
// system temp folder with a fresh self-signed certificate, a free loopback port picked by
// the server itself, and SIGTERM (then SIGKILL) when the test is done. Safe to run from many
// test processes at once.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace taskserver::testing {

namespace fs = std::filesystem;

// Starts the program with its standard output on `outFd` (or the file) and its standard
// error in the file. It is killed if this process dies first, so that a crashed test leaves
// no server behind. The process id, or 0.
inline pid_t Spawn(const std::vector<std::string>& args, int outFd, const std::string& outFile,
                   const std::string& errFile) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid < 0 ? 0 : pid;
    // The child: only calls that are safe between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    int out = outFd >= 0 ? outFd : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// A PostgreSQL server to test against, when the test run started one (scripts/test).
inline std::optional<std::string> TestPostgres() {
    const char* uri = std::getenv("GRIDLOCK_TEST_POSTGRES");
    if (!uri || !*uri) return std::nullopt;
    return std::string(uri);
}

// A name no other test process uses at the same time: tables in a shared database.
inline std::string UniqueName(const std::string& stem) {
    static int counter = 0;
    return stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// Waits for the process to end, and kills it when it has not by the deadline. The exit
// code, or -1 when it did not exit by itself.
inline int WaitFor(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ProgramRun {
    int exitCode = -1;  // -1: did not exit by itself
    std::string out, err;
};

// Runs the program to its end (at most `limit`), with the arguments, and collects its output.
inline ProgramRun RunProgram(const std::vector<std::string>& args,
                             std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::string pattern = (fs::temp_directory_path() / "gridlock-run-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const std::string outFile = (dir / "out").string(), errFile = (dir / "err").string();
    ProgramRun run;
    if (pid_t pid = Spawn(args, -1, outFile, errFile))
        run.exitCode = WaitFor(pid, std::chrono::steady_clock::now() + limit);
    auto slurp = [](const std::string& file) {
        std::ostringstream s;
        s << std::ifstream(file).rdbuf();
        return s.str();
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run;
}

class TaskServerProcess {
  public:
    struct Options {
        int tasks = 5;
        std::string db;  // empty: a SQLite file in the server's folder
        std::string basePath = "/";
        std::vector<std::string> extra;
    };

    explicit TaskServerProcess(Options options) : TaskServerProcess(options, makeFolder()) {}
    TaskServerProcess() : TaskServerProcess(Options{}) {}

    ~TaskServerProcess() {
        stop();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    TaskServerProcess(const TaskServerProcess&) = delete;
    TaskServerProcess& operator=(const TaskServerProcess&) = delete;

    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    const fs::path& folder() const { return folder_; }
    fs::path certFile() const { return folder_ / "cert" / "cert.pem"; }
    fs::path dbFile() const { return folder_ / "tasks.sqlite"; }
    // "https://127.0.0.1:PORT/", as the server announced it.
    const std::string& baseUrl() const { return baseUrl_; }
    // What it has written to its standard error so far.
    std::string log() const {
        std::ostringstream s;
        s << std::ifstream(folder_ / "server.log").rdbuf();
        return s.str();
    }
    const std::string& startProblem() const { return problem_; }

    // SIGTERM, and SIGKILL when it does not stop within five seconds. The exit code, or -1.
    int stop() {
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        exitCode_ = WaitFor(pid_, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        pid_ = 0;
        if (out_ >= 0) ::close(out_);
        out_ = -1;
        return exitCode_;
    }

  private:
    static fs::path makeFolder() {
        std::string pattern = (fs::temp_directory_path() / "gridlock-taskserver-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }

    TaskServerProcess(const Options& options, fs::path folder) : folder_(std::move(folder)) {
        ProgramRun made =
            RunProgram({GRIDLOCK_TASKSERVER, "--make-cert", (folder_ / "cert").string()});
        if (made.exitCode != 0) {
            problem_ = "--make-cert failed: " + made.err;
            return;
        }
        std::vector<std::string> args = {GRIDLOCK_TASKSERVER,
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--cert",
                                         certFile().string(),
                                         "--key",
                                         (folder_ / "cert" / "key.pem").string(),
                                         "--db",
                                         options.db.empty() ? dbFile().string() : options.db,
                                         "--tasks",
                                         std::to_string(options.tasks),
                                         "--base-path",
                                         options.basePath};
        args.insert(args.end(), options.extra.begin(), options.extra.end());
        start(args);
    }

    void start(const std::vector<std::string>& args) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        pid_ = Spawn(args, pipeFds[1], {}, (folder_ / "server.log").string());
        ::close(pipeFds[1]);
        out_ = pipeFds[0];
        if (pid_ == 0) {
            problem_ = "cannot start " + args[0];
            return;
        }
        // The first line, within twenty seconds (sanitizer builds start slowly).
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string prefix = "listening on https://127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) {
            problem_ = "no listening line; it printed \"" + line + "\"; its log: " + log();
            return;
        }
        port_ = std::atoi(line.c_str() + prefix.size());
        baseUrl_ = "https://127.0.0.1:" + std::to_string(port_) + "/";
    }

    fs::path folder_;
    pid_t pid_ = 0;
    int out_ = -1;
    int port_ = 0;
    int exitCode_ = -1;
    std::string baseUrl_;
    std::string problem_;
};

}  // namespace taskserver::testing
