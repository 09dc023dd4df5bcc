/*
 * Builds the privacy page's link by adding the game id and player id to the configured address,
 * each passed through UrlEncode so that a '&' or '#' inside an id cannot end its value early.
 */
#include "screens/common/privacy_page.h"

namespace Ombrel::Controllers {

std::string UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Plain char may be signed, which would spoil the index into kHex. Byte 0xE9 gives 14 and
        // 9, hence "%E9".
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string PrivacyPageUrl(const PrivacyPageSettings& settings, std::string_view playerId) {
    std::string url = settings.address;
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += "game=" + UrlEncode(settings.gameId);
    url += "&p=" + UrlEncode(playerId);
    return url;
}

}  // namespace Ombrel::Controllers
