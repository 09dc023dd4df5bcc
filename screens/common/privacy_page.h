// privacy_page.h -- the publisher's privacy-policy page: its address and the game's id
// are settings; the player id goes last. Every query value is percent-encoded.
#pragma once

#include <string>
#include <string_view>

namespace Ombrel::Controllers {

struct PrivacyPageSettings {
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.PrivacyPageSettings";
    std::string address = "https://corvane.games/privacy-policy/";
    std::string gameId = "bounce-bastion";
};

// RFC 3986: letters, digits and "-._~" stay; every other byte becomes %XX.
std::string UrlEncode(std::string_view value);

// address + "?game=" + id + "&p=" + player (or "&" when the address already has a query).
std::string PrivacyPageUrl(const PrivacyPageSettings& settings, std::string_view playerId);

}  // namespace Ombrel::Controllers
