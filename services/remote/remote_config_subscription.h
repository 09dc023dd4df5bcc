// remote_config_subscription.h -- keeps a waiting subscriber on the remote
// configuration's stack; destroying it first takes the subscriber off.
#pragma once

#include <cstdint>
#include <memory>

namespace Corvane::Runtime::Remote {

namespace detail {
struct RecipientStack;
}

class RemoteConfigSubscription {
public:
    RemoteConfigSubscription() = default;
    ~RemoteConfigSubscription() { Reset(); }
    RemoteConfigSubscription(RemoteConfigSubscription&& other) noexcept;
    RemoteConfigSubscription& operator=(RemoteConfigSubscription&& other) noexcept;
    RemoteConfigSubscription(const RemoteConfigSubscription&) = delete;
    RemoteConfigSubscription& operator=(const RemoteConfigSubscription&) = delete;

    // True while the subscriber still waits to be notified.
    bool IsPending() const;
    // Takes the subscriber off the stack if it is still waiting.
    void Reset();

private:
    friend class RemoteConfig;
    RemoteConfigSubscription(std::weak_ptr<detail::RecipientStack> stack, std::uint64_t id)
        : _stack(std::move(stack)), _id(id) {}

    std::weak_ptr<detail::RecipientStack> _stack;
    std::uint64_t _id = 0;
};

}  // namespace Corvane::Runtime::Remote
