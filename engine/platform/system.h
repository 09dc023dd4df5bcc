// system.h -- what the game asks of the device: open a web page, screen orientation,
// frame rate. On the desktop the window is always portrait.
#pragma once

#include <string>

namespace engine {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

class System {
public:
    // Opens an http(s) address in the system browser. Other schemes are refused (the
    // address may come from remote settings) and logged; returns false then or when
    // no browser could be started.
    static bool OpenUrl(const std::string& url);
    // The desktop window stays portrait; other orientations are logged and ignored.
    static void SetOrientation(ScreenOrientation orientation);
    static ScreenOrientation Orientation() { return ScreenOrientation::Portrait; }
};

}  // namespace engine
