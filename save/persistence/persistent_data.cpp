// persistent_data.cpp -- Save, Load and the local file.
// g++ 12 at -O3 reports a false -Wrestrict inside std::string for "literal" + std::string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/atomic_file.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "save/cloud/cloud_json.h"
#include "save/cloud/iso_date_time.h"
#include "save/nrbf/save_codec.h"
#include "save/persistence/persistence.h"

namespace Ombrel::Model::SaveFile {

namespace {

// Holds the one set of services that Configure replaces and the rest of this file reads. Being a
// function-local static, it is built on first use, so a call made before Configure sees the
// defaults: empty folder, no cloud, durable writes.
SaveServices& Configured() {
    static SaveServices services;
    return services;
}

constexpr std::string_view kNoCloudService = "no cloud save service is configured";

// Reads the whole file; refuses files larger than any save before reading them.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                  std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot open " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    // The limit itself passes: 4u << 20 is 4,194,304 bytes, and one byte more is refused.
    if (size > kMaxSaveBytes) {
        error = path.string() + " is " + std::to_string(size) + " bytes, larger than any save";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

// "<name>.<tag>-20261222T221726.1234567Z", with "-2", "-3"... when taken.
std::filesystem::path AsideName(const std::filesystem::path& path, std::string_view tag) {
    std::string stamp;
    for (char c : FormatIso8601(DateTime::UtcNow())) {
        // Colons are not allowed in Windows file names, so 22:17:26 becomes 221726.
        if (c != '-' && c != ':')
            stamp += c;
    }
    std::filesystem::path aside = path;
    aside += "." + std::string(tag) + "-" + stamp;
    std::filesystem::path candidate = aside;
    for (int n = 2; std::filesystem::exists(candidate) && n < 1000; ++n) {
        // Starts again from the unnumbered name, so the third try ends in "-3" and not in "-2-3".
        candidate = aside;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

Persistence::AsideCopy SetAside(const std::filesystem::path& path, std::string_view tag) {
    std::error_code ec;
    // With nothing to move both fields come back empty; callers must not take the empty path for a
    // failure.
    if (!std::filesystem::exists(path, ec))
        return {};
    std::filesystem::path aside = AsideName(path, tag);
    // The new name is in the same folder, so the move stays on one file system and needs no
    // copying of data.
    std::filesystem::rename(path, aside, ec);
    if (!ec)
        return {aside, std::nullopt};
    // A copy is as good when the file cannot be moved (another process holds it).
    std::filesystem::copy_file(path, aside, ec);
    // copy_file sets ec anew, so this judges the copy alone and not the failed rename. After a
    // successful copy the original is still at its old path.
    if (ec)
        return {{}, "could not set the save aside as " + aside.string() + ": " + ec.message()};
    return {aside, std::nullopt};
}

}  // namespace

// ---- configuration and the local copy ----

void Persistence::Configure(SaveServices services) {
    // Replaces the whole set: a field the caller leaves out goes back to its default instead of
    // keeping its earlier value.
    Configured() = std::move(services);
}

const SaveServices& Persistence::Services() {
    return Configured();
}

std::filesystem::path Persistence::GetDataPath() {
    // Worked out afresh on each call, so a new Configure takes effect from the next read or write.
    const auto& folder = Configured().dataFolder;
    return (folder.empty() ? engine::Folders::DataFolder() : folder) / kLocalSaveFileName;
}

std::optional<std::string> Persistence::SaveLocally(const PersistentData& save) {
    std::filesystem::path path = GetDataPath();
    std::error_code ec;
    // The data folder may not exist yet on a first run. Passing ec picks the overload that reports
    // a failure there instead of throwing.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::vector<std::uint8_t> bytes = EncodeSave(save);
    int errorNumber = 0;
    std::optional<std::string> error =
        engine::WriteFileAtomically(path, bytes, Configured().durableWrites, 0644, &errorNumber);
    // A copy: the listener may configure the services again.
    if (auto listener = Configured().onLocalSave) {
        LocalSaveOutcome outcome;
        if (error) {
            // A failure that left errorNumber at 0 must not go through SaveProblemOf, which maps 0
            // to None, meaning written; it is reported as Other. ENOSPC, by contrast, becomes
            // DiskFull.
            outcome.problem = errorNumber != 0 ? SaveProblemOf(errorNumber) : SaveProblem::Other;
            outcome.error = *error;
        }
        // On success the outcome keeps its defaults, None and an empty text. The listener runs
        // before SaveLocally returns, so it hears of a failure before the caller does.
        listener(outcome);
    }
    return error;
}

// Both ways out return a non-null record, which Load relies on when it marks the record or
// compares its time.
Persistence::LocalCopy Persistence::LoadLocally() {
    const std::filesystem::path path = GetDataPath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string error;
        if (auto bytes = ReadFile(path, error)) {
            DecodedSave decoded = DecodeSave(*bytes);
            if (decoded.data) {
                for (const std::string& warning : decoded.warnings)
                    engine::Log::Warning("Save read leniently: " + warning);
                return {std::move(decoded.data), false};
            }
            // A file that could not be read and one the decoder refused meet below with their
            // cause in error, and are treated alike.
            error = decoded.error;
        }
        engine::Log::Error("Erro ao abrir arquivo de dados persistente: " + error);
        // Has to come before SaveLocally below, which writes to this same path.
        Persistence::AsideCopy aside = SetAside(path, "corrupt");
        if (aside.error)
            engine::Log::Error("Could not set the unreadable save aside: " + *aside.error);
    }
    engine::Log::Info("No savegame found, creating new one.");
    auto fresh = std::make_unique<PersistentData>();
    // A failed write is only logged: the caller still gets a usable new record, with createdNew
    // set.
    if (auto error = SaveLocally(*fresh))
        engine::Log::Exception("Could not write the local save: " + *error);
    return {std::move(fresh), true};
}

Persistence::AsideCopy Persistence::SetLocalCopyAside(std::string_view tag) {
    return SetAside(GetDataPath(), tag);
}

// ---- the load task ----

void LoadTask::OnDone(std::function<void(LoadTask&)> callback) {
    // IsDone stays true after TakeResult, so a callback added that late still runs at once, but
    // finds Result() null.
    if (IsDone()) {
        callback(*this);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void LoadTask::GiveUpCloud(std::string_view reason) {
    // Without a held local copy there is nothing to complete with; only Load's cloud path calls
    // HoldLocalCopy.
    if (IsDone() || !_local)
        return;
    engine::Log::Error("Cloud Load falhou: " + std::string(reason));
    // The record moves into Complete's parameter before Complete resets _local, so it outlives its
    // holder. The cloud callback shares that holder as pending and would now find null data in it,
    // which is why it checks IsDone first.
    Complete(std::move(_local->data));
}

// Result must not be null: IsDone goes by _result, so a null would run the callbacks and still
// leave the task not done.
void LoadTask::Complete(std::unique_ptr<PersistentData> result) {
    if (IsDone())
        return;
    _local.reset();
    _result = std::move(result);
    // _result is set first so that callbacks can read or take it. They run in the order they were
    // added, and once one calls TakeResult the later ones see null. Moving the list out also frees
    // whatever they captured when this returns.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks)
        callback(*this);
}

// ---- PersistentData ----

bool PersistentData::Save(PersistentData& save) {
    // Stamped before encoding, so the local and cloud copies of one save carry the same time,
    // which Load compares.
    save.lastSavedTime = DateTime::UtcNow();
    if (auto error = Persistence::SaveLocally(save)) {
        // Not swallowed: this save stops before any cloud write.
        engine::Log::Exception("Could not write the local save: " + *error);
        return false;
    }
    if (save._localModeOnly) {
        engine::Log::Info("Local Mode Only set to true, not saving to cloud.");
        return true;
    }
    std::shared_ptr<ICloudSaveService> cloud = Persistence::Services().cloud;
    if (!cloud) {
        engine::Log::Error("Cloud Save falhou: " + std::string(kNoCloudService));
        return true;
    }
    // Serialized now, so the cloud write carries the state at the moment of the call.
    std::map<std::string, std::string> items{{std::string(kCloudSaveKey), ToSaveJson(save)}};
    cloud->SaveItems(items, [](CloudSaveResult result) {
        if (result.error)
            engine::Log::Error("Cloud Save falhou: " + result.error->message);
    });
    // True means only that the local copy was written; a cloud error reaches the log and not the
    // caller.
    return true;
}

// The local copy is read first, so each later branch has a record to fall back on. The task may
// already be complete when returned; OnDone serves both cases.
std::shared_ptr<LoadTask> PersistentData::Load(bool LocalModeOnly) {
    auto task = std::make_shared<LoadTask>();
    Persistence::LocalCopy local = Persistence::LoadLocally();
    if (LocalModeOnly) {
        engine::Log::Info("Local Mode Only set to true, returning local data only.");
        // Travels with the record, so later Save calls on it stop before the cloud write too.
        local.data->_localModeOnly = true;
        task->Complete(std::move(local.data));
        return task;
    }
    std::shared_ptr<ICloudSaveService> cloud = Persistence::Services().cloud;
    if (!cloud) {
        engine::Log::Error("Cloud Load falhou: " + std::string(kNoCloudService));
        task->Complete(std::move(local.data));
        return task;
    }
    // The local copy rides along with the request; the answer decides which one completes.
    auto pending = std::make_shared<Persistence::LocalCopy>(std::move(local));
    // Held before the request goes out, so that GiveUpCloud can work from then on. The callback's
    // captures keep task and record alive even if the caller drops the task.
    task->HoldLocalCopy(pending);
    cloud->LoadItems({std::string(kCloudSaveKey)}, [task, pending](CloudLoadResult result) {
        if (task->IsDone())
            return;  // given up: the run goes on with the local copy
        if (result.error) {
            engine::Log::Error("Cloud Load falhou: " + result.error->message);
            task->Complete(std::move(pending->data));
            return;
        }
        auto item = result.items.find(std::string(kCloudSaveKey));
        // A missing, null or empty item counts as having no cloud copy, which is no error and is
        // not logged.
        if (item == result.items.end() || !item->second || item->second->empty()) {
            task->Complete(std::move(pending->data));
            return;
        }
        JsonReadResult cloudCopy = FromSaveJson(*item->second);
        if (!cloudCopy.error.empty()) {
            engine::Log::Error("Cloud Load falhou: " + cloudCopy.error);
            task->Complete(std::move(pending->data));
            return;
        }
        if (!cloudCopy.data) {
            task->Complete(std::move(pending->data));
            return;
        }
        // A record made because there was no readable file never beats a cloud copy.
        const bool cloudWins = pending->createdNew || cloudCopy.data->lastSavedTime.ticks >
                                                          pending->data->lastSavedTime.ticks;
        // The cloud time must be strictly later: with local ticks 500, a cloud copy at 500 loses
        // and one at 501 wins. A tie therefore costs no rewrite of the local file.
        if (!cloudWins) {
            task->Complete(std::move(pending->data));
            return;
        }
        // The winning cloud copy goes to disk before it is handed out. If that write fails, the
        // game goes on with the local record instead.
        if (auto error = Persistence::SaveLocally(*cloudCopy.data)) {
            engine::Log::Error("Cloud Load falhou: " + *error);
            task->Complete(std::move(pending->data));
            return;
        }
        task->Complete(std::move(cloudCopy.data));
    });
    return task;
}

}  // namespace Ombrel::Model::SaveFile
