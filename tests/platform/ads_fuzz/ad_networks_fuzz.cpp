// Fuzz target of the simulated networks' settings reader: any JSON text, read or refused,
// leaves every network with a usable behaviour.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ads/ad_network.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gridlock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<JsonValue> parsed = JsonValue::parse(text);
    if (!parsed) return 0;
    std::vector<std::string> errors;
    AdNetworkBehaviours behaviours = readAdNetworkBehaviours(parsed.value(), errors);
    for (const AdNetworkBehaviour& b : behaviours) {
        const bool usable = b.fill >= 0.f && b.fill <= 1.f && std::isfinite(b.latencySeconds) &&
                            b.latencySeconds >= 0.f;
        if (!usable || (b.neverFills && b.neverFillsReason.empty())) std::abort();
        if (b.neverFills && errors.empty()) std::abort();
    }
    return 0;
}
