/*
 * Sends each log line to the console, to an optional file and to the live captures, all from one
 * write that info, warning and error feed. The sinks and the capture list sit in one shared state,
 * built on first use, and a mutex guards them because lines can come from more than one thread.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace gridlock {

namespace {

struct LogState {
    std::mutex mutex;  // the save writer thread logs too
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::vector<LogCapture*> captures;

    LogState() {
        console = spdlog::stderr_color_mt("gridlock-console");
        // The %^ and %$ marks limit the colour to the bracketed level.
        console->set_pattern("%^[%l]%$ %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

namespace Log {

void write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The message goes in as an argument, not as the format string, so braces in it are printed as
    // they stand.
    if (s.consoleEnabled) s.console->log(toSpd(level), "{}", message);
    if (s.file) {
        s.file->log(toSpd(level), "{}", message);
        // Flushed after each line, so that the file is up to date even if the process aborts right
        // afterwards.
        s.file->flush();
    }
    for (LogCapture* capture : s.captures)
        capture->lines_.push_back({level, std::string(message)});
}

void info(std::string_view message) {
    write(LogLevel::Info, message);
}
void warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void error(std::string_view message) {
    write(LogLevel::Error, message);
}

bool openFile(const std::string& path) {
    LogState& s = state();
    std::shared_ptr<spdlog::logger> logger;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        logger = std::make_shared<spdlog::logger>("gridlock-file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    } catch (const spdlog::spdlog_ex& e) {
        // Logged while the mutex is still free: write locks it, and one thread must not lock a
        // std::mutex twice. An earlier log file stays in use.
        error("[Log]: Cannot open log file " + path + ": " + e.what());
        return false;
    }
    std::lock_guard lock(s.mutex);
    s.file = std::move(logger);
    return true;
}

void closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
}

void setConsoleEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

}  // namespace Log

LogCapture::LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Removed by address, so captures may end in any order.
    std::erase(s.captures, this);
}

bool LogCapture::contains(std::string_view message) const {
    return count(message) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view message) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.message == message; });
}

// Whole messages are compared, at any level; a line that merely contains the text does not count.
int LogCapture::count(std::string_view message) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.message == message; }));
}

}  // namespace gridlock
