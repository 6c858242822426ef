// The fuzz binary is built without the logging library: its lines go nowhere.
#include "platform/core/log.h"

namespace gridlock::Log {
void info(std::string_view) {}
void warning(std::string_view) {}
void error(std::string_view) {}
void write(LogLevel, std::string_view) {}
}  // namespace gridlock::Log
