// fake_remote.h -- a remote configuration in memory that records what was asked and logged.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/config/remote/remote_source.h"

namespace Ombrel::Model::Testing {

// Answers remote lookups from three maps that a test fills, one per value type. The getters share
// Find, which records the key before searching, so a key with no value is recorded too and yields
// nullopt.
class FakeRemote final : public IRemoteSource {
public:
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    // Keys from all three getters in call order, repeats included.
    std::vector<std::string> lookups;
    std::vector<std::string> lines;

    std::optional<std::int32_t> GetInt(const std::string& key) override { return Find(ints, key); }
    std::optional<float> GetFloat(const std::string& key) override { return Find(floats, key); }
    std::optional<std::string> GetString(const std::string& key) override {
        return Find(strings, key);
    }
    // Keeps the line for the test to inspect and prints nothing.
    void Debug(const std::string& line) override { lines.push_back(line); }

private:
    template <typename T>
    std::optional<T> Find(const std::map<std::string, T>& map, const std::string& key) {
        lookups.push_back(key);
        auto it = map.find(key);
        if (it == map.end())
            return std::nullopt;
        return it->second;
    }
};

}  // namespace Ombrel::Model::Testing
