// system.cpp -- browser and orientation on the desktop.
#include "engine/platform/system.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {

// Hands web addresses to the system browser after checking their scheme and characters, and
// accepts orientation requests that have no effect on the desktop.
bool HasWebScheme(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool HasControlCharacters(const std::string& url) {
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

bool System::OpenUrl(const std::string& url) {
    if (!HasWebScheme(url) || HasControlCharacters(url)) {
        Log::Error("System.OpenUrl: refused '" + url + "' (only http and https addresses open)");
        return false;
    }
    // Zero means only that SDL launched a handler, not that the page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("System.OpenUrl: no browser could open '" + url + "': " + SDL_GetError());
        return false;
    }
    return true;
}

void System::SetOrientation(ScreenOrientation orientation) {
    if (orientation != ScreenOrientation::Portrait) {
        Log::Warning("System.SetOrientation: the desktop window stays portrait");
    }
}

}  // namespace engine
