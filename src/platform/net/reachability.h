#pragma once
// Whether the network can be reached, and how. The setting "network.reachability" forces the
// answer ("none", "carrier", "local"); "auto" asks the system.

#include <string_view>
#include <vector>

namespace gridlock {

enum class Connectivity { NotReachable, ReachableViaCarrier, ReachableViaLocalNetwork };

const char* connectivityName(Connectivity connectivity);

class Reachability {
  public:
    static Connectivity current();

    // What the system reports, ignoring the setting (one file per platform).
    static Connectivity detect();

    // The desktop rule, apart from the system call: reachable over the local network when any
    // interface other than loopback is up and has an address.
    struct Interface {
        std::string_view name;
        bool up = false;
        bool loopback = false;
        bool hasAddress = false;
    };
    static bool makesReachable(const Interface& interface);
    static Connectivity fromInterfaces(const std::vector<Interface>& interfaces);
};

}  // namespace gridlock
