// persistence.h -- where PersistentData keeps its two copies, and the task Load returns.
//
// The local copy is "gamesave.save" in the data folder (binary form); the cloud copy is the
// item "gamesave" of the signed-in player (JSON). The application entry configures the folder
// and the cloud service once at start-up; tests point both at their own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/progress/persistent_data.h"
#include "save/cloud/cloud_save_service.h"
#include "save/persistence/save_problem.h"

namespace Ombrel::Model::SaveFile {

constexpr std::string_view kLocalSaveFileName = "gamesave.save";
constexpr std::string_view kCloudSaveKey = "gamesave";

struct SaveServices {
    std::filesystem::path dataFolder;          // empty: engine::Folders::DataFolder()
    std::shared_ptr<ICloudSaveService> cloud;  // null: every cloud call fails (and is logged)
    // Sync the local file to the disk on every save (survives power loss). Tests that only
    // kill processes may turn it off to run fast.
    bool durableWrites = true;
    // Told after every write of the local copy, whether it worked or not: the game shows the
    // player a failure (nothing else would, the log being on the same disk) and tries again.
    std::function<void(const LocalSaveOutcome&)> onLocalSave = {};
};

class Persistence {
public:
    static void Configure(SaveServices services);
    static const SaveServices& Services();

    // The full path of the local save.
    static std::filesystem::path GetDataPath();
    // Writes the local copy atomically; returns the error, or nothing.
    static std::optional<std::string> SaveLocally(const PersistentData& save);

    struct LocalCopy {
        std::unique_ptr<PersistentData> data;
        bool createdNew = false;  // there was no readable file: a new record was made
    };
    // Reads the local copy; an unreadable file is set aside ("<name>.corrupt-<UTC time>") and a
    // new record is written in its place.
    static LocalCopy LoadLocally();

    struct AsideCopy {
        std::filesystem::path path;        // where the copy went; empty when there was none
        std::optional<std::string> error;  // set when the copy is still in place
    };
    // Moves the local copy to "<name>.<tag>-<UTC time>" beside it, so that starting over
    // never loses a save; the next Save writes a new file. `tag`: a file-name word.
    static AsideCopy SetLocalCopyAside(std::string_view tag);
};

// Completes once with the save to use. Main thread only.
class LoadTask {
public:
    bool IsDone() const { return _result != nullptr || _taken; }
    // The loaded save once done (null before, and after TakeResult).
    PersistentData* Result() const { return _result.get(); }
    std::unique_ptr<PersistentData> TakeResult() {
        _taken = _taken || _result != nullptr;
        return std::move(_result);
    }
    // Runs `callback` when the task completes (at once when it already has).
    void OnDone(std::function<void(LoadTask&)> callback);

    // Stops waiting for the cloud's answer, as when the cloud fails: logs "Cloud Load falhou: "
    // with `reason` and completes with the local copy. An answer arriving later is ignored.
    // Does nothing once done.
    void GiveUpCloud(std::string_view reason);

    // Used by Load. A second completion is ignored.
    void Complete(std::unique_ptr<PersistentData> result);
    void HoldLocalCopy(std::shared_ptr<Persistence::LocalCopy> local) { _local = std::move(local); }

private:
    std::unique_ptr<PersistentData> _result;
    std::shared_ptr<Persistence::LocalCopy> _local;  // while the cloud is asked
    bool _taken = false;
    std::vector<std::function<void(LoadTask&)>> _callbacks;
};

}  // namespace Ombrel::Model::SaveFile
