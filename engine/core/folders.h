// folders.h -- where the application keeps its data and its settings.
//
// Data folder: a --data-dir override, else $<APP>_DATA_DIR, else
// $XDG_DATA_HOME/<app> (default ~/.local/share/<app>). Settings live in
// $XDG_CONFIG_HOME/<app> unless the data folder was overridden, in which case they
// sit beside the data so two installs or tests never share settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Folders {
public:
    // Names the application ("bounce-bastion"); its environment override is the name
    // upper-cased with '-' as '_' plus "_DATA_DIR".
    static void SetApplicationName(std::string_view name);
    static const std::string& ApplicationName();
    // An explicit override (command-line flag, tests); empty clears it.
    static void SetDataFolderOverride(const std::filesystem::path& folder);

    // The persistent data folder, created on first use.
    static std::filesystem::path DataFolder();
    // The settings folder, created on first use.
    static std::filesystem::path ConfigFolder();
    // The environment variable that overrides the data folder.
    static std::string DataFolderVariable();
};

}  // namespace engine
