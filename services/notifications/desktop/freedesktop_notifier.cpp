// freedesktop_notifier.cpp -- the Notify call and the ActionInvoked / NotificationClosed
// signals, over libdbus.
#include "services/notifications/desktop/freedesktop_notifier.h"

#include <dbus/dbus.h>

namespace Corvane::Runtime::LocalNotification::Desktop {

namespace {

// Shows notifications through the session bus and reports clicks on them. The constructor opens
// the connection and subscribes to the daemon's signals; if connecting fails, it keeps the reason,
// and Show returns that as its error. Show blocks until the daemon answers with an id, and each
// success raises _open. WaitForClicks then has to run on the same object, reading signals until
// _open falls to zero, the time is up or the bus is gone.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kCallTimeoutMs = 5000;

}  // namespace

FreedesktopNotifier::FreedesktopNotifier() {
    DBusError error;
    dbus_error_init(&error);
    // A private connection: closing it is ours to do, and libdbus does not keep the process's
    // shared one alive behind our back.
    _bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!_bus) {
        _connectError = error.message ? error.message : "no session bus";
        dbus_error_free(&error);
        return;
    }
    // libdbus ends the process by default when a bus connection drops. With that off, a lost bus
    // only makes WaitForClicks return.
    dbus_connection_set_exit_on_disconnect(_bus, false);
    // Broadcast signals arrive only after a match rule asks for them, so this comes before any
    // Notify. With a null error libdbus does not wait for the bus to confirm the rule.
    dbus_bus_add_match(_bus,
                       "type='signal',interface='org.freedesktop.Notifications',"
                       "path='/org/freedesktop/Notifications'",
                       nullptr);
}

FreedesktopNotifier::~FreedesktopNotifier() {
    if (_bus) {
        // libdbus requires a private connection to be closed before its last reference is
        // released.
        dbus_connection_close(_bus);
        dbus_connection_unref(_bus);
    }
}

std::optional<std::uint32_t> FreedesktopNotifier::Show(const std::string& title,
                                                       const std::string& body,
                                                       std::string& error) {
    if (!_bus) {
        error = _connectError;
        return std::nullopt;
    }
    // The arguments below must follow the order of the Notify signature: name, replaced id, icon,
    // summary, body, actions, hints, expiry.
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!call) {
        error = "out of memory";
        return std::nullopt;
    }
    // libdbus takes the address of each value, for a string the address of its char pointer, so
    // every argument needs a named variable.
    const char* appName = kAppName;
    // Zero replaces nothing, so each call makes a new notification.
    const dbus_uint32_t replaces = 0;
    const char* icon = "";
    const char* summary = title.c_str();
    const char* text = body.c_str();
    // -1 leaves the display time to the daemon.
    const dbus_int32_t expire = -1;
    const char* actionKey = kOpenAction;
    const char* actionLabel = "Play";

    DBusMessageIter args;
    DBusMessageIter actions;
    DBusMessageIter hints;
    dbus_message_iter_init_append(call, &args);
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    // Once one append fails, ok stays false and the later steps are skipped.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    // Actions travel as a flat list of key and label pairs. The key comes back in ActionInvoked,
    // the label is what the player sees.
    ok = ok && dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &actionKey) &&
         dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &actionLabel) &&
         dbus_message_iter_close_container(&args, &actions);
    // There are no hints, but the empty dictionary must still be written or the signature would
    // not match.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    if (!ok) {
        dbus_message_unref(call);
        error = "out of memory";
        return std::nullopt;
    }
    DBusError dbusError;
    dbus_error_init(&dbusError);
    // Signals that arrive during this wait stay queued on the connection for WaitForClicks. An
    // error reply from the daemon also comes back as null, with its text in dbusError.
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(_bus, call, kCallTimeoutMs, &dbusError);
    dbus_message_unref(call);
    if (!reply) {
        error = dbusError.message ? dbusError.message : "no answer from the notification daemon";
        dbus_error_free(&dbusError);
        return std::nullopt;
    }
    dbus_uint32_t id = 0;
    if (!dbus_message_get_args(reply, &dbusError, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        error = dbusError.message ? dbusError.message : "a malformed answer";
        dbus_error_free(&dbusError);
        dbus_message_unref(reply);
        return std::nullopt;
    }
    dbus_message_unref(reply);
    // Counted only once a valid id has arrived, so failed calls never keep WaitForClicks waiting.
    ++_open;
    return id;
}

void FreedesktopNotifier::WaitForClicks(std::chrono::milliseconds timeout,
                                        const std::function<void(std::uint32_t id)>& clicked) {
    if (!_bus)
        return;
    // One deadline covers the whole wait however many signals come in, and the steady clock keeps
    // changes of the system time out of it.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (_open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        // Waits in slices of at most 500 ms: with 1200 ms left and no traffic, about 500, 500 and
        // 200. The call only moves bytes; messages are taken from the queue below.
        if (!dbus_connection_read_write(_bus,
                                        static_cast<int>(std::min<long long>(left.count(), 500))))
            return;  // disconnected
        // One read can bring in several messages, so the queue is emptied before waiting again.
        while (DBusMessage* message = dbus_connection_pop_message(_bus)) {
            dbus_uint32_t id = 0;
            const char* action = nullptr;
            // With a null error, arguments of the wrong type just make the test false and the
            // message is passed over. The action text belongs to the message and is valid only
            // until the unref below.
            if (dbus_message_is_signal(message, kInterface, "ActionInvoked") &&
                dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING,
                                      &action, DBUS_TYPE_INVALID)) {
                if (action && std::string(action) == kOpenAction && clicked)
                    clicked(id);
            } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed")) {
                // A click alone does not lower the count, so the wait goes on after it until a
                // close signal or the deadline.
                --_open;
            }
            dbus_message_unref(message);
        }
    }
}

}  // namespace Corvane::Runtime::LocalNotification::Desktop
