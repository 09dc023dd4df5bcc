// remote_source.h -- where remote values come from: typed reads by key that give no value
// before the remote configuration has arrived or for a key it does not hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Ombrel::Model {

class IRemoteSource {
public:
    virtual ~IRemoteSource() = default;
    virtual std::optional<std::int32_t> GetInt(const std::string& key) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) = 0;
    // No value, or the empty text, when nothing is known.
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    // Debug line of the services log.
    virtual void Debug(const std::string& line) = 0;
};

// Installs a source for its lifetime and restores the previous one (tests, tools).
class ScopedRemoteSource {
public:
    explicit ScopedRemoteSource(IRemoteSource& source);
    ~ScopedRemoteSource();
    ScopedRemoteSource(const ScopedRemoteSource&) = delete;
    ScopedRemoteSource& operator=(const ScopedRemoteSource&) = delete;

private:
    IRemoteSource* _previous;
};

}  // namespace Ombrel::Model
