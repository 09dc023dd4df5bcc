// system_network_monitor.h -- the device's network state from its interfaces: any
// interface that is up and running, not loopback, with an address.
#pragma once

#include "services/platform/game_services_platform.h"

struct ifaddrs;

namespace Corvane::Runtime::Platform {

class SystemNetworkMonitor : public INetworkMonitor {
public:
    // `forceOffline` (a setting) reports no connection whatever the device says.
    explicit SystemNetworkMonitor(bool forceOffline = false) : _forceOffline(forceOffline) {}
    bool IsConnected() const override;

    // The decision on an interface list as the operating system reports it.
    static bool HasConnectedInterface(const ifaddrs* list);

private:
    bool _forceOffline;
};

}  // namespace Corvane::Runtime::Platform
