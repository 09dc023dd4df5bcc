// folders.cpp -- XDG folder resolution.
#include "engine/core/folders.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// Resolves the data and settings folders from one process-wide state holding the application name
// and an optional override. An override, set by call or by environment, decides both folders;
// otherwise each goes through its own XDG variable. Nothing is cached, so a changed name or
// override shows in the next lookup, and both should be set before the first one.
struct FolderState {
    std::string appName = "engine-app";
    std::filesystem::path overrideFolder;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::filesystem::path FromEnvOrHome(const char* variable, const char* homeRelative) {
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* v = std::getenv(variable); v != nullptr && *v != '\0') return v;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / homeRelative;
    }
    // With neither the variable nor HOME available, the system's temporary folder serves as the
    // base.
    return std::filesystem::temp_directory_path();
}

std::filesystem::path Ensure(std::filesystem::path folder) {
    // The error code keeps create_directories from throwing on failure and is then dropped: the
    // path is returned even if it could not be created, and the caller finds out on using it.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

// The explicit override (a command-line flag) wins over the environment.
std::filesystem::path OverriddenData() {
    if (!State().overrideFolder.empty()) return State().overrideFolder;
    const std::string variable = Folders::DataFolderVariable();
    if (const char* v = std::getenv(variable.c_str()); v != nullptr && *v != '\0') return v;
    return {};
}

}  // namespace

void Folders::SetApplicationName(std::string_view name) { State().appName = std::string(name); }

const std::string& Folders::ApplicationName() { return State().appName; }

void Folders::SetDataFolderOverride(const std::filesystem::path& folder) {
    State().overrideFolder = folder;
}

std::string Folders::DataFolderVariable() {
    std::string variable;
    for (char c : State().appName) {
        // toupper is only defined for unsigned char values, hence the inner cast. "my app-2" gives
        // MY_APP_2_DATA_DIR.
        variable += (c == '-' || c == ' ') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return variable + "_DATA_DIR";
}

std::filesystem::path Folders::DataFolder() {
    std::filesystem::path overridden = OverriddenData();
    if (!overridden.empty()) return Ensure(overridden);
    return Ensure(FromEnvOrHome("XDG_DATA_HOME", ".local/share") / State().appName);
}

std::filesystem::path Folders::ConfigFolder() {
    std::filesystem::path overridden = OverriddenData();
    if (!overridden.empty()) return Ensure(overridden / "config");
    return Ensure(FromEnvOrHome("XDG_CONFIG_HOME", ".config") / State().appName);
}

}  // namespace engine
