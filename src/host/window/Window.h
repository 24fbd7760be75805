#pragma once
// The game window: SDL2, landscape 1280 x 720 by default, resizable, high-DPI aware, with an OpenGL ES 3.0
// context (desktop OpenGL 3.3 core when ES is not offered), GL calls through libepoxy, and vsync when the
// driver allows it. Events go to Input through an SdlInputFeed; quitting and going to the background are
// reported. Open answers nullptr when there is no display to open a window on. MINIMART_GL=core asks for
// the desktop context straight away.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "host/window/SdlInputFeed.h"

struct SDL_Window;

namespace mm {

struct WindowOptions {
    std::string title = "MiniMart";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // Opens the window hidden (off-screen rendering for screenshots and benchmarks).
    bool hidden = false;
    // The top-left corner on the desktop, in window points; centred when unset or off every display.
    std::optional<glm::ivec2> position;
    // Fills the desktop of its display (the size then only matters when leaving full screen).
    bool fullscreen = false;
};

class Window {
public:
    // Opens the window and makes its GL context current; nullptr (with the reason logged) when there is no
    // display or no usable context.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    // Why the last Open failed.
    static const std::string& lastError();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- sizes ---
    // Size in pixels of what is drawn (larger than the window's size on high-DPI screens).
    glm::ivec2 pixelSize() const;
    // Size in window points (mouse coordinates).
    glm::ivec2 windowSize() const;
    // The top-left corner on the desktop, in window points.
    glm::ivec2 position() const;
    bool fullscreen() const;

    // --- context ---
    bool isGles() const { return gles_; }
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz (0 when unknown).
    int refreshRate() const;
    const std::string& glDescription() const { return description_; }
    // True on a renderer that draws on the CPU (Mesa llvmpipe / softpipe, SwiftShader).
    bool isSoftwareRenderer() const { return software_; }

    // --- frame ---
    // Feeds the pending events to Input and keeps Input's screen size current.
    void PumpEvents();
    // True once the window was closed (or the system asked the program to quit).
    bool quitRequested() const { return quit_; }
    // True in the frame the program went to the background (the caller saves).
    bool TakeWentToBackground();
    void Swap();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = true;
    bool vsync_ = false;
    bool software_ = false;
    bool quit_ = false;
    bool background_ = false;
    std::string description_;
    SdlInputFeed feed_;
};

}  // namespace mm
