// headless_display.cpp -- software rendering into memory.
#include "engine/platform/headless_display.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

// Builds an in-memory surface and a software renderer that draws into it, then wraps both in the
// shared Renderer. Sizes below 1 are raised to 1, so the surface has an area. Failure is logged
// and not thrown.
HeadlessDisplay::HeadlessDisplay(const DisplayConfig& config)
    : Display(config.referenceResolution) {
    int w = std::max(config.width, 1);
    int h = std::max(config.height, 1);
    _size = {static_cast<float>(w), static_cast<float>(h)};
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface != nullptr)
        _sdl = SDL_CreateSoftwareRenderer(_surface);
    if (_sdl == nullptr) {
        Log::Error(std::string("HeadlessDisplay: no software renderer: ") + SDL_GetError());
    }
    _renderer = std::make_unique<Renderer>(_sdl, _surface);
}

HeadlessDisplay::~HeadlessDisplay() {
    // The Renderer lives in the base class and would otherwise be destroyed after this body, when
    // the SDL renderer it uses is already gone. The surface goes last because the SDL renderer
    // draws into it.
    _renderer.reset();
    if (_sdl != nullptr)
        SDL_DestroyRenderer(_sdl);
    if (_surface != nullptr)
        SDL_FreeSurface(_surface);
}

}  // namespace engine
