/*
 * Loads and saves a player's items over HTTP, with a version number per key so that a write based
 * on an outdated copy is noticed. A value to save first enters _waiting, moves into a Write sent
 * as a PUT, and goes back to _waiting when the server gives no usable answer, to be sent again on
 * a timer or at sign-in. One write per key is under way at a time. When the server holds another
 * version, the copy with the later save time wins and the loser goes to a backup file. Callers are
 * answered through _queue, which the session's update pumps.
 */
#include "save/cloud/online_cloud_save_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/json/json_reader.h"
#include "save/cloud/cloud_json.h"
#include "services/online/json_text.h"

namespace Ombrel::Model::SaveFile {

using Corvane::Runtime::Online::HttpRequest;
using Corvane::Runtime::Online::HttpResponse;
using Corvane::Runtime::Online::JsonQuote;

namespace {

using ItemDone = std::function<void(std::optional<CloudError>)>;

// The save time of a game save copy; nothing for other items and for unreadable copies.
std::optional<std::int64_t> CopyTime(const std::string& value) {
    JsonReadResult read = FromSaveJson(value);
    // The text "null" gives neither data nor an error, so the test is on data, which covers
    // refused documents as well.
    if (!read.data)
        return std::nullopt;
    return read.data->lastSavedTime.ticks;
}

// "20261226T091500123Z": sorts as the times do.
std::string UtcStamp(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    // strftime has no field for milliseconds, so they are split off and appended: 1500 ms is
    // second 1 with 500 left, which gives "19700101T000001500Z".
    const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char date[24];
    std::strftime(date, sizeof date, "%Y%m%dT%H%M%S", &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%s%03lldZ", date, static_cast<long long>(ms.count() % 1000));
    return text;
}

// The error for a write that failed but is still queued: the caller hears of the failure while the
// value stays in _waiting. It is Unreachable even when the cause is a missing sign-in.
CloudError Waits(const std::string& why) {
    return CloudError{CloudErrorKind::Unreachable, why + "; the write waits for the server"};
}

}  // namespace

// One value on its way to the server with the callers to answer for it. The response handler
// shares it, so a resend after a conflict goes on with the same callers and the same count of
// rounds.
struct OnlineCloudSaveService::Write {
    std::string key;
    std::string value;
    std::vector<ItemDone> dones;
    int rounds = 0;
};

OnlineCloudSaveService::OnlineCloudSaveService(
    OnlineCloudSettings settings, std::shared_ptr<Corvane::Runtime::Online::OnlineSession> session)
    : _settings(std::move(settings)), _session(std::move(session)) {
    _signedIn = _session->OnSignedIn([this] { SendWaiting(); });
    _ticks = _session->OnUpdate([this](double seconds) {
        _queue.Pump();
        // The countdown goes on below zero while nothing waits, so the first write to fail after a
        // quiet spell is sent again at the next update. Later attempts are retrySeconds apart:
        // with 30, an idle minute leaves about -60, the next update sends at once, and the one
        // after that comes 30 seconds later.
        _retryIn -= seconds;
        if (_retryIn > 0.0 || _waiting.empty())
            return;
        _retryIn = _settings.retrySeconds;
        if (_session->IsSignedIn())
            SendWaiting();
    });
}

OnlineCloudSaveService::~OnlineCloudSaveService() = default;

std::string OnlineCloudSaveService::ItemsPath() const {
    return "/v1/players/" + _session->PlayerId() + "/saves";
}

void OnlineCloudSaveService::LoadItems(const std::vector<std::string>& keys,
                                       std::function<void(CloudLoadResult)> done) {
    if (!_session->IsSignedIn()) {
        // Posted rather than called, because the interface promises that done does not run inside
        // LoadItems.
        _queue.Post([done] {
            done(CloudLoadResult{CloudError{CloudErrorKind::NotSignedIn, "not signed in"}, {}});
        });
        return;
    }
    std::string list;
    for (const auto& key : keys)
        list += (list.empty() ? "" : ",") + key;
    HttpRequest request;
    request.url = ItemsPath() + "?keys=" + list;
    _session->Send(std::move(request), [this, alive = std::weak_ptr<int>(_alive),
                                        done](HttpResponse response) {
        // An answer can arrive after this object is gone. The weak pointer is tested before a
        // member is touched, and in that case done is not called.
        if (alive.expired())
            return;
        CloudLoadResult result;
        if (!response.Ok()) {
            result.error = CloudError{CloudErrorKind::Unreachable, response.Describe()};
        } else {
            const auto parsed = engine::json::JsonDocument::TryParse(response.body, "saves answer");
            const auto items = parsed ? parsed->Root().Find("items") : std::nullopt;
            if (!items || !items->IsObject()) {
                result.error =
                    CloudError{CloudErrorKind::Corrupt, "the server's answer has no items"};
            } else {
                for (const auto& [key, item] : items->Members()) {
                    const auto version = item.Find("version");
                    const auto value = item.Find("value");
                    // A malformed item is left out of the result, as if the key had not been
                    // found, and the rest of the answer still counts.
                    if (!version || !version->IsInteger() || !value ||
                        !(value->IsString() || value->IsNull()))
                        continue;
                    // Remembered for the next PUT of this key, which must name the version it
                    // replaces. An item with a null value has a version too.
                    _versions[key] = version->AsInt64();
                    result.items[key] = value->IsString()
                                            ? std::optional<std::string>(value->AsString())
                                            : std::nullopt;
                }
            }
        }
        _queue.Post([done, result = std::move(result)]() mutable { done(std::move(result)); });
    });
}

void OnlineCloudSaveService::SaveItems(const std::map<std::string, std::string>& items,
                                       std::function<void(CloudSaveResult)> done) {
    // Joins the outcomes of several keys into one answer. The callbacks share it and count
    // remaining down; the first error is kept. With three items of which the second fails, it goes
    // 3, 2, 1, 0 and done runs once, with that error.
    struct Batch {
        std::size_t remaining;
        CloudSaveResult result;
        std::function<void(CloudSaveResult)> done;
    };
    auto batch = std::make_shared<Batch>(Batch{items.size(), {}, std::move(done)});
    if (items.empty()) {
        _queue.Post([batch] { batch->done(batch->result); });
        return;
    }
    for (const auto& [key, value] : items) {
        // Takes the place of an older value still waiting for this key. Callers of the older one
        // who have no answer yet stay in _pendingDones and get the outcome of the newer one.
        _waiting[key] = value;
        _pendingDones[key].push_back([batch](std::optional<CloudError> error) {
            if (error && !batch->result.error)
                batch->result.error = std::move(error);
            if (--batch->remaining == 0 && batch->done)
                batch->done(batch->result);
        });
    }
    SendWaiting();
}

// Starts a write for each waiting key that has none under way. It is run after a save, at sign-in,
// by the retry timer, and when a write ends without error while a newer value waits.
void OnlineCloudSaveService::SendWaiting() {
    if (!_session->IsSignedIn()) {
        // Told once; the value stays and goes out when the server answers again.
        for (auto& [key, dones] : _pendingDones)
            for (auto& itemDone : dones)
                _queue.Post([itemDone] { itemDone(Waits("not signed in")); });
        _pendingDones.clear();
        return;
    }
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        // Two writes of one key at once would both name the same expected version, and the second
        // would conflict with our own first. The value stays here until Finish frees the key.
        if (_inFlight[it->first]) {
            ++it;
            continue;
        }
        auto write = std::make_shared<Write>();
        write->key = it->first;
        write->value = std::move(it->second);
        // The callers leave with the value, so whoever saves this key from now on belongs to the
        // next write. The list is empty for a value sent again after a failure, as its callers
        // were answered then.
        write->dones = std::move(_pendingDones[it->first]);
        _pendingDones.erase(it->first);
        it = _waiting.erase(it);
        Put(std::move(write));
    }
}

void OnlineCloudSaveService::Put(std::shared_ptr<Write> write) {
    _inFlight[write->key] = true;
    const auto known = _versions.find(write->key);
    HttpRequest request;
    request.method = "PUT";
    request.url = ItemsPath() + "/" + write->key;
    // The value is itself JSON text and travels as a quoted string inside the body. Expected
    // version 0 is sent for a key with no known version.
    request.body = "{\"value\":" + JsonQuote(write->value) + ",\"expectedVersion\":" +
                   std::to_string(known == _versions.end() ? 0 : known->second) + "}";
    _session->Send(std::move(request), [this, alive = std::weak_ptr<int>(_alive),
                                        write](HttpResponse response) {
        if (alive.expired())
            return;
        if (response.status == 200) {
            const auto parsed = engine::json::JsonDocument::TryParse(response.body, "save answer");
            const auto version = parsed ? parsed->Root().Find("version") : std::nullopt;
            // An answer without a readable version still counts as saved. The old number then
            // stays, and the next write depends on a conflict answer to learn the current one.
            if (version && version->IsInteger())
                _versions[write->key] = version->AsInt64();
            Finish(write, std::nullopt);
            return;
        }
        // Another kind of 409 is not in the retry list below, so it ends the write as Corrupt.
        if (response.status == 409 &&
            response.body.find("\"version_conflict\"") != std::string::npos) {
            OnConflict(write, response.body);
            return;
        }
        // These failures may pass with time or a new sign-in. Other statuses, such as 400, would
        // meet the same refusal again, so the value is dropped and the caller told.
        const bool retry = !response.Answered() || response.status == 401 ||
                           response.status == 429 || response.status >= 500;
        if (retry) {
            // A newer value waiting replaces this one.
            _waiting.emplace(write->key, write->value);
            // The error passed here also keeps Finish from sending at once, which would hammer a
            // failing server; the timer takes over.
            Finish(write, Waits(response.Describe()));
            return;
        }
        Finish(write, CloudError{CloudErrorKind::Corrupt, response.Describe()});
    });
}

void OnlineCloudSaveService::OnConflict(std::shared_ptr<Write> write, const std::string& body) {
    const auto parsed = engine::json::JsonDocument::TryParse(body, "conflict answer");
    const auto current = parsed ? parsed->Root().Find("current") : std::nullopt;
    // Stops two devices from outbidding each other without end. With a limit of 3, the fourth
    // conflict puts the value back in _waiting, where it later starts as a new Write with its
    // count at 0.
    if (++write->rounds > kMaxConflictRounds) {
        _waiting.emplace(write->key, write->value);
        Finish(write, Waits("the item keeps changing"));
        return;
    }
    if (!current || current->IsNull()) {
        _versions[write->key] = 0;  // gone on the server: write it afresh
        _inFlight[write->key] = false;
        Put(std::move(write));
        return;
    }
    const auto version = current->Find("version");
    const auto value = current->Find("value");
    if (!version || !version->IsInteger() || !value || !value->IsString()) {
        Finish(write,
               CloudError{CloudErrorKind::Corrupt, "the server's conflict answer is unreadable"});
        return;
    }
    // Set before the winner is chosen, since both outcomes need it: our resend, or the next save
    // of this key if the server's copy stays.
    _versions[write->key] = version->AsInt64();
    const std::string stored = value->AsString();
    const auto ours = CopyTime(write->value);
    const auto theirs = CopyTime(stored);
    // The later copy wins; a copy without a readable time loses to one with.
    const bool oursWins = ours && (!theirs || *ours > *theirs);
    // Equal times leave the server's copy in place, as do two copies without a readable time,
    // which includes items that are not game saves.
    if (oursWins) {
        // Kept before the resend, which replaces this copy on the server.
        KeepBackup(write->key, stored);
        engine::Log::Warning("Cloud Save: another device's older copy of " + write->key +
                             " is kept at " + BackupPath(write->key).string());
        _inFlight[write->key] = false;
        Put(std::move(write));
        return;
    }
    KeepBackup(write->key, write->value);
    engine::Log::Warning("Cloud Save: another device saved " + write->key +
                         " later; this device's copy is kept at " +
                         BackupPath(write->key).string());
    Finish(write, std::nullopt);
}

// Lists the losing copies of a key, newest first. The plain ".conflict.json" file is too short for
// the length test in the loop, so it is added separately, ahead of the stamped ones. An unreadable
// folder gives no stamped copies.
std::vector<std::filesystem::path> OnlineCloudSaveService::Backups(
    const std::filesystem::path& folder, const std::string& key) {
    namespace fs = std::filesystem;
    std::vector<std::pair<fs::file_time_type, fs::path>> older;
    const std::string prefix = key + ".conflict.";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 5 || name.rfind(prefix, 0) != 0 ||
            !name.ends_with(".json"))
            continue;
        const std::string stamp = name.substr(prefix.size(), name.size() - prefix.size() - 5);
        if (stamp.find_first_not_of("0123456789TZ-") != std::string::npos)
            continue;  // another key's, or not a copy of ours
        older.emplace_back(fs::last_write_time(entry.path(), ec), entry.path());
    }
    // Ordered by file time, descending; the path decides between equal times.
    std::sort(older.begin(), older.end(), std::greater<>());
    std::vector<fs::path> copies;
    if (fs::exists(folder / (key + ".conflict.json"), ec))
        copies.push_back(folder / (key + ".conflict.json"));
    for (auto& [time, path] : older)
        copies.push_back(std::move(path));
    return copies;
}

void OnlineCloudSaveService::KeepBackup(const std::string& key, const std::string& value) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(_settings.backupFolder, ec);
    const fs::path newest = BackupPath(key);
    if (fs::exists(newest, ec)) {
        // The copy before this one moves aside under the time it lost, never overwritten.
        const auto lost = fs::last_write_time(newest, ec);
        const std::string stamp = UtcStamp(std::chrono::file_clock::to_sys(lost));
        fs::path aside = _settings.backupFolder / (key + ".conflict." + stamp + ".json");
        // Two copies can carry the same time, so a counter is added until the name is free: "-1",
        // then "-2".
        for (int n = 1; fs::exists(aside, ec); ++n)
            aside = _settings.backupFolder /
                    (key + ".conflict." + stamp + "-" + std::to_string(n) + ".json");
        fs::rename(newest, aside, ec);
        if (ec) {
            engine::Log::Error("Cloud Save: cannot set the earlier losing copy aside (" +
                               ec.message() + "); the new one is not kept");
            // Going on would overwrite the earlier copy, which still has the newest name.
            return;
        }
    }
    if (auto error = engine::WriteFileAtomically(newest, value)) {
        engine::Log::Error("Cloud Save: cannot keep the losing copy: " + *error);
        return;
    }
    const auto copies = Backups(key);
    // Index 0 is the copy just written, and the lower bound of 1 protects it even if keptBackups
    // is 0. With 3 kept and 5 found, indexes 3 and 4 are removed.
    for (std::size_t i = static_cast<std::size_t>(std::max(1, _settings.keptBackups));
         i < copies.size(); ++i)
        fs::remove(copies[i], ec);
}

void OnlineCloudSaveService::Finish(const std::shared_ptr<Write>& write,
                                    std::optional<CloudError> error) {
    // The key is freed first, or SendWaiting below would skip it.
    _inFlight[write->key] = false;
    for (auto& itemDone : write->dones)
        _queue.Post([itemDone, error] { itemDone(error); });
    write->dones.clear();
    if (_waiting.count(write->key) && _session->IsSignedIn() && !error)
        SendWaiting();
}

}  // namespace Ombrel::Model::SaveFile
