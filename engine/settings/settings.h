// settings.h -- stored key-value settings: ints, floats and strings by key, kept in
// memory and written to a human-readable JSON file on Save().
//
//   engine::Settings& s = engine::Settings::Shared();   // <config folder>/settings.json
//   s.SetInt("user_rated_app", 1);
//   s.Save();
//
// The file is written atomically (a temporary file renamed over it). A file that
// cannot be read is reported, moved aside as "<name>.corrupt-<time>" and the settings
// start empty, so nothing the player had is silently lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

constexpr const char* kSettingsFileName = "settings.json";

class Settings {
public:
    // Reads `file` now if it exists.
    explicit Settings(std::filesystem::path file);

    // The process-wide settings in the config folder, opened on first use.
    static Settings& Shared();

    // A key holds one type; asking with another type answers the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every key; false (and an error in the log) when the file cannot be written,
    // in which case the previous file is untouched.
    bool Save();
    // Drops unsaved changes and reads the file again.
    void Reload();

    const std::filesystem::path& File() const { return _file; }
    // Where the last unreadable file was moved, empty if none.
    const std::filesystem::path& SetAsideFile() const { return _setAside; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void Load();
    std::filesystem::path _file;
    std::filesystem::path _setAside;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace engine
