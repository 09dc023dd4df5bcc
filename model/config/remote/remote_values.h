// remote_values.h -- designer numbers and texts that the remote configuration may override.
//
// Each value is a designer default plus a remote key. Nothing is cached: every read asks the
// remote configuration again, so a read made after the remote values arrived sees them and a
// read made before sees the default. Reads log a debug line, so read them when a screen opens
// or an event happens, never every frame.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Ombrel::Model::Gameplay {

class RemoteInt {
public:
    RemoteInt() = default;
    RemoteInt(std::string remoteVar, std::int32_t defaultValue)
        : _remoteVar(std::move(remoteVar)), _defaultValue(defaultValue) {}
    // A designer value with no remote key.
    static RemoteInt Fixed(std::int32_t value) { return RemoteInt({}, value); }

    // The effective value: the remote one when the key has one, else the default.
    std::int32_t Value() const;
    operator std::int32_t() const { return Value(); }  // NOLINT: resolves like the value
    // The effective value as text.
    std::string ToString() const;

    const std::string& RemoteVar() const { return _remoteVar; }
    std::int32_t DefaultValue() const { return _defaultValue; }

private:
    std::string _remoteVar;  // empty: designer value only
    std::int32_t _defaultValue = 0;
};

class RemoteFloat {
public:
    RemoteFloat() = default;
    RemoteFloat(std::string remoteVar, float defaultValue)
        : _remoteVar(std::move(remoteVar)), _defaultValue(defaultValue) {}
    static RemoteFloat Fixed(float value) { return RemoteFloat({}, value); }

    float Value() const;
    operator float() const { return Value(); }  // NOLINT: resolves like the value
    std::string ToString() const;

    const std::string& RemoteVar() const { return _remoteVar; }
    float DefaultValue() const { return _defaultValue; }

private:
    std::string _remoteVar;
    float _defaultValue = 0.0f;
};

class RemoteString {
public:
    RemoteString() = default;
    RemoteString(std::string remoteVar, std::string defaultValue)
        : _remoteVar(std::move(remoteVar)), _defaultValue(std::move(defaultValue)) {}
    static RemoteString Fixed(std::string value) { return RemoteString({}, std::move(value)); }

    std::string Value() const;
    operator std::string() const { return Value(); }  // NOLINT: resolves like the value
    std::string ToString() const { return Value(); }

    const std::string& RemoteVar() const { return _remoteVar; }
    const std::string& DefaultValue() const { return _defaultValue; }

private:
    std::string _remoteVar;
    std::string _defaultValue;
};

}  // namespace Ombrel::Model::Gameplay
