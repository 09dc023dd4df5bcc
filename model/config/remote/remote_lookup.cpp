// remote_lookup.cpp -- resolving remote keys, with the debug lines the game has always written.
#include "model/config/remote/remote_lookup.h"

#include <charconv>

#include "model/config/remote/remote_source.h"
#include "model/config/remote/remote_values.h"

namespace Ombrel::Model {
namespace {

// Before the services exist nothing is known: every read falls back to its default.
class NoRemoteSource final : public IRemoteSource {
public:
    std::optional<std::int32_t> GetInt(const std::string&) override { return std::nullopt; }
    std::optional<float> GetFloat(const std::string&) override { return std::nullopt; }
    std::optional<std::string> GetString(const std::string&) override { return std::nullopt; }
    void Debug(const std::string&) override {}
};

// Returns a reference to the slot itself, so ScopedRemoteSource can save and replace the pointer;
// null means nothing is installed.
IRemoteSource*& Installed() {
    static IRemoteSource* source = nullptr;
    return source;
}

IRemoteSource& Source() {
    static NoRemoteSource none;
    return Installed() ? *Installed() : none;
}

bool& DevelopmentEditor() {
    static bool on = false;
    return on;
}

const char* const kNotFound = "Remote variable not found: ";

}  // namespace

// The initializer saves the old pointer before the body overwrites it. The source is not owned and
// must outlive this scope, and nested scopes must end in reverse order: ending the outer one first
// would make the inner one reinstall the outer source afterwards.
ScopedRemoteSource::ScopedRemoteSource(IRemoteSource& source) : _previous(Installed()) {
    Installed() = &source;
}

ScopedRemoteSource::~ScopedRemoteSource() {
    Installed() = _previous;
}

void RemoteLookup::DebugLine(const std::string& line) {
    Source().Debug(line);
}

void RemoteLookup::SetDevelopmentEditor(bool on) {
    DevelopmentEditor() = on;
}
bool RemoteLookup::IsDevelopmentEditor() {
    return DevelopmentEditor();
}

std::string RemoteLookup::FormatFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{})
        return "NaN";
    // to_chars writes no terminating zero, so the text is built from the range; 1.0f gives "1" and
    // 0.1f gives "0.1".
    return std::string(buffer, end);
}

std::int32_t RemoteLookup::Int(const std::string& key, std::int32_t def) {
    // Taken once, so the read and its debug line go to the same source.
    IRemoteSource& source = Source();
    // Tests presence, not the number: a remote 0 overrides the default.
    if (auto value = source.GetInt(key)) {
        source.Debug("read remote int: " + std::to_string(*value));
        return *value;
    }
    source.Debug(kNotFound + key);
    return def;
}

float RemoteLookup::Float(const std::string& key, float def) {
    IRemoteSource& source = Source();
    if (auto value = source.GetFloat(key)) {
        source.Debug("read remote float: " + FormatFloat(*value));
        return *value;
    }
    source.Debug(kNotFound + key);
    return def;
}

std::string RemoteLookup::String(const std::string& key, const std::string& def) {
    IRemoteSource& source = Source();
    auto value = source.GetString(key);
    // An empty text is logged as not found, just like an absent key.
    if (!value || value->empty()) {
        source.Debug(kNotFound + key);
        return def;
    }
    source.Debug("read remote string: " + *value);
    return *value;
}

}  // namespace Ombrel::Model

namespace Ombrel::Model::Gameplay {
namespace {

// Decides before any lookup, so a value without a key, or any value in the development editor,
// neither asks the source nor writes a debug line.
bool UsesDefault(const std::string& key) {
    return key.empty() || RemoteLookup::IsDevelopmentEditor();
}

}  // namespace

std::int32_t RemoteInt::Value() const {
    return UsesDefault(_remoteVar) ? _defaultValue : RemoteLookup::Int(_remoteVar, _defaultValue);
}

std::string RemoteInt::ToString() const {
    // Resolves again through Value(), so with a key in use, calling both Value() and ToString()
    // does two lookups and logs two lines.
    return std::to_string(Value());
}

float RemoteFloat::Value() const {
    return UsesDefault(_remoteVar) ? _defaultValue : RemoteLookup::Float(_remoteVar, _defaultValue);
}

std::string RemoteFloat::ToString() const {
    return RemoteLookup::FormatFloat(Value());
}

std::string RemoteString::Value() const {
    return UsesDefault(_remoteVar) ? _defaultValue
                                   : RemoteLookup::String(_remoteVar, _defaultValue);
}

}  // namespace Ombrel::Model::Gameplay
