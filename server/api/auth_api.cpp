// auth_api.cpp -- anonymous sign-in by a device-held id and secret, and token refresh. The
// secret is kept only as a salted SHA-256; it is random and long, so a fast hash suffices.
#include "server/api/handlers.h"
#include "server/api/redis_keys.h"
#include "server/api/redis_scripts.h"
#include "server/core/crypto.h"

namespace Bastion::Server::Handlers {
namespace {

// Signs devices in and issues their tokens. SignIn validates the id and secret, lets one Redis
// script create the device or return the stored record, then proves the secret against whatever
// came back. Both SignIn and Refresh end in Session, which builds the token answer. These bounds
// are the lengths RequireString enforces.
constexpr std::size_t kMinDeviceId = 16;
constexpr std::size_t kMaxDeviceId = 128;
constexpr std::size_t kMinSecret = 32;
constexpr std::size_t kMaxSecret = 256;

// The id goes between the braces of a Redis key, so a brace in it would change the hash tag.
// Length is not checked here; an empty text passes.
bool IsDeviceIdText(const std::string& id) {
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The clock counts milliseconds and the token seconds: 1700000000500 becomes 1700000000, plus 3600
// gives 1700003600, and that is multiplied by 1000 again for IsoTime.
HttpResponse Session(ApiContext& context, const std::string& playerId, bool created) {
    const std::int64_t now = context.clock() / 1000;
    const std::int64_t expires = now + context.options.tokenLifetimeSeconds;
    return JsonResponse(200, {{"playerId", playerId},
                              {"token", context.tokens.Issue(playerId, expires)},
                              {"expiresAt", IsoTime(expires * 1000)},
                              {"expiresIn", context.options.tokenLifetimeSeconds},
                              {"created", created}});
}

}  // namespace

HttpResponse SignIn(ApiContext& context, const ApiCall& call) {
    const auto body = ParseJsonObject(call.request.body);
    const std::string deviceId = RequireString(body, "deviceId", kMinDeviceId, kMaxDeviceId);
    if (!IsDeviceIdText(deviceId)) {
        InvalidField("deviceId", "may hold only letters, digits, \"-\" and \"_\"");
    }
    const std::string secret = RequireString(body, "deviceSecret", kMinSecret, kMaxSecret);
    // Salt, hash and player id are made before anyone knows whether the device exists, so the
    // script can create it in one step. For a known device the script ignores them.
    const std::string salt = Crypto::Hex(Crypto::RandomBytes(16));
    const std::string hash = Crypto::Hex(Crypto::Sha256(salt + secret));
    const std::string newPlayer = Crypto::NewUuid();
    auto redis = context.redis.Acquire();
    const RedisReply reply = redis->Eval(Scripts::SignIn(), {Keys::Device(deviceId)},
                                         {newPlayer, salt, hash, std::to_string(context.clock())});
    const auto& r = ExpectArray(reply, 4).elements;
    const std::string& storedHash = r[2].str;
    // Hashes with the salt Redis returned, not the local one. For a new device the two are equal
    // and the check passes; for a known device only the original secret reproduces the stored
    // hash.
    const std::string expected = Crypto::Hex(Crypto::Sha256(r[1].str + secret));
    if (!Crypto::ConstantTimeEqual(storedHash, expected)) {
        context.logger.Write(LogLevel::Warning, "sign-in refused: wrong device secret",
                             {{"address", call.request.remoteAddress}});
        throw ApiError(401, "bad_credentials", "the device secret does not match this device");
    }
    const bool created = r[3].integer == 1;
    if (created) {
        context.logger.Write(LogLevel::Info, "player created", {{"player", r[0].str}});
    }
    return Session(context, r[0].str, created);
}

// Reads no body and asks Redis nothing: the player id comes from the token the router has already
// checked, and only the expiry moves forward.
HttpResponse Refresh(ApiContext& context, const ApiCall& call) {
    return Session(context, call.playerId, false);
}

}  // namespace Bastion::Server::Handlers
