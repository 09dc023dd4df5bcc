// system_network_monitor.cpp -- reads the interface list of the operating system.
#include "services/platform/system_network_monitor.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Corvane::Runtime::Platform {

bool SystemNetworkMonitor::HasConnectedInterface(const ifaddrs* list) {
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // The system may list an interface without an address, so this test must come before
        // sa_family is read.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        // Only IPv4 and IPv6 entries count; an interface known by its link-layer address alone
        // does not.
        if ((family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
            (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            return true;
        }
    }
    return false;
}

bool SystemNetworkMonitor::IsConnected() const {
    if (_forceOffline) {
        return false;
    }
    ifaddrs* list = nullptr;
    // A failed query counts as offline, and there is no list to free.
    if (getifaddrs(&list) != 0) {
        return false;
    }
    // Decided before the list is freed, since the entries live in its memory.
    const bool connected = HasConnectedInterface(list);
    freeifaddrs(list);
    return connected;
}

}  // namespace Corvane::Runtime::Platform
