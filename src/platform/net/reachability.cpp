/*
 * Turns the setting, or failing that the system's report, into one Connectivity value, and holds
 * the interface rule that detection on desktop shares with fromInterfaces(). No answer is cached
 * here, so each current() call reads the setting again.
 */
#include "platform/net/reachability.h"

#include <string>

#include "platform/core/log.h"
#include "platform/io/settings.h"

namespace gridlock {

const char* connectivityName(Connectivity connectivity) {
    switch (connectivity) {
        case Connectivity::NotReachable:
            return "not reachable";
        case Connectivity::ReachableViaCarrier:
            return "reachable via carrier";
        case Connectivity::ReachableViaLocalNetwork:
            return "reachable via local network";
    }
    return "?";
}

Connectivity Reachability::current() {
    std::string forced = Settings::getString("network.reachability");
    if (forced == "none") return Connectivity::NotReachable;
    if (forced == "carrier") return Connectivity::ReachableViaCarrier;
    if (forced == "local") return Connectivity::ReachableViaLocalNetwork;
    // An unknown word is logged on each call and then treated like "auto".
    if (forced != "auto")
        Log::error("[Reachability]: unknown network.reachability \"" + forced +
                   "\"; asking the system");
    return detect();
}

Connectivity Reachability::fromInterfaces(const std::vector<Interface>& interfaces) {
    for (const Interface& i : interfaces)
        if (makesReachable(i)) return Connectivity::ReachableViaLocalNetwork;
    return Connectivity::NotReachable;
}

bool Reachability::makesReachable(const Interface& interface) {
    // All three must hold: an interface that is up but has no IP address, such as an unplugged
    // adapter, does not count.
    return interface.up && !interface.loopback && interface.hasAddress;
}

}  // namespace gridlock
