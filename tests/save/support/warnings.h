// warnings.h -- what a lenient read reported, checked in one line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace SaveTest {

// Success when a warning holds `part`, or, for an empty `part`, when there is none.
inline ::testing::AssertionResult WarnsOf(const std::vector<std::string>& warnings,
                                          std::string_view part) {
    std::string all;
    for (const auto& w : warnings)
        all += w + "\n";
    const bool ok = part.empty() ? warnings.empty() : all.find(part) != std::string::npos;
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (part.empty() ? "expected no warning"
                            : "expected a warning of '" + std::string(part) + "'")
           << "; warnings:\n"
           << all;
}

}  // namespace SaveTest
