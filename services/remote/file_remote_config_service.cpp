// file_remote_config_service.cpp -- reading the document and typed reads of its values.
#include "services/remote/file_remote_config_service.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/json/json_reader.h"

namespace Corvane::Runtime::Remote {
namespace {

// Serves configuration values from a JSON file. FetchConfigs only keeps the callback and sets a
// delay; Update counts it down, has Load read the file through Parse into _held, then hands the
// response to the callback. The typed getters look a key up in _held, return the fallback when it
// is absent, and throw when its value has the wrong type or does not fit. Before the first fetch
// completes _held is empty, so reads give their fallbacks.
const char* TypeName(const RemoteValue& value) {
    switch (value.index()) {
        // The indices follow the order of the alternatives in RemoteValue; reordering them there
        // would make the error messages name the wrong type.
        case 0:
            return "bool";
        case 1:
            return "integer";
        case 2:
            return "number";
        default:
            return "text";
    }
}

// Being noreturn, this can end a value-returning function without a return statement after it.
[[noreturn]] void WrongType(std::string_view key, const RemoteValue& value, const char* wanted) {
    throw std::runtime_error("remote key " + std::string(key) + " holds a " + TypeName(value) +
                             ", not a " + wanted);
}

[[noreturn]] void OutOfRange(std::string_view key, const char* wanted) {
    throw std::runtime_error("remote key " + std::string(key) + " is out of range for a " + wanted);
}

template <class Int>
Int ReadInteger(std::string_view key, const RemoteValue& value, const char* wanted) {
    constexpr auto kMin = std::numeric_limits<Int>::min();
    constexpr auto kMax = std::numeric_limits<Int>::max();
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i < kMin || *i > kMax) {
            OutOfRange(key, wanted);
        }
        return static_cast<Int>(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // 5.0 is an integer written as a number; 5.5 is not.
        if (std::trunc(*d) != *d) {
            // NaN ends here too, because it never equals itself; infinity passes this test and
            // fails the range check below.
            WrongType(key, value, wanted);
        }
        // As a double, the largest 64-bit integer rounds up to 2^63, one past the range. Testing
        // with >= rejects that value before the cast, whose result would be undefined.
        if (*d < static_cast<double>(kMin) || *d >= static_cast<double>(kMax)) {
            OutOfRange(key, wanted);
        }
        return static_cast<Int>(*d);
    }
    WrongType(key, value, wanted);
}

}  // namespace

// Leaves `out` untouched when the text is rejected, since it is cleared only after the root proves
// to be an object. `skipped` is appended to and not cleared, so callers pass an empty string.
bool FileRemoteConfigService::Parse(std::string_view text, RemoteValueTable& out,
                                    std::string& error, std::string& skipped) {
    const auto parsed = engine::json::JsonDocument::TryParse(text, "remote config");
    if (!parsed || !parsed->Root().IsObject()) {
        error = !parsed ? "not valid JSON" : "not a JSON object of keys and values";
        return false;
    }
    out.clear();
    for (const auto& [key, value] : parsed->Root().Members()) {
        if (value.IsBool()) {
            out.emplace(key, value.AsBool());
        } else if (value.IsInteger() && !value.IsUnsigned()) {
            out.emplace(key, value.AsInt64());
        } else if (value.IsUnsigned()) {
            const auto u = value.AsUInt64();
            // 9223372036854775807 still fits and stays an integer. 9223372036854775808 becomes a
            // double, which GetFloat can read but GetLong reports as out of range.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                out.emplace(key, static_cast<std::int64_t>(u));
            } else {
                out.emplace(key, static_cast<double>(u));
            }
        } else if (value.IsFloat()) {
            out.emplace(key, value.AsDouble());
        } else if (value.IsString()) {
            out.emplace(key, value.AsString());
        } else {
            skipped += skipped.empty() ? key : ", " + key;
        }
    }
    return true;
}

void FileRemoteConfigService::FetchConfigs(const UserAttributes&, const AppAttributes&,
                                           FetchCompleted onCompleted) {
    // One fetch is held at a time: a second call before completion replaces the first callback,
    // which then never runs, and restarts the delay.
    _pending = std::move(onCompleted);
    _remainingSeconds = _settings.responseDelaySeconds;
}

void FileRemoteConfigService::Update(double realDeltaSeconds) {
    if (!_pending) {
        return;
    }
    _remainingSeconds -= realDeltaSeconds;
    // With a delay of 0.25 and steps of 0.1 the remainder goes 0.15, 0.05, -0.05, so the third
    // Update completes the fetch.
    if (_remainingSeconds > 0.0) {
        return;
    }
    const FetchResponse response = Load();
    // Taken out of the member before the call, so a callback that starts another fetch does not
    // have its new request wiped afterwards.
    FetchCompleted callback = std::move(_pending);
    // A move alone need not leave the source empty; this reset keeps the next Update from
    // completing the same fetch again.
    _pending = nullptr;
    callback(response);
}

FetchResponse FileRemoteConfigService::Load() {
    // Cleared first, so values of an earlier fetch do not survive a file that is now missing,
    // unreadable or malformed.
    _held.clear();
    std::error_code ec;
    if (!std::filesystem::exists(_settings.source, ec)) {
        // Nothing published: an empty configuration, which is normal but worth one line.
        engine::Log::Info("Remote configuration: no " + _settings.source.string() +
                          "; remote values keep their designer defaults");
        // The same response as after a successful read, so the caller does not see a missing file
        // as a failure.
        return {};
    }
    std::ifstream in(_settings.source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened: that sets the stream's fail bit without
    // its end-of-file bit.
    if (!in && !in.eof()) {
        return {FetchStatus::Failed, "cannot read " + _settings.source.string()};
    }
    std::string error;
    std::string skipped;
    RemoteValueTable parsed;
    if (!Parse(text.str(), parsed, error, skipped)) {
        return {FetchStatus::Failed, _settings.source.string() + " is malformed (" + error +
                                         "); remote values keep their designer defaults"};
    }
    if (!skipped.empty()) {
        engine::Log::Warning(
            "Remote configuration " + _settings.source.string() +
            ": values that are not a bool, number or text were left out: " + skipped);
    }
    _held = std::move(parsed);
    return {};
}

// The pointer leads into _held and is valid only until the next Load clears the table; the getters
// copy the value out before returning.
const RemoteValue* FileRemoteConfigService::Find(std::string_view key) const {
    const auto it = _held.find(key);
    return it == _held.end() ? nullptr : &it->second;
}

bool FileRemoteConfigService::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool FileRemoteConfigService::GetBool(std::string_view key, bool fallback) const {
    const RemoteValue* value = Find(key);
    if (!value) {
        return fallback;
    }
    if (const auto* b = std::get_if<bool>(value)) {
        return *b;
    }
    // A key that is present with another type throws instead of giving the fallback;
    // RemoteConfig::Read catches this, logs it and returns no value.
    WrongType(key, *value, "bool");
}

std::string FileRemoteConfigService::GetString(std::string_view key,
                                               const std::string& fallback) const {
    const RemoteValue* value = Find(key);
    if (!value) {
        return fallback;
    }
    if (const auto* s = std::get_if<std::string>(value)) {
        return *s;
    }
    WrongType(key, *value, "text");
}

std::int32_t FileRemoteConfigService::GetInt(std::string_view key, std::int32_t fallback) const {
    const RemoteValue* value = Find(key);
    return value ? ReadInteger<std::int32_t>(key, *value, "32-bit integer") : fallback;
}

std::int64_t FileRemoteConfigService::GetLong(std::string_view key, std::int64_t fallback) const {
    const RemoteValue* value = Find(key);
    return value ? ReadInteger<std::int64_t>(key, *value, "64-bit integer") : fallback;
}

float FileRemoteConfigService::GetFloat(std::string_view key, float fallback) const {
    const RemoteValue* value = Find(key);
    if (!value) {
        return fallback;
    }
    double number = 0.0;
    if (const auto* i = std::get_if<std::int64_t>(value)) {
        // Integers are accepted too, with float precision in the end: 16777217 comes back as
        // 16777216.
        number = static_cast<double>(*i);
    } else if (const auto* d = std::get_if<double>(value)) {
        number = *d;
    } else {
        WrongType(key, *value, "number");
    }
    const auto result = static_cast<float>(number);
    // A double such as 1e39 is beyond the float range and turns into infinity when narrowed, which
    // is reported here instead of being returned.
    if (!std::isfinite(result)) {
        throw std::runtime_error("remote key " + std::string(key) + " is out of range for a float");
    }
    return result;
}

}  // namespace Corvane::Runtime::Remote
