#pragma once
// One log line per event at three levels. Lines go to the console and, once a log file is
// opened, to that file. Tests capture lines with LogCapture and assert on exact messages.

#include <string>
#include <string_view>
#include <vector>

namespace gridlock {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string message;
};

namespace Log {
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(LogLevel level, std::string_view message);

// Adds a file sink (appending). Returns false, with an error line, when the file cannot be opened.
bool openFile(const std::string& path);
void closeFile();
// Console output can be silenced (tests keep it on; benchmarks turn it off).
void setConsoleEnabled(bool enabled);
}  // namespace Log

// Records every line written while it lives. Captures nest: each sees all lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view message) const;
    bool contains(LogLevel level, std::string_view message) const;
    int count(std::string_view message) const;
    void clear() { lines_.clear(); }

  private:
    friend void Log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace gridlock
