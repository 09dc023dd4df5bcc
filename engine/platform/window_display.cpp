// window_display.cpp -- SDL window, renderer and presentation.
#include "engine/platform/window_display.h"

#include <SDL.h>

#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/headless_display.h"

namespace engine {

namespace {

// Opens an SDL window with a renderer and presents frames to it, falling back step by step:
// accelerated renderer, software renderer, then a headless display. When the caller and the
// environment name no render driver, an OpenGL renderer found to run on the CPU is swapped for
// SDL's software one. Hints are set ahead of the SDL calls that read them, so the order inside
// Open matters. Each failure path undoes what was opened before it, and the destructor does the
// same for a window that succeeded.
constexpr int kMinWindowWidth = 180;
constexpr int kMinWindowHeight = 370;

// OpenGL on a CPU rasteriser costs more than SDL's own software renderer: a windowed
// late-game match on one core under Xvfb took 1.8x as long on Mesa's llvmpipe.
bool OnCpuRasteriser(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    // The prefix test covers SDL's "opengl", "opengles" and "opengles2" drivers; a renderer of
    // another kind has no GL string to ask for.
    if (SDL_GetRendererInfo(sdl, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched at run time, so the engine need not link to OpenGL. The call needs a current GL
    // context, which the renderer just created provides.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr)
        return false;
    std::string_view gl(reinterpret_cast<const char*>(name));
    // Matches anywhere in the string, because drivers add details such as version and vector width
    // around the name.
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (gl.find(cpu) != std::string_view::npos)
            return true;
    return false;
}

// SDL shows a software window's pixels through an OpenGL texture by default: on a CPU
// rasteriser that upload and draw cost a quarter of the frame. The plain X11 framebuffer
// copies them instead. An explicit SDL_FRAMEBUFFER_ACCELERATION stays as it is.
void KeepFramebufferOffGpu() {
    // A null hint means that neither code nor the environment has set it.
    if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayConfig& config) {
    if (!config.headless) {
        // Open returns null on any failure, after logging the cause, and the headless display then
        // takes over.
        if (auto window = WindowDisplay::Open(config))
            return window;
        Log::Warning("Display: no window could be opened; rendering headless instead");
    }
    return std::make_unique<HeadlessDisplay>(config);
}

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const DisplayConfig& config) {
    // SDL picks its video driver during the init below, so a later hint would have no effect.
    if (!config.videoDriver.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, config.videoDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("Display: no video: ") + SDL_GetError());
        return nullptr;
    }
    // Touches arrive as touches; the pointer logic merges them with the mouse itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL reads this when a texture is created, so it must be set before the first image is
    // uploaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.width, config.height, flags);
    if (window == nullptr) {
        Log::Warning(std::string("Display: could not open a window: ") + SDL_GetError());
        // SDL counts subsystem inits, so each exit after a successful init needs one matching
        // quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // 180x370 is one eighth of the 1440x2960 reference and has the same aspect, so the smallest
    // window needs no bars.
    SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
    Uint32 rendererFlags =
        SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // SDL_GetHint also sees the environment variable, so a driver chosen there counts as a choice
    // too and is not replaced below.
    const bool chosen =
        !config.renderDriver.empty() || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!config.renderDriver.empty())
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, config.renderDriver.c_str());
    // Read back after the hint is set, so a software driver named by the config or by the
    // environment is treated alike. The framebuffer hint must be in place before the renderer is
    // created.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && std::string_view(driver) == "software")
        KeepFramebufferOffGpu();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, rendererFlags);
    // An explicit "opengl" stays in use even on a CPU rasteriser. The old renderer is destroyed
    // first because a window can have only one.
    if (sdl != nullptr && !chosen && OnCpuRasteriser(sdl)) {
        SDL_DestroyRenderer(sdl);
        KeepFramebufferOffGpu();
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        Log::Info("Display: OpenGL here is a CPU rasteriser; drawing with the software renderer");
    }
    // Catches a failed accelerated renderer as well as a failed swap; the latter simply gets a
    // second try.
    if (sdl == nullptr)
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl == nullptr) {
        Log::Warning(std::string("Display: no renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto display =
        std::unique_ptr<WindowDisplay>(new WindowDisplay(config.referenceResolution, window, sdl));
    // The game is played hands-off at times (watching a volley): never let the screen sleep.
    display->SetScreenSaverEnabled(false);
    return display;
}

WindowDisplay::WindowDisplay(Vector2 reference, SDL_Window* window, SDL_Renderer* sdl)
    : Display(reference), _window(window), _sdl(sdl) {
    _renderer = std::make_unique<Renderer>(_sdl);
}

WindowDisplay::~WindowDisplay() {
    // The wrapper goes first because it uses the SDL renderer, which in turn belongs to the
    // window. Left to the base class, it would be destroyed last.
    _renderer.reset();
    SDL_DestroyRenderer(_sdl);
    SDL_DestroyWindow(_window);
    // Undoes the setting made in Open, since the screen saver state belongs to SDL and not to the
    // window.
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2 WindowDisplay::OutputSize() const {
    int w = 0, h = 0;
    // Pixels, unlike WindowSize: on a high-DPI screen a 540-wide window may have a 1080-wide
    // output, and WindowToScreen then scales x by 2.
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 WindowDisplay::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowDisplay::Present() {
    SDL_RenderPresent(_sdl);
}

void WindowDisplay::SetScreenSaverEnabled(bool enabled) {
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void WindowDisplay::SetVsync(bool on) {
    SDL_RenderSetVSync(_sdl, on ? 1 : 0);
}

void WindowDisplay::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

// SDL stamps this id on the window, mouse and key events that belong to this window.
std::uint32_t WindowDisplay::WindowId() const {
    return SDL_GetWindowID(_window);
}

}  // namespace engine
