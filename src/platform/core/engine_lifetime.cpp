#include "platform/core/engine_lifetime.h"

#include <vector>

namespace gridlock {

namespace {

// Built on first use: registrations run during static initialisation, in any order.
std::vector<std::function<void()>>& wipes() {
    static std::vector<std::function<void()>> all;
    return all;
}

}  // namespace

EngineLifetime::Wipe::Wipe(std::function<void()> wipe) {
    wipes().push_back(std::move(wipe));
}

void EngineLifetime::wipeAll() {
    for (const std::function<void()>& wipe : wipes())
        wipe();
}

}  // namespace gridlock
