// online_network_monitor.h -- the connection as the online backend sees it: there while the
// player's online switch is on. Whether the server answers is learned by calling it (every call
// has its time-out), so a server on this machine works without any other interface.
#pragma once

#include <memory>

#include "services/online/online_session.h"
#include "services/platform/game_services_platform.h"

namespace Corvane::Runtime::Online {

class OnlineNetworkMonitor : public Platform::INetworkMonitor {
public:
    OnlineNetworkMonitor(std::shared_ptr<OnlineSession> session, bool forceOffline)
        : _session(std::move(session)), _forceOffline(forceOffline) {}
    bool IsConnected() const override { return !_forceOffline && _session->Enabled(); }

private:
    std::shared_ptr<OnlineSession> _session;
    bool _forceOffline;
};

}  // namespace Corvane::Runtime::Online
