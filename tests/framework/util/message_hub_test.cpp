// Typed message lists: order, exact type, duplicates, removal, snapshot dispatch.
#include "framework/util/message_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ombrel::Util {
namespace {

struct Ping {
    int n = 0;
};
struct Pong {};

TEST(MessageHub, CallsHandlersOfExactlyThatTypeInOrder) {
    MessageHub hub;
    std::vector<int> calls;
    hub.Add<Ping>([&](const Ping& p) { calls.push_back(100 + p.n); });
    hub.Add<Pong>([&](const Pong&) { calls.push_back(-1); });
    hub.Add<Ping>([&](const Ping& p) { calls.push_back(200 + p.n); });
    hub.Send(Ping{7});
    EXPECT_EQ(calls, (std::vector<int>{107, 207}));
}

TEST(MessageHub, SendingWithNoneOrOnlyRemovedHandlersDoesNothing) {
    MessageHub hub;
    hub.Send(Ping{});  // nobody listens
    int calls = 0;
    auto a = hub.Add<Ping>([&](const Ping&) { ++calls; });
    auto b = hub.Add<Ping>([&](const Ping&) { ++calls; });
    hub.Remove<Ping>(a);
    hub.Remove<Ping>(b);
    hub.Remove<Ping>(b);      // gone already
    hub.Remove<Pong>(12345);  // type never registered
    hub.Send(Ping{});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hub.Count<Ping>(), 0u);
}

TEST(MessageHub, SameCallbackTwiceRunsTwiceAndRemovalTakesOneRegistration) {
    MessageHub hub;
    int calls = 0;
    auto handler = [&](const Ping&) { ++calls; };
    hub.Add<Ping>(handler);
    auto second = hub.Add<Ping>(handler);
    hub.Send(Ping{});
    EXPECT_EQ(calls, 2);
    hub.Remove<Ping>(second);
    hub.Send(Ping{});
    EXPECT_EQ(calls, 3);
}

TEST(MessageHub, ChangesDuringDispatchApplyFromTheNextMessage) {
    MessageHub hub;
    std::vector<std::string> calls;
    HandlerId second = 0;
    hub.Add<Ping>([&](const Ping&) {
        calls.push_back("first");
        hub.Remove<Ping>(second);
        hub.Add<Ping>([&](const Ping&) { calls.push_back("added"); });
    });
    second = hub.Add<Ping>([&](const Ping&) { calls.push_back("second"); });
    hub.Send(Ping{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    hub.Send(Ping{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
}  // namespace Ombrel::Util
