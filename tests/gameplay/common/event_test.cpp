// Multicast events: order, removal while raising, either side dying first.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/common/event.h"

namespace Ombrel::Gameplay {
namespace {

// Ties a handler's life to its Subscription: Invoke calls handlers in the order they subscribed,
// and a reset or destroyed Subscription drops out. The later tests change the event from inside a
// running handler and destroy either side first.
TEST(Event, HandlersRunInSubscriptionOrderUntilTheirSubscriptionGoes) {
    Event<int> e;
    std::vector<int> calls;
    Subscription a = e.Subscribe([&](int v) { calls.push_back(v); });
    {
        Subscription b = e.Subscribe([&](int v) { calls.push_back(v * 10); });
        e.Invoke(1);
    }
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
}

TEST(Event, AHandlerRemovedWhileRaisingIsSkippedAndOneAddedWaits) {
    Event<> e;
    std::vector<int> calls;
    Subscription second, third;
    Subscription first = e.Subscribe([&] {
        calls.push_back(1);
        second.Reset();
        third = e.Subscribe([&] { calls.push_back(3); });
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    // Dropped first because the first handler subscribes it again during this pass, where it must
    // wait once more; the second is already gone, so only 1 is recorded.
    third.Reset();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Event, EitherSideMayDieFirst) {
    Subscription kept;
    {
        auto owner = std::make_unique<Event<>>();
        kept = owner->Subscribe([] {});
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Reset();  // nothing to remove from: no harm

    auto owner = std::make_unique<Event<>>();
    int calls = 0;
    Subscription s = owner->Subscribe([&] {
        ++calls;
        owner.reset();  // a handler destroying the event's owner
    });
    Subscription after = owner->Subscribe([&] { ++calls; });
    owner->Invoke();
    // Both handlers run although the first destroys the event, so Invoke must not depend on its
    // owner surviving the pass.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace Ombrel::Gameplay
