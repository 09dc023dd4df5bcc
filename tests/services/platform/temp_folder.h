// A fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace Corvane::testing {

// Creates a randomly named folder for one test and deletes it with everything inside when the
// object goes out of scope.
class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() /
                ("bb-services-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The error code overload doesn't throw on a file system error, which would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace Corvane::testing
