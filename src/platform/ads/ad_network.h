#pragma once
// The three ad networks the game's SDK stand-ins simulate on the desktop, and how each one
// behaves there: the chance that a load fills, how long a load takes, and whether the viewer
// closes rewarded ads before their end. The values come from the object setting
// "ads.networks"; a network whose settings are wrong (or whose identifiers are empty) never
// fills, so the game meets the same "no ad" path as with a real network that has none.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_value.h"

namespace gridlock {

enum class AdNetwork { AdMob = 0, Meta = 1, Pylon = 2 };
inline constexpr int kAdNetworkCount = 3;

// "admob", "meta", "pylon": the names used in settings and in the scenario state.
const char* adNetworkKey(AdNetwork network);
// "AdMob", "Meta Audience Network", "Pylon": the names shown on test ads.
const char* adNetworkTitle(AdNetwork network);

struct AdNetworkBehaviour {
    static constexpr float kDefaultFill = 1.f;
    static constexpr float kDefaultLatencySeconds = 0.5f;

    float fill = kDefaultFill;
    float latencySeconds = kDefaultLatencySeconds;
    bool skipsRewarded = false;
    // Set when the network's settings were refused: every load fails with this text.
    bool neverFills = false;
    std::string neverFillsReason;
};

using AdNetworkBehaviours = std::array<AdNetworkBehaviour, kAdNetworkCount>;

// Reads the "ads.networks" object. Every fault appends an error naming the setting and makes
// that network never fill; the other networks keep their values. `settingName` prefixes the
// names in the errors.
AdNetworkBehaviours readAdNetworkBehaviours(const JsonValue& networks,
                                            std::vector<std::string>& errors,
                                            std::string_view settingName = "ads.networks");

// The identifier settings each network needs (for example "ads.Intersttial_adUnitId").
const std::vector<std::string_view>& adIdentifierSettings(AdNetwork network);

}  // namespace gridlock
