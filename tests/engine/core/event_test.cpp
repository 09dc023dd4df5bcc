// Events and their subscriptions: order, removal and addition while raising, either side
// dying first, handles moved around.
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// A listener that dies with its subscription: its handler must never run once it is gone.
struct Listener {
    Listener(Event<>& e, Calls& calls, std::string name) : calls(calls), name(std::move(name)) {
        // The handler captures this, so a Listener must stay at one address while subscribed. The
        // constructor's parameters hide the members of the same name, hence the explicit this->
        // inside.
        subscription = e.Subscribe([this] { this->calls.push_back(this->name); });
    }
    Calls& calls;
    std::string name;
    // Declared last and so destroyed first: the handler is removed while calls and name are still
    // alive.
    Subscription subscription;
};

TEST(Event, SubscriptionCases) {
    struct Case {
        const char* name;
        // Raises the event twice (or as the case needs) and records who ran.
        std::function<void(Calls&)> run;
        Calls expected;
    };
    const std::vector<Case> cases{
        {"handlers run in subscription order while their handle lives",
         [](Calls& calls) {
             Event<int> e;
             Subscription a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
             {
                 // The inner block ends b's life between the two raises, so the value 2 reaches
                 // only a.
                 Subscription b =
                     e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
                 e.Invoke(1);
             }
             e.Invoke(2);
         },
         {"a1", "b1", "a2"}},
        {"a discarded handle removes its handler at once",
         [](Calls& calls) {
             Event<> e;
             (void)e.Subscribe([&] { calls.push_back("dropped"); });
             // The returned handle was a temporary that died at the end of its own statement, so
             // this raise finds no handler.
             e.Invoke();
         },
         {}},
        {"a handler that unsubscribes itself runs once",
         [](Calls& calls) {
             Event<> e;
             // Declared before it is assigned so that the lambda can capture it. Reset then runs
             // inside the very handler it removes, and the event has to cope with losing the entry
             // it is calling.
             Subscription self;
             self = e.Subscribe([&] {
                 calls.push_back("once");
                 self.Reset();
             });
             e.Invoke();
             e.Invoke();
         },
         {"once"}},
        {"a handler removed by an earlier one is skipped in the same raise",
         [](Calls& calls) {
             Event<> e;
             // Declared ahead of first because first's lambda refers to it; it is subscribed
             // second, so its turn comes after its own removal.
             Subscription later;
             Subscription first = e.Subscribe([&] {
                 calls.push_back("first");
                 later.Reset();
             });
             later = e.Subscribe([&] { calls.push_back("later"); });
             e.Invoke();
         },
         {"first"}},
        {"a handler removed by a later one has run already and stops from the next raise",
         [](Calls& calls) {
             Event<> e;
             Subscription first = e.Subscribe([&] { calls.push_back("first"); });
             Subscription later = e.Subscribe([&] {
                 calls.push_back("later");
                 first.Reset();
             });
             // The first raise records first and later, and the removal hits a handler that has
             // already run. The second raise records only later.
             e.Invoke();
             e.Invoke();
         },
         {"first", "later", "later"}},
        {"a handler added while raising waits for the next raise",
         [](Calls& calls) {
             Event<> e;
             Subscription added;
             Subscription first = e.Subscribe([&] {
                 calls.push_back("first");
                 // Without this guard the second raise would subscribe again and replace the
                 // waiting handler. As it stands, raise one records first and adds the handler;
                 // raise two records first, then added.
                 if (!added.IsActive())
                     added = e.Subscribe([&] { calls.push_back("added"); });
             });
             e.Invoke();
             e.Invoke();
         },
         {"first", "first", "added"}},
        {"a listener destroyed by an earlier handler is not called into",
         [](Calls& calls) {
             Event<> e;
             std::unique_ptr<Listener> victim;
             // Subscribed before the victim exists, so it runs first and destroys the Listener
             // ahead of its turn. On the second raise the pointer is already null and reset does
             // nothing.
             Subscription killer = e.Subscribe([&] {
                 calls.push_back("killer");
                 victim.reset();
             });
             victim = std::make_unique<Listener>(e, calls, "victim");
             e.Invoke();
             e.Invoke();
         },
         {"killer", "killer"}},
        {"a handler destroying the event lets the raise finish",
         [](Calls& calls) {
             auto e = std::make_unique<Event<>>();
             Subscription first = e->Subscribe([&] {
                 calls.push_back("first");
                 // Destroys the event in the middle of its own Invoke. The second handler still
                 // has to run, so the raise must work from state that outlives the Event object;
                 // afterwards both handles read inactive.
                 e.reset();
             });
             Subscription second = e->Subscribe([&] { calls.push_back("second"); });
             e->Invoke();
             calls.push_back(first.IsActive() || second.IsActive() ? "active" : "inactive");
         },
         {"first", "second", "inactive"}},
        {"a handle outliving its event is inactive and resets harmlessly",
         [](Calls& calls) {
             // Lives outside the block, so the event dies first and the handle must notice. The
             // two resets that follow must not reach into the dead event.
             Subscription kept;
             {
                 Event<> e;
                 kept = e.Subscribe([&] { calls.push_back("never"); });
                 calls.push_back(kept.IsActive() ? "active" : "inactive");
             }
             calls.push_back(kept.IsActive() ? "active" : "inactive");
             kept.Reset();
             kept.Reset();
         },
         {"active", "inactive"}},
        {"a moved handle keeps the handler; assigning over a handle drops its old one",
         [](Calls& calls) {
             Event<> e;
             Subscription a = e.Subscribe([&] { calls.push_back("a"); });
             Subscription moved = std::move(a);
             calls.push_back(a.IsActive() ? "from active"
                                          : "from inactive");  // NOLINT: moved-from is empty
             e.Invoke();
             // The new subscription is made first, then the assignment drops the handler the
             // handle held before, so the second raise records only b.
             moved = e.Subscribe([&] { calls.push_back("b"); });
             e.Invoke();
         },
         {"from inactive", "a", "b"}},
        {"clearing the event leaves every handle inactive",
         [](Calls& calls) {
             Event<> e;
             Subscription a = e.Subscribe([&] { calls.push_back("a"); });
             // The handle is still alive here, so Clear has to deactivate it from the event's
             // side.
             e.Clear();
             e.Invoke();
             calls.push_back(a.IsActive() ? "active" : "inactive");
         },
         {"inactive"}},
        {"copies of an event start without handlers",
         [](Calls& calls) {
             Event<> e;
             Subscription a = e.Subscribe([&] { calls.push_back("original"); });
             // Each handle controls a handler on one event; handlers carried into a copy would
             // have no handle to remove them.
             Event<> copy = e;
             copy.Invoke();
             calls.push_back(std::to_string(copy.HandlerCount()));
         },
         {"0"}},
    };
    for (const auto& c : cases) {
        Calls calls;
        c.run(calls);
        // Comparing whole lists checks order and number of calls together, so an extra call fails
        // as surely as a lost one.
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace engine
