#pragma once
// The desktop device: a resizable portrait window showing the design canvas fitted and letterboxed,
// mouse and touch as pointer events, the game's keys (platform::Keyboard), a hand cursor over what a tap
// would reach, the window's visibility as the app's pause and resume (losing focus only holds the game
// and its sound still), F11 and Alt+Enter for fullscreen, opening addresses, the clipboard and screenshots.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/presenter.h"
#include "platform/sdl/scene_renderer.h"

namespace platform {

class WindowDevice {
public:
    // Opens the window (the last size remembered in `dataDir`, else 540 x 960). Null with `error`
    // set when there is no display.
    static std::unique_ptr<WindowDevice> Open(const std::filesystem::path& dataDir, std::string& error);
    ~WindowDevice();
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    // Plays until the window is closed: events, one engine frame of real time, drawing what changed;
    // sleeps while nothing moves.
    int Run();
    // One frame of `dt` seconds (scripts drive the window this way). False once the window was closed.
    bool RunFrame(float dt);
    std::string Screenshot(const std::string& file);
    bool Closed() const { return closed_; }

    static void OpenAddress(const std::string& url);
    static void SetClipboard(const std::string& text);

private:
    WindowDevice() = default;
    void PumpEvents();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleKey(const SDL_KeyboardEvent& e);
    // The hand over what a tap at the mouse would reach, the arrow elsewhere; none after a touch.
    void UpdateCursor();
    // Game and sound stand still while the window is in the background or without focus.
    bool HeldStill() const;
    void HoldSound(bool hold);
    void SetWindowIcon();
    void UpdateViewport();
    // One frame; `drew` tells whether anything was presented.
    bool Frame(float dt, bool& drew);
    // Composes what changed and presents it. False when nothing changed.
    bool Draw();
    void ToggleFullscreen();
    void SaveWindowSize() const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    SDL_Renderer* renderer_ = nullptr;  // the presenter's
    std::unique_ptr<SceneRenderer> scene_;
    std::filesystem::path sizeFile_;
    bool closed_ = false;
    bool unfocused_ = false;
    bool soundHeld_ = false;
    // The mouse in renderer pixels, and whether the pointer was last a mouse (a touch hides the cursor).
    float mouseX_ = -1, mouseY_ = -1;
    bool mouseInWindow_ = false;
    bool usingMouse_ = true;
    bool cursorVisible_ = true;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* shown_ = nullptr;
};

}  // namespace platform
