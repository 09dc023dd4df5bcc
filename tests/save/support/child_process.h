// child_process.h -- runs a program and collects its standard output (tests only).
#pragma once

#include <string>
#include <vector>

namespace SaveTest {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    std::string output;
};

// Runs argv[0] with the given arguments (no shell) and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv);

}  // namespace SaveTest
