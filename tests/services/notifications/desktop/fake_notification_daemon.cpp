// A stand-in for the desktop's notification daemon, for tests on a private session bus: owns
// org.freedesktop.Notifications, appends "app<TAB>summary<TAB>body" for every Notify to
// RECORD, creates READY once it owns the name, and exits after SECONDS (or when killed).
//
//   fake_notification_daemon RECORD READY SECONDS
#include <dbus/dbus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Answers desktop notification calls on the session bus in place of a real daemon and logs what it
// was asked to show. main takes the bus name, signals readiness through a file, then loops: it
// waits briefly for traffic, drains the queued messages and hands each to a reply function by its
// method name. Every method call gets a reply, so a blocking caller isn't left waiting. The loop
// ends at the deadline or when the bus connection is lost.
constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// Reads only the arguments that are recorded, stepping over the others by position, since the
// iterator has to advance one at a time. The three strings point into the message, so they're
// usable only until main unreferences it.
void ReplyNotify(DBusConnection* bus, DBusMessage* call, const std::string& record,
                 dbus_uint32_t id) {
    DBusMessageIter args;
    const char* app = "";
    const char* summary = "";
    const char* body = "";
    if (dbus_message_iter_init(call, &args)) {
        dbus_message_iter_get_basic(&args, &app);  // app_name
        dbus_message_iter_next(&args);             // replaces_id
        dbus_message_iter_next(&args);             // app_icon
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &summary);
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &body);
    }
    // The temporary stream closes at the end of this statement, so the line is already written
    // when the caller gets its reply.
    std::ofstream(record, std::ios::app) << app << '\t' << summary << '\t' << body << '\n';
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
}

void ReplyServerInformation(DBusConnection* bus, DBusMessage* call) {
    const char* values[] = {"fake", "bounce-bastion tests", "1", "1.2"};
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &values[0], DBUS_TYPE_STRING, &values[1],
                             DBUS_TYPE_STRING, &values[2], DBUS_TYPE_STRING, &values[3],
                             DBUS_TYPE_INVALID);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RECORD READY SECONDS\n", argv[0]);
        return 2;
    }
    const std::string record = argv[1];
    const std::string ready = argv[2];
    // A steady clock keeps the run length unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));

    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (!bus) {
        std::fprintf(stderr, "no session bus: %s\n", error.message);
        return 1;
    }
    // Without queueing, a name that is already taken makes this fail at once instead of leaving
    // the daemon waiting behind the other owner.
    if (dbus_bus_request_name(bus, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
        DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "cannot own %s\n", kName);
        return 1;
    }
    // Created only after the name is owned, so a test that waits for this file can send straight
    // away.
    std::ofstream(ready) << "ready\n";
    dbus_uint32_t nextId = 1;
    while (std::chrono::steady_clock::now() < end) {
        // Waits at most 200 ms for traffic, which bounds how late the deadline above is noticed on
        // an idle bus.
        if (!dbus_connection_read_write(bus, 200))
            break;
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_is_method_call(message, kInterface, "Notify")) {
                // Ids start at 1 and grow with each Notify. The replaces_id argument is ignored,
                // so a replacement gets a new id too.
                ReplyNotify(bus, message, record, nextId++);
            } else if (dbus_message_is_method_call(message, kInterface, "GetServerInformation")) {
                ReplyServerInformation(bus, message);
            } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
                // Signals and replies match none of the branches and are simply dropped; only
                // method calls expect an answer.
                DBusMessage* reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD,
                                                            "not offered by the test daemon");
                dbus_connection_send(bus, reply, nullptr);
                dbus_message_unref(reply);
            }
            // A popped message belongs to the caller, so it's released here whichever branch
            // handled it.
            dbus_message_unref(message);
        }
    }
    dbus_connection_unref(bus);
    return 0;
}
