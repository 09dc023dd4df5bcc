// freedesktop_notifier.h -- shows notifications through the desktop's notification daemon
// (org.freedesktop.Notifications on the session bus) and hears which were clicked.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct DBusConnection;

namespace Corvane::Runtime::LocalNotification::Desktop {

class INotificationDisplay {
public:
    virtual ~INotificationDisplay() = default;
    // The daemon's id for the shown notification, or nothing (with `error`) when it failed.
    virtual std::optional<std::uint32_t> Show(const std::string& title, const std::string& body,
                                              std::string& error) = 0;
};

class FreedesktopNotifier final : public INotificationDisplay {
public:
    static constexpr const char* kAppName = "Bounce Bastion";
    static constexpr const char* kOpenAction = "default";

    // Connects to the session bus ($DBUS_SESSION_BUS_ADDRESS); check Connected().
    FreedesktopNotifier();
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    bool Connected() const { return _bus != nullptr; }
    const std::string& ConnectError() const { return _connectError; }

    std::optional<std::uint32_t> Show(const std::string& title, const std::string& body,
                                      std::string& error) override;

    // Waits up to `timeout` for the player to click one of the shown notifications (or for all
    // of them to close); calls `clicked` with its id. Returns when that happened or time ran out.
    void WaitForClicks(std::chrono::milliseconds timeout,
                       const std::function<void(std::uint32_t id)>& clicked);

private:
    DBusConnection* _bus = nullptr;
    std::string _connectError;
    int _open = 0;
};

}  // namespace Corvane::Runtime::LocalNotification::Desktop
