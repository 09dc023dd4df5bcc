// temp_folder.h -- a fresh folder under the system's temporary folder, removed on destruction.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace SaveTest {

// Owns one directory for the length of a scope. Copying is deleted because two owners of the same
// path would both remove it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-save-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer; if it returns null,
        // _path stays empty.
        if (char* made = mkdtemp(pattern.data()))
            _path = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace SaveTest
