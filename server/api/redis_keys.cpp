// redis_keys.cpp -- key texts; inputs are validated before they get here, none holds a brace.
#include "server/api/redis_keys.h"

namespace Bastion::Server::Keys {
namespace {

// Builds the Redis keys by plain concatenation, without escaping, so callers must pass checked
// text. Prefixes and brace positions are part of the stored data: changing one cuts the server off
// from what it wrote before.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size() + d.size());
    out.append(a).append(b).append(c).append(d);
    return out;
}

}  // namespace

std::string Device(std::string_view id) {
    return Join("dev:{d:", id, "}");
}
// Player 7 and item "gold" give "sv:{p:7}:gold", and the index is "svk:{p:7}". The equal tags let
// the SavePut script use both keys.
std::string SaveItem(std::string_view p, std::string_view key) {
    return Join("sv:{p:", p, "}:", key);
}
std::string SaveIndex(std::string_view p) {
    return Join("svk:{p:", p, "}");
}
std::string PlayerRate(std::string_view p, long long w) {
    return Join("rl:{p:", p, "}:", std::to_string(w));
}
std::string AddressRate(std::string_view a, long long w) {
    return Join("rl:{a:", a, "}:", std::to_string(w));
}
// Sorted set, names and growth differ only after the closing brace, as the board scripts need all
// of them in one slot.
std::string Board(std::string_view b) {
    return Join("lb:{", b, "}");
}
std::string BoardNames(std::string_view b) {
    return Join("lb:{", b, "}:n");
}
std::string BoardGrowth(std::string_view b) {
    return Join("lb:{", b, "}:g");
}
std::string Config(std::string_view env) {
    return Join("cf:{", env, "}");
}
std::string AnalyticsStream() {
    return "an:{events}";
}
std::string Receipt(std::string_view digest) {
    return Join("rc:{r:", digest, "}");
}

}  // namespace Bastion::Server::Keys
