// remote_config_fuzz.cpp -- the remote configuration document: read or refused, and every
// typed read of what was read answers something.
#include <stdexcept>
#include <string>

#include "services/remote/file_remote_config_service.h"
#include "tests/fuzz/fuzz_input.h"

using namespace Corvane::Runtime::Remote;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::path file = fuzz::ScratchFolder() / "remote_config.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    RemoteValueTable table;
    std::string error;
    std::string skipped;
    if (!FileRemoteConfigService::Parse(fuzz::Text(data, size), table, error, skipped))
        return 0;
    // The same document through a fetch, then every key read as every type.
    FileRemoteConfigService service({file, 0.0});
    bool completed = false;
    service.FetchConfigs({}, {}, [&completed](const auto&) { completed = true; });
    service.Update(1.0);
    if (!completed)
        fuzz::Fail("a fetch never completed");
    for (const auto& entry : table) {
        const std::string& key = entry.first;
        if (!service.HasKey(key))
            fuzz::Fail("a parsed key is missing after the fetch: " + key);
        // A read of another type, or out of the type's range, throws (the service's contract).
        auto read = [](auto get) {
            try {
                (void)get();
            } catch (const std::runtime_error&) {
            }
        };
        read([&] { return service.GetBool(key, false); });
        read([&] { return service.GetString(key, ""); });
        read([&] { return service.GetInt(key, 0); });
        read([&] { return service.GetLong(key, 0); });
        read([&] { return service.GetFloat(key, 0.0f); });
    }
    return 0;
}
