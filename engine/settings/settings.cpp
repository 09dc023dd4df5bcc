// settings.cpp -- the settings file: {"ints": {...}, "floats": {...}, "strings": {...}}.
#include "engine/settings/settings.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "engine/json/json_reader.h"
#include "engine/json/json_writer.h"

namespace engine {
namespace {

// Holds typed values in one map and moves them to and from a JSON file with one section per type.
// The constructor and Reload both go through Load, while getters and setters touch memory alone
// until Save writes everything out. The sections share one key space: Load reads ints, floats,
// then strings, so a key found in two sections keeps the later one. A file that fails any check is
// rejected as a whole and renamed, never half loaded.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";
constexpr int kIndent = 2;

// Whole seconds since the epoch, so two calls in the same second give the same text; Load adds a
// counter for that case.
std::string Stamp() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

Settings::Settings(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

// The static is built at the first call, which also reads the file; later calls return the same
// object.
Settings& Settings::Shared() {
    static Settings shared(Folders::ConfigFolder() / kSettingsFileName);
    return shared;
}

// Values are cleared first, so each early return leaves empty settings. A missing file is a normal
// first run and logs nothing. Problems found in the file are thrown to the single catch below,
// which keeps the handling in one place.
void Settings::Load() {
    _values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec))
        return;
    std::string problem;
    try {
        std::ifstream in(_file, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open it");
        std::stringstream text;
        text << in.rdbuf();
        std::string parserMessage;
        auto parsed = json::JsonDocument::TryParse(text.str(), _file.string(), &parserMessage);
        if (!parsed)
            throw std::runtime_error(parserMessage);
        const json::JsonNode doc = parsed->Root();
        if (!doc.IsObject())
            throw std::runtime_error("it is not a JSON object");
        // Filled aside from _values, so an error in a late section cannot leave earlier ones
        // loaded.
        std::map<std::string, Value, std::less<>> values;
        // A missing section is skipped, but one that is not an object rejects the file.
        auto section = [&](const char* name) -> std::optional<json::JsonNode> {
            auto found = doc.Find(name);
            if (found && !found->IsObject())
                throw std::runtime_error(std::string("\"") + name + "\" is not an object");
            return found;
        };
        if (const auto ints = section(kInts)) {
            for (const auto& [key, v] : ints->Members()) {
                if (!v.IsInteger())
                    throw std::runtime_error("int \"" + key + "\" is not an integer");
                // A large unsigned number would read back as a negative one.
                if (v.IsUnsigned() && v.AsUInt64() > std::numeric_limits<std::int32_t>::max())
                    throw std::runtime_error("int \"" + key + "\" is out of range");
                // Checked at 64 bits before narrowing: -3000000000 is below the int32 minimum and
                // is refused instead of wrapping.
                auto n = v.AsInt64();
                if (n < std::numeric_limits<std::int32_t>::min() ||
                    n > std::numeric_limits<std::int32_t>::max()) {
                    throw std::runtime_error("int \"" + key + "\" is out of range");
                }
                values[key] = static_cast<std::int32_t>(n);
            }
        }
        if (const auto floats = section(kFloats)) {
            for (const auto& [key, v] : floats->Members()) {
                if (!v.IsNumber())
                    throw std::runtime_error("float \"" + key + "\" is not a number");
                // Too large for a float is infinite, which the file cannot hold: the next
                // save would write what no read accepts.
                const float f = v.AsFloat();
                if (!std::isfinite(f))
                    throw std::runtime_error("float \"" + key + "\" is out of range");
                values[key] = f;
            }
        }
        if (const auto strings = section(kStrings)) {
            for (const auto& [key, v] : strings->Members()) {
                if (!v.IsString())
                    throw std::runtime_error("string \"" + key + "\" is not a string");
                values[key] = v.AsString();
            }
        }
        _values = std::move(values);
        return;
    } catch (const std::exception& e) {
        // Copied out because the exception is gone after the catch block, and the log lines below
        // need the text.
        problem = e.what();
    }
    std::filesystem::path aside = _file;
    aside += ".corrupt-" + Stamp();
    // A rename can replace an existing file, so a free name is looked for first: the plain stamp,
    // then the stamp with -1, -2 and so on.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = _file;
        aside += ".corrupt-" + Stamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        Log::Error("Settings file " + _file.string() + " is unreadable (" + problem +
                   ") and could not be moved aside: " + ec.message() +
                   "; starting with empty settings");
        // The file stays where it was and _setAside keeps its former value.
        return;
    }
    _setAside = aside;
    Log::Error("Settings file " + _file.string() + " is unreadable (" + problem + "); kept as " +
               aside.string() + ", starting with empty settings");
}

void Settings::Reload() {
    Load();
}

// The std::less<> map is searched by string_view without building a string. get_if gives null for
// another type, so a key stored as a float answers the default here and is not converted.
int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// Returns a copy, which stays valid after the key is changed or deleted.
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Assigning replaces the whole variant, so a key that held a string becomes an int and Save writes
// it under ints alone.
void Settings::SetInt(std::string_view key, int value) {
    _values[std::string(key)] = static_cast<std::int32_t>(value);
}

void Settings::SetFloat(std::string_view key, float value) {
    // Load rejects the whole file over one float that is not finite, so such a value is stopped
    // here. The key keeps what it had before.
    if (!std::isfinite(value)) {
        Log::Error("Settings::SetFloat: \"" + std::string(key) +
                   "\" is not a finite number; not stored");
        return;
    }
    _values[std::string(key)] = value;
}

void Settings::SetString(std::string_view key, std::string_view value) {
    _values[std::string(key)] = std::string(value);
}

bool Settings::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void Settings::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

// Clears memory; the file keeps its keys until Save.
void Settings::DeleteAll() {
    _values.clear();
}

// Sorts the values into three writers, writes a temporary file, syncs it and renames it over the
// real one. A failure before the rename leaves the old file as it was.
bool Settings::Save() {
    json::JsonWriter ints, floats, strings;
    for (const auto& [key, value] : _values) {
        // A variant holds one type at a time, so exactly one of these three tests passes for each
        // key.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            ints.SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value))
            floats.SetNumber(key, *f);
        if (const auto* s = std::get_if<std::string>(&value))
            strings.SetString(key, *s);
    }
    json::JsonWriter doc;
    doc.SetObject(kInts, ints);
    doc.SetObject(kFloats, floats);
    doc.SetObject(kStrings, strings);
    std::error_code ec;
    // The error code is not read here; a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(_file.parent_path(), ec);
    // Kept beside the target so that the rename stays within one file system, which an atomic
    // replace needs.
    std::filesystem::path temp = _file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the sync and the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // A text cut inside a character is kept with U+FFFD rather than losing the file.
        out << doc.Dump(kIndent, true) << '\n';
        // Buffered text may fail only when it reaches the disk, so it is flushed before the stream
        // state is tested.
        out.flush();
        if (!out) {
            Log::Error("Settings: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // On disk before it replaces the old file, so a crash leaves one or the other.
    if (int fd = ::open(temp.c_str(), O_RDONLY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::rename(temp, _file, ec);
    if (ec) {
        Log::Error("Settings: cannot replace " + _file.string() + ": " + ec.message());
        // Reuses ec, so the message has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
