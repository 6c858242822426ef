/*
 * Reports a failed assertion on stderr and aborts; the explicit length lets the message lack a
 * terminating null.
 */
#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace gridlock {

void assertionFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace gridlock
