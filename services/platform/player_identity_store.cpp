// player_identity_store.cpp -- reading and atomically writing the identity file.
#include "services/platform/player_identity_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/json/json_reader.h"
#include "engine/json/json_writer.h"

namespace Corvane::Runtime::Platform {
namespace {

constexpr const char* kPlayerIdKey = "playerId";
constexpr const char* kSessionTokenKey = "sessionToken";
// Written as hex, 32 bytes make a token of 64 characters.
constexpr std::size_t kTokenBytes = 32;

// High half of the byte first: 0xa7 becomes "a7". The digits are lower case, the only case IsUuid
// accepts.
std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0f];
    }
    return out;
}

template <std::size_t N>
std::array<unsigned char, N> RandomBytes() {
    std::random_device device;
    std::array<unsigned char, N> bytes{};
    for (auto& b : bytes) {
        // The device returns a wider unsigned number; only its low eight bits are kept.
        b = static_cast<unsigned char>(device() & 0xff);
    }
    return bytes;
}

// Owner-only from creation on: the token lets anyone holding it resume the session.
bool WriteOwnerOnly(const std::filesystem::path& file, const std::string& text) {
    // The 0600 mode counts only when this call creates the file, so Save removes a leftover first.
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    // write() may take fewer bytes than asked, so the loop goes on from where the last call
    // stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            // A partly written file may remain here; Save removes it.
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before Save renames the file over the old identity, or a power
    // cut could leave the new name with incomplete content.
    const bool synced = ::fsync(fd) == 0;
    // close() comes first in the condition so that the descriptor is released even when the sync
    // failed.
    return ::close(fd) == 0 && synced;
}

}  // namespace

std::string PlayerIdentityStore::NewUuid() {
    auto bytes = RandomBytes<16>();
    // Keeps the low half and sets the high half to 4: 0xb7 becomes 0x47, so the third group of the
    // text starts with "4".
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Sets the top two bits to 10: 0xff becomes 0xbf, so the fourth group starts with 8, 9, a or
    // b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    const std::string hex = Hex(bytes.data(), bytes.size());
    // 32 digits cut as 8-4-4-4-12 put the dashes at indexes 8, 13, 18 and 23, where IsUuid expects
    // them.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20);
}

std::string PlayerIdentityStore::NewSessionToken() {
    const auto bytes = RandomBytes<kTokenBytes>();
    return Hex(bytes.data(), bytes.size());
}

// Checks the shape only: 36 characters, dashes in place, lower-case hex elsewhere. The version and
// variant digits are not looked at, and upper-case hex is refused.
bool PlayerIdentityStore::IsUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex) {
            return false;
        }
    }
    return true;
}

PlayerIdentityStore::LoadResult PlayerIdentityStore::Load() const {
    LoadResult result;
    std::error_code ec;
    // No file is a normal first run: the result keeps its default status, Missing, with no error
    // text.
    if (!std::filesystem::exists(FilePath(), ec)) {
        return result;
    }
    std::ifstream in(FilePath());
    std::stringstream text;
    text << in.rdbuf();
    // Set before any check, so each early return below reports Unreadable; only a file that passes
    // them all becomes Loaded.
    result.status = LoadStatus::Unreadable;
    const auto parsed = engine::json::JsonDocument::TryParse(text.str(), FilePath().string());
    if (!parsed || !parsed->Root().IsObject()) {
        result.error = "the stored player identity is not valid JSON";
        return result;
    }
    const auto id = parsed->Root().Find(kPlayerIdKey);
    const auto token = parsed->Root().Find(kSessionTokenKey);
    if (!id || !id->IsString() || !IsUuid(id->AsString())) {
        result.error = "the stored player identity has no valid player id";
        return result;
    }
    // A missing token is accepted and becomes empty, but one of another type makes the whole file
    // unreadable.
    if (token && !token->IsString()) {
        result.error = "the stored session token is not a text";
        return result;
    }
    result.status = LoadStatus::Loaded;
    result.identity.playerId = id->AsString();
    result.identity.sessionToken = token ? token->AsString() : "";
    return result;
}

bool PlayerIdentityStore::Save(const PlayerIdentity& identity, std::string& error) const {
    std::error_code ec;
    // The result is not checked here: without the folder the temporary cannot be opened, and the
    // failure is reported there.
    std::filesystem::create_directories(_folder, ec);
    engine::json::JsonWriter json;
    json.SetString(kPlayerIdKey, identity.playerId);
    json.SetString(kSessionTokenKey, identity.sessionToken);
    const std::filesystem::path temporary = FilePath().string() + ".tmp";
    // A leftover temporary would keep its own (maybe wider) permissions.
    std::filesystem::remove(temporary, ec);
    if (!WriteOwnerOnly(temporary, json.Dump(2) + "\n")) {
        error = "cannot write " + temporary.string();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The temporary lies in the same folder, so the rename replaces the old file in one step and a
    // reader sees either the old identity or the new one.
    std::filesystem::rename(temporary, FilePath(), ec);
    if (ec) {
        error = "cannot replace " + FilePath().string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

void PlayerIdentityStore::ClearSessionToken() const {
    LoadResult loaded = Load();
    std::error_code ec;
    if (loaded.status == LoadStatus::Unreadable) {
        // After the move Load finds no file and reports Missing, so a new identity can be saved
        // under the normal name.
        std::filesystem::rename(FilePath(), FilePath().string() + ".corrupt", ec);
        return;
    }
    if (loaded.status == LoadStatus::Loaded) {
        // Goes through Save, so the player id is rewritten with an empty token by the same
        // temporary-and-rename path. With no file there is nothing to clear.
        loaded.identity.sessionToken.clear();
        std::string error;
        Save(loaded.identity, error);
    }
}

}  // namespace Corvane::Runtime::Platform
