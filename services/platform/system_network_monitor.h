// system_network_monitor.h -- the device's network state from its interfaces: any
// interface that is up and running, not loopback, with an address.
#pragma once

#include "services/platform/game_services_platform.h"

namespace Corvane::Runtime::Platform {

class SystemNetworkMonitor : public INetworkMonitor {
public:
    // `forceOffline` (a setting) reports no connection whatever the device says.
    explicit SystemNetworkMonitor(bool forceOffline = false) : _forceOffline(forceOffline) {}
    bool IsConnected() const override;

private:
    bool _forceOffline;
};

}  // namespace Corvane::Runtime::Platform
