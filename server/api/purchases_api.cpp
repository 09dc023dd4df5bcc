// purchases_api.cpp -- a store receipt is granted only when the store's signature over the
// purchase data checks out, the data names this game and product, and the purchase token has
// not been redeemed by another player.
#include "server/api/handlers.h"
#include "server/api/redis_keys.h"
#include "server/core/crypto.h"

namespace Bastion::Server::Handlers {

// Verifies a store receipt and binds its purchase token to one player. The checks run from the
// signature over the raw text, through the fields inside it, to a claim in Redis; each must pass
// before the next is tried. Nothing is written until the claim, so a refused receipt leaves no
// trace in Redis.
HttpResponse VerifyPurchase(ApiContext& context, const ApiCall& call) {
    if (context.options.storePublicKey.empty()) {
        throw ApiError(501, "verification_unavailable",
                       "this server has no store key; purchases cannot be verified");
    }
    const auto body = ParseJsonObject(call.request.body);
    const std::string productId = RequireString(body, "productId", 1, 128);
    const std::string purchaseData = RequireString(body, "purchaseData", 2, 8192);
    const std::string signatureText = RequireString(body, "signature", 1, 2048);
    // Text that is not base64 yields no value and gets the same answer as a wrong signature.
    const auto signature = Crypto::Base64Decode(signatureText);
    if (!signature ||
        !Crypto::VerifyRsaSha1(context.options.storePublicKey, purchaseData, *signature)) {
        context.logger.Write(LogLevel::Warning, "receipt refused: bad signature",
                             {{"player", call.playerId}, {"product", productId}});
        throw ApiError(422, "invalid_receipt", "the store's signature does not match the purchase");
    }
    // Parsed only after the signature matched, since the signature covers the exact characters
    // received, not a parsed or re-dumped form. Bad JSON gives a discarded value instead of an
    // exception.
    const auto data = nlohmann::json::parse(purchaseData, nullptr, false);
    // A missing field, a field that is not a string and data that is not an object all read as
    // empty text. An empty productId cannot match, as the request's own has at least one
    // character.
    auto field = [&](const char* name) -> std::string {
        if (!data.is_object() || !data.contains(name) || !data[name].is_string()) {
            return {};
        }
        return data[name].get<std::string>();
    };
    const std::string token = field("purchaseToken");
    // For data that is not an object this is end(), so the test below fails before the iterator is
    // dereferenced.
    const auto state = data.is_object() ? data.find("purchaseState") : data.end();
    // Only the integer 0 counts as completed; a missing state, the text "0" or 0.0 is refused.
    const bool purchased = state != data.end() && state->is_number_integer() && *state == 0;
    if (token.empty() || field("productId") != productId || !purchased ||
        (!context.options.packageName.empty() &&
         field("packageName") != context.options.packageName)) {
        throw ApiError(422, "invalid_receipt",
                       "the receipt is not a completed purchase of this product in this game");
    }
    // Hashing turns a token of any length and content into 64 hex digits, so it cannot bring a
    // brace into the key.
    const std::string key = Keys::Receipt(Crypto::Hex(Crypto::Sha256(token)));
    auto redis = context.redis.Acquire();
    // NX makes the claim atomic: of two players racing, one SET succeeds, and the GET behind it
    // tells either of them who owns the token. With 400 days the expiry is 400 * 86400 = 34560000
    // seconds.
    const auto replies =
        redis->Pipeline({{"SET", key, call.playerId, "NX", "EX",
                          std::to_string(context.options.receiptRetentionDays * 86400LL)},
                         {"GET", key}});
    if (replies[0].IsError() || replies[1].IsError()) {
        throw RedisUnavailable("Redis refused the receipt");
    }
    // SET with NX answers a status when it created the key and nil when the key was already there.
    const bool first = replies[0].type == RedisReply::Type::Status;
    // The same player may send a receipt again, for instance after losing the answer, and gets 200
    // with "duplicate" true.
    if (!first && replies[1].str != call.playerId) {
        context.logger.Write(LogLevel::Warning, "receipt refused: redeemed by another player",
                             {{"player", call.playerId}, {"product", productId}});
        throw ApiError(409, "receipt_used", "this purchase was already redeemed by another player");
    }
    return JsonResponse(200, {{"status", "verified"},
                              {"productId", productId},
                              {"orderId", field("orderId")},
                              {"duplicate", !first}});
}

}  // namespace Bastion::Server::Handlers
