// Rotate, Observable and qualified type names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/util/observable.h"
#include "framework/util/type_name.h"
#include "framework/util/vector2_extensions.h"

namespace Ombrel::Util {
namespace {

// Checks three value-level helpers that need no scene: vector rotation, change notification and
// type naming. The Observable tests record what listeners receive in a vector or counter, so both
// the values and their order are compared. Listeners are attached in two ways, by an id that is
// passed back to Remove and by a Subscription whose lifetime ends the listening. Named and Wrapper
// show the two ways a type can supply its qualified name.
TEST(Vector2Extensions, RotatesCounterClockwise) {
    struct Case {
        engine::Vector2 v;
        float degrees;
        engine::Vector2 expected;
    };
    const Case cases[] = {
        {{1, 0}, 90, {0, 1}},   {{1, 0}, -90, {0, -1}}, {{0, 1}, 90, {-1, 0}},
        {{2, 0}, 180, {-2, 0}}, {{1, 1}, 0, {1, 1}},
    };
    for (const auto& c : cases) {
        auto r = Vector2Extensions::Rotate(c.v, c.degrees);
        // The tolerance is needed because sine and cosine in floating point do not give exact
        // zeros at 90 or 180 degrees.
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.degrees;
    }
}

TEST(Observable, NotifiesOnEveryAssignmentEvenWhenEqual) {
    Observable<int> value(3);
    std::vector<int> seen;
    // Adding a listener does not call it with the current value; otherwise seen would begin with
    // an extra 3.
    value.Add([&](const int& v) { seen.push_back(v); });
    value.SetValue(3);
    value.SetValue(3);
    value.SetValue(4);
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(static_cast<int>(value), 4);
    EXPECT_EQ(value.ToString(), "4");
}

TEST(Observable, RemovedListenerIsNotCalled) {
    Observable<int> value;
    int calls = 0;
    auto id = value.Add([&](const int&) { ++calls; });
    value.Remove(id);
    value.SetValue(1);
    EXPECT_EQ(calls, 0);
}

TEST(Observable, SubscriptionListensWhileItLivesAndOutlivesTheValueHarmlessly) {
    auto value = std::make_unique<Observable<int>>(1);
    std::vector<int> seen;
    engine::Subscription kept = value->Subscribe([&](const int& v) { seen.push_back(v); });
    {
        engine::Subscription gone = value->Subscribe([&](const int& v) { seen.push_back(-v); });
        value->SetValue(2);
    }
    // The inner subscription ended with its scope, so the 3 arrives once and no -3 follows the
    // earlier -2.
    value->SetValue(3);
    Observable<int> copy = *value;  // the copy has no listeners
    copy.SetValue(4);
    EXPECT_EQ(value->ListenerCount(), 1u);
    value.reset();
    EXPECT_FALSE(kept.IsActive());
    // Resetting after the observable is gone must do nothing harmful, since a subscription may
    // outlive its source.
    kept.Reset();
    EXPECT_EQ(seen, (std::vector<int>{2, -2, 3}));
}

struct Named {
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.ViewCreationData";
};
template <typename T>
struct Wrapper {
    // A function rather than a constant, because the name is put together from the argument's own
    // name.
    static std::string QualifiedName() {
        return "Ombrel.Util.Wrapper<" + QualifiedNameOf<T>() + ">";
    }
};

TEST(TypeName, QualifiedAndShortNames) {
    EXPECT_EQ(QualifiedNameOf<Named>(), "Ombrel.Controllers.ViewCreationData");
    EXPECT_EQ(ShortNameOf<Named>(), "ViewCreationData");
    // The namespace is dropped outside and inside the angle brackets; cutting at the last dot of
    // the whole name would leave "ViewCreationData>".
    EXPECT_EQ(ShortNameOf<Wrapper<Named>>(), "Wrapper<ViewCreationData>");
    EXPECT_EQ(QualifiedNameOf<bool>(), "System.Boolean");
}

}  // namespace
}  // namespace Ombrel::Util
