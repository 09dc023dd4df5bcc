// redis_keys.h -- every Redis key the server writes. The part in braces is the hash tag: the
// keys of one player (or one board, one device) share a Redis Cluster slot, so a script may
// touch them together.
#pragma once

#include <string>
#include <string_view>

namespace Bastion::Server::Keys {

std::string Device(std::string_view deviceId);                          // hash
std::string SaveItem(std::string_view playerId, std::string_view key);  // hash v, value, t
std::string SaveIndex(std::string_view playerId);                       // set of item keys
std::string PlayerRate(std::string_view playerId, long long window);    // counter
std::string AddressRate(std::string_view address, long long window);    // counter
std::string Board(std::string_view boardName);                          // sorted set
std::string BoardNames(std::string_view boardName);                     // hash player -> name
std::string BoardGrowth(std::string_view boardName);                    // hash player -> "score ms"
std::string Config(std::string_view environment);                       // hash doc, etag, updated
std::string AnalyticsStream();                                          // stream
std::string Receipt(std::string_view tokenDigestHex);  // string: the player who redeemed it

}  // namespace Bastion::Server::Keys
