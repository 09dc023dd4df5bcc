// remote_config_subscriber.h -- a party waiting for the remote configuration.
#pragma once

namespace Corvane::Runtime::Remote {

class IRemoteConfigSubscriber {
public:
    virtual ~IRemoteConfigSubscriber() = default;
    // Values can be read from now on (or the configuration was skipped or timed out).
    virtual void RemoteConfigDidLoad() = 0;
};

}  // namespace Corvane::Runtime::Remote
