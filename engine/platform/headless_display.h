// headless_display.h -- the offscreen display: an RGBA surface and SDL's software
// renderer. Needs no video driver at all.
#pragma once

#include "engine/platform/display.h"

struct SDL_Surface;

namespace engine {

class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(const DisplayConfig& config);
    ~HeadlessDisplay() override;

    bool IsHeadless() const override { return true; }
    Vector2 OutputSize() const override { return _size; }
    void Present() override {}
    void SetScreenSaverEnabled(bool) override {}
    void SetVsync(bool) override {}
    void SetTitle(const std::string&) override {}
    Vector2 WindowSize() const override { return _size; }

private:
    SDL_Surface* _surface = nullptr;
    struct SDL_Renderer* _sdl = nullptr;
    Vector2 _size;
};

}  // namespace engine
