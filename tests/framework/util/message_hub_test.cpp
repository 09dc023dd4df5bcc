// Typed message lists: order, exact type, duplicates, removal, snapshot dispatch.
#include "framework/util/message_hub.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ombrel::Util {
namespace {

// Exercises a hub that keeps handlers per message type and calls them when a message of that type
// is sent. Add returns an id that Remove takes together with the type, while Subscribe and Adopt
// tie a registration to the lifetime of a subscription object. The tests count or log calls to
// check order, duplicates, changes made during a dispatch and subscriptions that outlive their
// handler or hub.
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
    // 100 + 7 and 200 + 7 in order of registration; a -1 would mean the Pong handler had been
    // called.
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
    // The id identifies a registration, not the callback, so removing this one leaves the first in
    // place: two calls for the first message, one for the second, 3 in total.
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
    // Declared ahead of the first handler, which captures it by reference; the real id is assigned
    // only after that handler is added.
    HandlerId second = 0;
    hub.Add<Ping>([&](const Ping&) {
        calls.push_back("first");
        hub.Remove<Ping>(second);
        hub.Add<Ping>([&](const Ping&) { calls.push_back("added"); });
    });
    second = hub.Add<Ping>([&](const Ping&) { calls.push_back("second"); });
    hub.Send(Ping{});
    // "second" still runs although it was removed before its turn, and "added" has to wait for the
    // next message.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    hub.Send(Ping{});
    // The first handler runs again here: its repeated Remove has no effect, and the further
    // "added" it registers is not called yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(MessageHub, SubscriptionsTakeTheirRegistrationWithThem) {
    struct Case {
        const char* name;
        // Returns how many Pings reached the handler; `hub` may be reset by the case.
        std::function<int(std::unique_ptr<MessageHub>& hub)> run;
        int expected;
    };
    const std::vector<Case> cases{
        {"a live subscription receives",
         [](std::unique_ptr<MessageHub>& hub) {
             int calls = 0;
             auto s = hub->Subscribe<Ping>([&](const Ping&) { ++calls; });
             hub->Send(Ping{});
             return calls;
         },
         1},
        {"a dropped subscription removes its handler",
         [](std::unique_ptr<MessageHub>& hub) {
             int calls = 0;
             {
                 auto s = hub->Subscribe<Ping>([&](const Ping&) { ++calls; });
             }
             hub->Send(Ping{});
             // Adding the count makes the row fail if the handler is still registered, even if it
             // was not called.
             return calls + static_cast<int>(hub->Count<Ping>());
         },
         0},
        {"an adopted registration goes with its subscription, removed by id first or not",
         [](std::unique_ptr<MessageHub>& hub) {
             int calls = 0;
             HandlerId id = hub->Add<Ping>([&](const Ping&) { ++calls; });
             auto s = hub->Adopt<Ping>(id);
             hub->Remove<Ping>(id);
             // Removing by id makes the subscription inactive at once, so the Reset after it has
             // nothing left to remove.
             const bool stale = !s.IsActive();
             s.Reset();
             HandlerId other = hub->Add<Ping>([&](const Ping&) { ++calls; });
             { auto t = hub->Adopt<Ping>(other); }
             hub->Send(Ping{});
             // The table compares one int, so -1 reports that the subscription still claimed to be
             // active.
             return stale ? calls : -1;
         },
         0},
        {"adopting an id of another type or none gives nothing",
         [](std::unique_ptr<MessageHub>& hub) {
             int calls = 0;
             HandlerId id = hub->Add<Ping>([&](const Ping&) { ++calls; });
             { auto wrongType = hub->Adopt<Pong>(id); }
             { auto unknown = hub->Adopt<Ping>(id + 100); }
             hub->Send(Ping{});
             // One call shows that neither failed adoption removed the handler when its result
             // went out of scope.
             return calls;
         },
         1},
        {"a subscription outliving its hub resets harmlessly",
         [](std::unique_ptr<MessageHub>& hub) {
             int calls = 0;
             auto s = hub->Subscribe<Ping>([&](const Ping&) { ++calls; });
             // Destroys the hub while s is alive. The cases take the unique_ptr by reference to
             // make this possible.
             hub.reset();
             const bool stale = !s.IsActive();
             s.Reset();
             return stale ? calls : -1;
         },
         0},
    };
    for (const auto& c : cases) {
        // A new hub for each case, since one may destroy it or leave handlers in it.
        auto hub = std::make_unique<MessageHub>();
        EXPECT_EQ(c.run(hub), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace Ombrel::Util
