// player_identity_store.h -- the anonymous player's id and session token on disk.
// The file is written whole through a temporary and readable by its owner only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Corvane::Runtime::Platform {

struct PlayerIdentity {
    std::string playerId;      // a random UUID, kept across sessions
    std::string sessionToken;  // empty once cleared
};

class PlayerIdentityStore {
public:
    static constexpr const char* kFileName = "player_identity.json";

    explicit PlayerIdentityStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

    enum class LoadStatus { Missing, Loaded, Unreadable };
    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        PlayerIdentity identity;
        std::string error;
    };
    LoadResult Load() const;
    // False (with `error`) when the file could not be written; the old one stays.
    bool Save(const PlayerIdentity& identity, std::string& error) const;
    // Keeps the player id and drops the token. An unreadable file is moved aside
    // (".corrupt") rather than deleted.
    void ClearSessionToken() const;

    std::filesystem::path FilePath() const { return _folder / kFileName; }

    static std::string NewUuid();
    static std::string NewSessionToken();
    static bool IsUuid(const std::string& text);

private:
    std::filesystem::path _folder;
};

}  // namespace Corvane::Runtime::Platform
