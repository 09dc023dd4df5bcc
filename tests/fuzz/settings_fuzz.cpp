// settings_fuzz.cpp -- the stored key-value settings file: read or set aside, and what was
// read saves to a file that reads back whole.
#include <string>

#include "engine/settings/settings.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz::ScratchFolder() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    engine::Settings settings(file);
    if (!settings.SetAsideFile().empty())
        return 0;
    static const char* const kKeys[] = {
        "LAST_BOOSTER", "user_rated_app", "LeaderboardWeek", "LeaderboardUserName", "a", ""};
    for (const char* key : kKeys) {
        (void)settings.GetInt(key, 7);
        (void)settings.GetFloat(key, 7.0f);
        (void)settings.GetString(key, "x");
    }
    settings.SetString("fuzz", fuzz::Text(data, size < 64 ? size : 64));
    if (!settings.Save())
        fuzz::Fail("settings that were read cannot be saved");
    engine::Settings again(file);
    if (!again.SetAsideFile().empty())
        fuzz::Fail("saved settings do not read back");
    // Bytes that are not UTF-8 come back as U+FFFD; everything else as it was.
    std::string back = again.GetString("fuzz");
    if (back != settings.GetString("fuzz") && back.find("\xef\xbf\xbd") == std::string::npos)
        fuzz::Fail("a saved text reads back different");
    return 0;
}
