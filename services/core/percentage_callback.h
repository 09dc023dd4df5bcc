// percentage_callback.h -- the start-up progress texts ("10%" ... "100%") for the
// splash screen: a multicast callback, handlers called in the order added.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::Runtime {

class PercentageCallback {
public:
    using Handler = std::function<void(const std::string&)>;

    // Keeps a handler added while it lives (or until the callback is cleared).
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { Reset(); }
        Subscription(Subscription&& other) noexcept
            : _owner(std::move(other._owner)), _id(std::exchange(other._id, 0)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                _owner = std::move(other._owner);
                _id = std::exchange(other._id, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Reset();

    private:
        friend class PercentageCallback;
        Subscription(std::weak_ptr<std::vector<std::pair<std::uint64_t, Handler>>> owner,
                     std::uint64_t id)
            : _owner(std::move(owner)), _id(id) {}
        std::weak_ptr<std::vector<std::pair<std::uint64_t, Handler>>> _owner;
        std::uint64_t _id = 0;
    };

    [[nodiscard]] Subscription Add(Handler handler);
    // Removes every handler.
    void Clear() { _handlers->clear(); }
    bool HasHandlers() const { return !_handlers->empty(); }
    // Reports `text` to every handler when there is one.
    void Invoke(std::string_view text) const;

private:
    using Handlers = std::vector<std::pair<std::uint64_t, Handler>>;
    std::shared_ptr<Handlers> _handlers = std::make_shared<Handlers>();
    std::uint64_t _nextId = 1;
};

}  // namespace Corvane::Runtime
