#pragma once
// The browser device: the page's canvas (sized by the page's CSS, following the phone's viewport and its
// rotation) showing the design canvas fitted and letterboxed, mouse and touch as pointer events, the
// page's visibility as the app's pause and resume with the sound suspended, sound unlocked by the first
// tap, links in a new tab, the browser's clipboard, screenshots.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/scene_renderer.h"

namespace platform::web {

class WebDevice {
public:
    // Opens the canvas. Null with `error` set when the browser gives no canvas to draw on.
    static std::unique_ptr<WebDevice> Open(std::string& error);
    ~WebDevice();
    WebDevice(const WebDevice&) = delete;
    WebDevice& operator=(const WebDevice&) = delete;

    // One frame of `dt` seconds: events, the engine's frame unless paused or held, drawing.
    void RunFrame(float dt);
    // Asked after each engine frame, before drawing: true holds the engine still from the next frame on,
    // and the page says it is loading until the hold ends.
    void SetHold(std::function<bool()> hold) { hold_ = std::move(hold); }
    std::string Screenshot(const std::string& file);

    // Called when the page is hidden (true) or shown again, before the app hears of it.
    void SetVisibilityListener(std::function<void(bool hidden)> listener) {
        visibility_ = std::move(listener);
    }

    static void OpenAddress(const std::string& url);
    static void SetClipboard(const std::string& text);

private:
    WebDevice() = default;
    void PumpEvents();
    void UpdateViewport();
    void OnVisibility(bool hidden);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::function<void(bool)> visibility_;
    std::function<bool()> hold_;
    bool holding_ = false;
    int outputW_ = 0, outputH_ = 0;
};

}  // namespace platform::web
