// window_display.h -- the desktop window backend: a resizable portrait window with
// an accelerated renderer when there is one, SDL's software renderer otherwise.
#pragma once

#include <memory>

#include "engine/platform/display.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class WindowDisplay final : public Display {
public:
    // Null (logged) when no window can be opened.
    static std::unique_ptr<WindowDisplay> Open(const DisplayConfig& config);
    ~WindowDisplay() override;

    bool IsHeadless() const override { return false; }
    Vector2 OutputSize() const override;
    void Present() override;
    void SetScreenSaverEnabled(bool enabled) override;
    void SetVsync(bool on) override;
    void SetTitle(const std::string& title) override;
    Vector2 WindowSize() const override;
    std::uint32_t WindowId() const;

private:
    WindowDisplay(Vector2 reference, SDL_Window* window, SDL_Renderer* sdl);
    SDL_Window* _window;
    SDL_Renderer* _sdl;
};

}  // namespace engine
