// The simulated ad networks' settings (the object setting "ads.networks"). Whatever the text,
// every network comes out with a usable behaviour: a fill in 0..1 and a latency that is a
// number of seconds; a network that is refused never fills, and an error says why.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/log.h"

// Also compiled into the platform tests' replay (g++), which fuzz_support.h is not written for.
namespace {
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "ad_networks_fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gridlock::Result<gridlock::JsonValue> parsed = gridlock::JsonValue::parse(text);
    if (!parsed) return 0;
    std::vector<std::string> errors;
    const gridlock::AdNetworkBehaviours behaviours =
        gridlock::readAdNetworkBehaviours(parsed.value(), errors);
    for (const gridlock::AdNetworkBehaviour& b : behaviours) {
        if (!(b.fill >= 0.f && b.fill <= 1.f)) broken("a fill outside 0..1");
        if (!std::isfinite(b.latencySeconds) || b.latencySeconds < 0.f)
            broken("a latency that is no number of seconds");
        if (b.neverFills && (b.neverFillsReason.empty() || errors.empty()))
            broken("a network refused without a reason");
    }
    for (const std::string& error : errors)
        if (error.empty()) broken("an empty error");
    return 0;
}
