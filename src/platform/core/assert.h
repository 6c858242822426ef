#pragma once
// GRIDLOCK_ASSERT(condition, message): a mistake made by code, not by data — a tween case
// listed twice, the save controller used before it is initialised, a scene index from code
// out of range. In debug and sanitizer builds a failed assertion prints the message and where
// it failed and stops the program, so that a test finds the mistake where it was made. Release
// builds do not evaluate the condition, and the code after it keeps its safe result (a log
// line, nothing done). Bad files, network answers and settings are not programmer errors:
// they get a logged error and a neutral result, never an assertion.

#include <string_view>

namespace gridlock {

[[noreturn]] void assertionFailed(const char* condition, std::string_view message, const char* file,
                                  int line);

}  // namespace gridlock

#if GRIDLOCK_ASSERTS
#define GRIDLOCK_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)     \
                 : ::gridlock::assertionFailed(#condition, (message), __FILE__, __LINE__))
#else
#define GRIDLOCK_ASSERT(condition, message) static_cast<void>(0)
#endif
