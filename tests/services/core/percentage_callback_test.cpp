// Progress texts: handlers in order, removed by their subscription or all at once.
#include "services/core/percentage_callback.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Corvane::Runtime {
namespace {

TEST(PercentageCallback, HandlersRunInOrderUntilRemovedOrCleared) {
    PercentageCallback callback;
    std::vector<std::string> seen;
    callback.Invoke("5%");  // no handler: nothing happens
    auto a = callback.Add([&](const std::string& t) { seen.push_back("a" + t); });
    auto b = callback.Add([&](const std::string& t) { seen.push_back("b" + t); });
    callback.Invoke("10%");
    a.Reset();
    callback.Invoke("40%");
    callback.Clear();
    EXPECT_FALSE(callback.HasHandlers());
    callback.Invoke("60%");
    EXPECT_EQ(seen, (std::vector<std::string>{"a10%", "b10%", "b40%"}));
}

}  // namespace
}  // namespace Corvane::Runtime
