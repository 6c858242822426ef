/*
 * Turns the JSON object of network settings into one behaviour record per network, gathering
 * faults as text instead of stopping at the first. Records start at their defaults, valid fields
 * overwrite those, and a fault inside a known network both adds an error and marks its record as
 * never filling. An unknown network name has no record to mark, so it only adds an error. The
 * lookups at the end tie each network to its settings key, its title and the identifier settings
 * it needs.
 */
#include "platform/ads/ad_network.h"

#include <charconv>
#include <cmath>

namespace gridlock {

namespace {

// The reader walks this list and uses each enum value as an index into the result, so a new
// network needs an entry here, a larger kAdNetworkCount and a case in every switch below.
constexpr AdNetwork kNetworks[] = {AdNetwork::AdMob, AdNetwork::Meta, AdNetwork::Pylon};

// The whole text has to parse: from_chars must report no error and stop exactly at the end. A
// number too large for a float, such as 1e999, is refused as out of range.
bool readFloat(const JsonValue& value, float& out) {
    if (!value.isNumber()) return false;
    const std::string& text = value.numberText();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Every fault is added to the errors, but only the first one becomes the network's reason. With a
// fill of 2 read first and a latency of -1 after it, two errors are listed and neverFillsReason
// names the fill.
void refuse(AdNetworkBehaviour& behaviour, std::vector<std::string>& errors,
            const std::string& setting, const std::string& problem, AdNetwork network) {
    std::string reason = "setting " + setting + ": " + problem;
    errors.push_back(reason + "; " + adNetworkTitle(network) + " never fills");
    if (!behaviour.neverFills) {
        behaviour.neverFills = true;
        behaviour.neverFillsReason = reason;
    }
}

void readOne(const JsonValue& object, AdNetwork network, const std::string& prefix,
             AdNetworkBehaviour& behaviour, std::vector<std::string>& errors) {
    if (object.kind() != JsonValue::Kind::Object) {
        refuse(behaviour, errors, prefix,
               std::string("expected an object, found ") + object.describe(), network);
        return;
    }
    // A bad field does not end the loop, so one read reports all the faults of a network, and its
    // good fields are still stored.
    for (const auto& [name, value] : object.members()) {
        const std::string setting = prefix + "." + name;
        if (name == "fill") {
            float fill = 0.f;
            // Both bounds are allowed: 0 and 1 are stored, while 1.5 is refused and leaves fill at
            // its default.
            if (!readFloat(value, fill))
                refuse(behaviour, errors, setting,
                       std::string("expected a number, found ") + value.describe(), network);
            else if (fill < 0.f || fill > 1.f)
                refuse(behaviour, errors, setting, value.numberText() + " is outside 0..1",
                       network);
            else
                behaviour.fill = fill;
        } else if (name == "latencySeconds") {
            float latency = 0.f;
            if (!readFloat(value, latency))
                refuse(behaviour, errors, setting,
                       std::string("expected a number, found ") + value.describe(), network);
            else if (latency < 0.f)
                refuse(behaviour, errors, setting, value.numberText() + " is negative", network);
            else
                behaviour.latencySeconds = latency;
        } else if (name == "skipsRewarded") {
            if (value.kind() != JsonValue::Kind::Bool)
                refuse(behaviour, errors, setting,
                       std::string("expected a boolean, found ") + value.describe(), network);
            else
                behaviour.skipsRewarded = value.boolean();
        } else {
            // A misspelt field refuses the network, so the mistake shows up instead of the default
            // quietly applying.
            refuse(behaviour, errors, setting,
                   "unknown field (known: fill, latencySeconds, skipsRewarded)", network);
        }
    }
}

}  // namespace

const char* adNetworkKey(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return "admob";
        case AdNetwork::Meta:
            return "meta";
        case AdNetwork::Pylon:
            return "pylon";
    }
    return "?";
}

const char* adNetworkTitle(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return "AdMob";
        case AdNetwork::Meta:
            return "Meta Audience Network";
        case AdNetwork::Pylon:
            return "Pylon";
    }
    return "?";
}

AdNetworkBehaviours readAdNetworkBehaviours(const JsonValue& networks,
                                            std::vector<std::string>& errors,
                                            std::string_view settingName) {
    // A known network that the object does not mention keeps these defaults: a fill of 1 and a
    // latency of half a second.
    AdNetworkBehaviours behaviours{};
    const std::string prefix(settingName);
    if (networks.kind() != JsonValue::Kind::Object) {
        // Nothing can be trusted: every network is refused.
        for (AdNetwork network : kNetworks)
            refuse(behaviours[static_cast<int>(network)], errors, prefix,
                   std::string("expected an object, found ") + networks.describe(), network);
        return behaviours;
    }
    for (const auto& [name, value] : networks.members()) {
        bool known = false;
        for (AdNetwork network : kNetworks) {
            if (name != adNetworkKey(network)) continue;
            known = true;
            readOne(value, network, prefix + "." + name, behaviours[static_cast<int>(network)],
                    errors);
        }
        if (!known)
            errors.push_back("setting " + prefix + "." + name +
                             ": unknown network (known: admob, meta, pylon); it is ignored and "
                             "never fills");
    }
    return behaviours;
}

// The lists are built once and live until the program ends, so callers may keep the returned
// reference; the views in them point at string literals.
const std::vector<std::string_view>& adIdentifierSettings(AdNetwork network) {
    static const std::vector<std::string_view> admob = {
        "ads.AppOpen_adUnitId_Admob",       "ads.Banner_adUnitId_Admob",
        "ads.Big_Banner_adUnitId_Admob",    "ads.Intersttial_adUnitId",
        "ads.RewardedIntersttial_adUnitId", "ads.Rewarded_adUnitId_Admob"};
    static const std::vector<std::string_view> meta = {
        "ads.bannerPlacementID_Meta", "ads.BigBannerPlacementID_Meta",
        "ads.InterstitialPlacementId_Meta", "ads.rewardedPlacementId_Meta"};
    static const std::vector<std::string_view> pylon = {"ads._gameId", "ads.Banner_adUnitId_Pylon",
                                                        "ads.Interstitial_adUnitIdPylon",
                                                        "ads.Rewarded_adUnitIdPylon"};
    switch (network) {
        case AdNetwork::AdMob:
            return admob;
        case AdNetwork::Meta:
            return meta;
        case AdNetwork::Pylon:
            return pylon;
    }
    return admob;
}

}  // namespace gridlock
