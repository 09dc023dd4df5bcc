// upgrade_events.h -- what the upgrade screens announce to the tutorials.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Ombrel::Controllers {

// Lets a screen announce purchases and the start of play without knowing who listens: Add hands
// out an id, Remove takes it back, and the Call methods raise the events.
class UpgradeEvents {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.UpgradeEvents";

    class Event {
    public:
        using Handler = std::function<void()>;
        std::size_t Add(Handler h) {
            // The counter is raised before use, so the first id is 1 and 0 can mean no
            // subscription.
            _handlers.emplace_back(++_next, std::move(h));
            return _next;
        }
        void Remove(std::size_t id) {
            std::erase_if(_handlers, [id](const auto& e) { return e.first == id; });
        }
        bool HasSubscribers() const { return !_handlers.empty(); }
        void Raise() const {
            // Handlers run from a copy, so one may add or remove subscriptions during the raise; a
            // handler removed meanwhile still gets this call.
            auto snapshot = _handlers;
            for (auto& [id, h] : snapshot)
                h();
        }

    private:
        std::vector<std::pair<std::size_t, Handler>> _handlers;
        std::size_t _next = 0;
    };

    Event OnWeaponUpgraded;
    Event OnWallUpgraded;
    Event OnPlayNextStage;

    void CallWeaponUpgraded() const { Call(OnWeaponUpgraded); }
    void CallWallUpgraded() const { Call(OnWallUpgraded); }
    void CallPlayNextStage() const { Call(OnPlayNextStage); }

private:
    static void Call(const Event& e) {
        if (e.HasSubscribers())
            e.Raise();
    }
};

}  // namespace Ombrel::Controllers
