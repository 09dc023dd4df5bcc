// Service tasks: one result shared by copies, continuations in order.
#include "services/platform/service_task.h"

#include <vector>

#include <gtest/gtest.h>

namespace Corvane::Runtime::Platform {
namespace {

// Completes one task through two handles and checks that both see the first result, and that
// continuations run once, in the order they were added.
TEST(ServiceTask, FirstCompletionWinsAndContinuationsRunInOrder) {
    ServiceTask task;
    std::vector<int> order;
    task.Then([&](const ServiceTask&) { order.push_back(1); });
    task.Then([&](const ServiceTask& t) { order.push_back(t.IsFailed() ? -2 : 2); });
    EXPECT_FALSE(task.IsDone());
    const ServiceTask copy = task;
    // Failing the copy settles the original too, so the Succeed that follows has no effect and the
    // second continuation records -2.
    copy.Fail("no");
    task.Succeed();
    EXPECT_TRUE(task.IsFailed());
    EXPECT_EQ(task.Error(), "no");
    EXPECT_EQ(order, (std::vector<int>{1, -2}));
    task.Then([&](const ServiceTask&) { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, -2, 3})) << "a done task runs a continuation at once";
}

}  // namespace
}  // namespace Corvane::Runtime::Platform
