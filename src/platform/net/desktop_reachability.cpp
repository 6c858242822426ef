// Desktop: the interface list. A desktop has no carrier network, so the answer is local
// network or nothing.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/net/reachability.h"

namespace gridlock {

Connectivity Reachability::detect() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Connectivity::NotReachable;
    // Read off the list as it comes: the connectivity watch asks every few seconds, and a
    // copy of the list would allocate each time.
    Connectivity result = Connectivity::NotReachable;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Each interface appears once per address family; only IP addresses count.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        const Interface interface {
            entry->ifa_name ? entry->ifa_name : "", (entry->ifa_flags & IFF_UP) != 0,
                (entry->ifa_flags & IFF_LOOPBACK) != 0, family == AF_INET || family == AF_INET6
        };
        if (makesReachable(interface)) {
            result = Connectivity::ReachableViaLocalNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

}  // namespace gridlock
