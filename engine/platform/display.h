// display.h -- where frames go: a desktop window or, headless, an offscreen surface
// drawn by SDL's software renderer. Both letterbox the game to the reference aspect
// and hand out one Renderer. Screen points (what input and cameras use) are pixels
// of the letterboxed game area with the origin at its lower-left corner, y up.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// The resolution the game's art and canvases are laid out for (portrait).
constexpr Vector2 kReferenceResolution{1440.0f, 2960.0f};

struct DisplayConfig {
    bool headless = false;
    int width = 540;  // window or surface size in pixels
    int height = 1110;
    std::string title = "Bounce Bastion";
    bool resizable = true;
    bool vsync = true;
    Vector2 referenceResolution = kReferenceResolution;
    // SDL video driver for windows; empty lets SDL choose ("x11", "wayland", ...).
    std::string videoDriver;
    // SDL render driver for windows ("software", "opengl", ...); empty picks the GPU's,
    // or the software renderer where OpenGL itself runs on the CPU.
    std::string renderDriver;
};

class Display {
public:
    // Opens a window, or an offscreen surface when headless. A window that cannot be
    // opened (no display) falls back to headless with a warning. Never null.
    static std::unique_ptr<Display> Create(const DisplayConfig& config);
    virtual ~Display();

    virtual bool IsHeadless() const = 0;
    Renderer& GetRenderer() { return *_renderer; }
    // Size of the drawable output in pixels (window or surface).
    virtual Vector2 OutputSize() const = 0;
    // The letterboxed game area inside the output, output pixels, top-left origin.
    Rect GameViewport() const;
    Vector2 ScreenSize() const { return GameViewport().Size(); }

    // Starts a frame: clears the bars and the game area.
    void BeginFrame(Color clear);
    // Shows the frame (waits for vsync in a window).
    virtual void Present() = 0;

    // Converts a window point (SDL window coordinates, top-left origin) to a screen
    // point; points in the bars fall outside [0, size].
    Vector2 WindowToScreen(Vector2 windowPoint) const;
    // Converts a normalised touch position (0..1 over the window) to a screen point.
    Vector2 NormalizedToScreen(Vector2 normalized) const;

    // Desktop controls the game asks for.
    virtual void SetScreenSaverEnabled(bool enabled) = 0;
    virtual void SetVsync(bool on) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Window size in window coordinates (may differ from pixels on high-DPI screens).
    virtual Vector2 WindowSize() const = 0;

protected:
    explicit Display(Vector2 reference) : _reference(reference) {}
    std::unique_ptr<Renderer> _renderer;
    Vector2 _reference;
};

// The largest rect of the reference aspect centred in an output of this size.
Rect LetterboxViewport(Vector2 output, Vector2 reference);

}  // namespace engine
