// A notification service that records what the reminders ask of it.
#pragma once

#include <string>
#include <vector>

#include "services/notifications/notifications_service.h"

namespace Corvane::Runtime::LocalNotification::testing {

class FakeNotificationsService : public INotificationsService {
public:
    struct Calls {
        int initialized = 0;
        int cancelled = 0;
        // Everything sent, with the number of cancels before it.
        std::vector<std::pair<int, OutgoingNotification>> sent;
        bool granted = true;
        std::string openedWith;
    };
    explicit FakeNotificationsService(Calls& calls) : _calls(calls) {}
    void Initialize() override { ++_calls.initialized; }
    void CancelAll() override { ++_calls.cancelled; }
    void Send(const OutgoingNotification& n) override {
        _calls.sent.push_back({_calls.cancelled, n});
    }
    bool IsPermissionGranted() const override { return _calls.granted; }
    std::string OpenedFromNotificationData() const override { return _calls.openedWith; }

private:
    Calls& _calls;
};

}  // namespace Corvane::Runtime::LocalNotification::testing
