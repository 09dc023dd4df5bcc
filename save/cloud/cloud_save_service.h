// cloud_save_service.h -- the cloud key-value save service as the save code uses it: load the
// signed-in player's items for a set of keys, save a map of items. Answers always arrive later,
// on the main thread (never inside the call).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Ombrel::Model::SaveFile {

enum class CloudErrorKind { NotSignedIn, Unreachable, Locked, Corrupt };

struct CloudError {
    CloudErrorKind kind = CloudErrorKind::Unreachable;
    std::string message;  // what the logs show after "Cloud Load falhou: " / "Cloud Save falhou: "
};

struct CloudLoadResult {
    std::optional<CloudError> error;
    // The keys found; an item whose stored value is null maps to nothing.
    std::map<std::string, std::optional<std::string>> items;
};

struct CloudSaveResult {
    std::optional<CloudError> error;
};

class ICloudSaveService {
public:
    virtual ~ICloudSaveService() = default;
    virtual void LoadItems(const std::vector<std::string>& keys,
                           std::function<void(CloudLoadResult)> done) = 0;
    virtual void SaveItems(const std::map<std::string, std::string>& items,
                           std::function<void(CloudSaveResult)> done) = 0;
};

}  // namespace Ombrel::Model::SaveFile
