/*
 * Opens an SDL window with a usable GL context and carries its events to the rest of the program.
 * Open checks for a display, starts SDL's video, then tries OpenGL ES and after it desktop core,
 * with a new window for each attempt. Each failed step records its reason through Fail, and a
 * success clears it. Once open, PumpEvents is the frame's entry point: it updates the screen size,
 * sets the quit and background flags and hands each event to the feed.
 */
#include "host/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "host/Input.h"
#include "host/Log.h"

namespace mm {
namespace {

constexpr int EsMajor = 3, EsMinor = 0;
constexpr int CoreMajor = 3, CoreMinor = 3;

// One string shared by all windows, because a failed Open leaves no Window object that could hold
// the reason.
std::string& LastError() {
    static std::string error;
    return error;
}

// Each call replaces the previous reason, so after two failed context attempts lastError tells of
// the second, while the log has both.
bool Fail(const std::string& why) {
    LastError() = why;
    Log::Warning("window: " + why);
    return false;
}

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL reads these attributes when it creates a window and context, so they must be set before
// both. The reset drops what the previous attempt asked for.
void SetContextAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gles ? EsMajor : CoreMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? EsMinor : CoreMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Single-sampled frames are drawn straight into the window and need its depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// True when a window of that size at that corner would show at least a grip's worth on some display (a
// remembered place on a screen that has since gone is not used).
bool OnSomeDisplay(const std::optional<glm::ivec2>& corner, glm::ivec2 size) {
    constexpr int Grip = 64;
    if (!corner) return false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        // Only the top strip, at most 64 points high, is tested, and at least 64 points of its
        // width must overlap. On a display 1920 points wide starting at 0, a corner at x = 1900
        // leaves 20 and is refused.
        const SDL_Rect window{corner->x, corner->y, size.x, std::min(size.y, Grip)};
        SDL_Rect common;
        if (SDL_IntersectRect(&bounds, &window, &common) && common.w >= Grip) return true;
    }
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker names the library of every allocation it reports, and the known leaks of GL drivers are
// suppressed by library name (scripts/lsan.supp). A driver that is unloaded before the check at exit is
// reported as an unknown module instead, so sanitizer builds keep the loaded graphics drivers in memory.
void KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            for (const char* driver : {"_dri.so", "libgallium", "libLLVM", "libGLX_mesa", "libEGL_mesa"})
                if (std::strstr(name, driver)) {
                    // RTLD_NOLOAD touches only a library that is already loaded, and RTLD_NODELETE
                    // keeps it mapped when its other users close it.
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
#endif

}  // namespace

const std::string& Window::lastError() {
    return LastError();
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    LastError().clear();
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL would fall back to an invisible off-screen driver; without a display there is no window to show.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) {
        Fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return nullptr;
    }
#endif
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are not also reported as mouse events
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // nor the mouse as touches: it is touch 0 by itself
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // A full-screen window stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers show nothing on a screen, so they are accepted only when SDL_VIDEODRIVER is
    // set.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !EnvSet("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail(std::string("no display (SDL offers only the ") + driver + " driver)");
        return nullptr;
    }

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const glm::ivec2 at = OnSomeDisplay(options.position, {options.width, options.height})
                              ? *options.position
                              : glm::ivec2(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // MINIMART_GL=core skips OpenGL ES (to try the desktop path on a machine that offers both).
    const char* profile = std::getenv("MINIMART_GL");
    // Any value other than "core", or none, leaves OpenGL ES allowed.
    const bool esAllowed = !(profile && std::strcmp(profile, "core") == 0);
    for (const bool gles : {true, false}) {
        if (gles && !esAllowed) continue;
        // Must come before SDL_CreateWindow, since the window's pixel format is chosen from the
        // attributes.
        SetContextAttributes(gles);
        w->window_ =
            SDL_CreateWindow(options.title.c_str(), at.x, at.y, options.width, options.height, flags);
        if (!w->window_) {
            Fail(std::string("cannot create the window: ") + SDL_GetError());
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            // Needs a current context, which SDL_GL_CreateContext has just provided. The version
            // is major times 10 plus minor, so ES must reach 30 and desktop 33.
            const int version = epoxy_gl_version();
            // The kind of context is checked as well as its version, in case the driver gave the
            // other kind than was asked for.
            if (gles == !epoxy_is_desktop_gl() &&
                version >= (gles ? EsMajor * 10 + EsMinor : CoreMajor * 10 + CoreMinor)) {
                w->gles_ = gles;
                break;
            }
            Fail("context too old (GL version " + std::to_string(version) + ")");
            SDL_GL_DeleteContext(w->context_);
            w->context_ = nullptr;
        } else {
            Fail(std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                 SDL_GetError());
        }
        // The window was made for this profile, so the next attempt starts with a fresh one.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // A failed ES attempt may have left its reason behind although the desktop attempt then
    // worked.
    LastError().clear();
#if defined(__SANITIZE_ADDRESS__)
    KeepGraphicsDriversLoaded();
#endif
    // Records what the driver accepted rather than what was asked: if the swap interval is
    // refused, vsync_ stays false and the caller must pace frames itself.
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " | SDL " +
                      SDL_GetCurrentVideoDriver();
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // CPU renderers are recognised by a part of the GL renderer string.
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string::npos) w->software_ = true;
    Log::Info("window: " + w->description_ + (w->vsync_ ? " | vsync" : " | no vsync"));
    // Gives Input a valid size before the first PumpEvents.
    const glm::ivec2 px = w->pixelSize();
    Input::SetScreenSize(glm::vec2(px));
    return w;
}

// The context is deleted before the window it draws into, and the video subsystem is left last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::pixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

bool Window::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so both kinds of full screen are
    // recognised.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The mode is that of the display the window is on now, so the rate can change when the window
    // is moved.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::PumpEvents() {
    // Both sizes are read once for the whole batch, so a resize that arrives in the loop affects
    // positions from the next call on.
    const glm::vec2 points(windowSize());
    const glm::vec2 pixels(pixelSize());
    Input::SetScreenSize(pixels);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                background_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    background_ = true;
                break;
            default:
                break;
        }
        // Events handled above are passed on too; the feed needs the focus loss to release held
        // input.
        feed_.Handle(e, points, pixels);
    }
}

bool Window::TakeWentToBackground() {
    // Reading clears the flag, so several background events between two calls are reported once.
    const bool was = background_;
    background_ = false;
    return was;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace mm
