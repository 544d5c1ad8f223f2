/*
 * Runs the game on a browser page's canvas. Open builds the window, renderer and scene in that
 * order, and RunFrame then fits the canvas, takes input, ticks the engine, and draws. Small
 * JavaScript functions do the page's side: sound, clipboard, new tabs and the loading mark. A
 * visibility change comes in by browser callback and reaches System's pause state, while the hold
 * hook's answer is kept in holding_; RunFrame checks both before it ticks.
 */
#include "platform/web/web_device.h"

#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sprite_atlas.h"
#include "platform/core/system.h"
#include "platform/sdl/pointer_events.h"

namespace {

// A tap's touchstart is no user gesture to the browser: the sound is let out on the touch's end, a
// pointer's release, a click or a key.
// clang-format off
EM_JS(void, web_install_audio_unlock, (), {
    var unlock = function() {
        // Looked up at each event, as the audio context may not exist yet when the listeners are
        // installed.
        var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
        // A hidden page is left out, so a late event does not undo the suspension made when it was
        // hidden.
        if (ctx && ctx.state !== 'running' && document.visibilityState === 'visible') ctx.resume();
    };
    ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'].forEach(function(type) {
        // Listening in the capture phase hears the event before the canvas's handlers can stop it.
        // The listeners stay, so a context suspended later is resumed by the next gesture.
        document.addEventListener(type, unlock, true);
    });
});
// clang-format on

// clang-format off
EM_JS(void, web_set_audio_suspended, (int suspended), {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) return;
    if (suspended) ctx.suspend();
    else ctx.resume();
});
// clang-format on

// clang-format off
EM_JS(void, web_open_in_new_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on

// clang-format off
EM_JS(void, web_write_clipboard, (const char* text), {
    var value = UTF8ToString(text);
    var fallback = function() {
        // Used when the clipboard API is missing or its promise is rejected. The copy command
        // needs selected text in a rendered element, so the textarea is made transparent rather
        // than undisplayed.
        var area = document.createElement('textarea');
        area.value = value;
        area.style.position = 'fixed';
        area.style.opacity = '0';
        document.body.appendChild(area);
        area.select();
        // A throw is swallowed so that the textarea is still removed.
        try { document.execCommand('copy'); } catch (e) {}
        document.body.removeChild(area);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(value).catch(fallback);
    else fallback();
});
// clang-format on

// The page says it is loading while the game is held for pictures still on their way.
// clang-format off
EM_JS(void, web_show_loading, (int loading), {
    document.body.classList.toggle('loading', !!loading);
});
// clang-format on

// The canvas's size in CSS pixels times the screen's density: the pixels the page really shows.
void CanvasPixels(int& w, int& h) {
    // The zeros remain if the canvas cannot be measured, and UpdateViewport then changes nothing.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // Rounds to the nearest pixel: 411 CSS pixels at density 2.625 are 1078.875, so 1079.
    w = static_cast<int>(cssW * ratio + 0.5);
    h = static_cast<int>(cssH * ratio + 0.5);
}

}  // namespace

namespace platform::web {

std::unique_ptr<WebDevice> WebDevice::Open(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch arrives once, as a touch
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys are taken from the canvas instead of the whole window, so other elements of the page
    // keep theirs. SDL attaches its key listeners when the window is made, so the hint must come
    // earlier.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot draw in the page (") + SDL_GetError() + ")";
        return nullptr;
    }
    // From here on an early return destroys the half-built device, which is why the destructor
    // tests its pointers.
    std::unique_ptr<WebDevice> device(new WebDevice());
    int w = 0, h = 0;
    CanvasPixels(w, h);
    double ratio = emscripten_get_device_pixel_ratio();
    // SDL wants CSS pixels here and applies the density itself: 1079 / 2.625 gives 411 again.
    device->window_ =
        SDL_CreateWindow("Six Rooms", 0, 0, static_cast<int>(w / ratio), static_cast<int>(h / ratio),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!device->window_) {
        error = std::string("cannot use the canvas (") + SDL_GetError() + ")";
        return nullptr;
    }
    device->renderer_ = SDL_CreateRenderer(device->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!device->renderer_)
        device->renderer_ = SDL_CreateRenderer(device->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!device->renderer_) {
        error = std::string("cannot draw on the canvas (") + SDL_GetError() + ")";
        return nullptr;
    }
    device->scene_ = std::make_unique<SceneRenderer>(device->renderer_);
    // Needs the renderer, whose output size it reads, and gives the engine a screen size before
    // the first frame.
    device->UpdateViewport();
    web_install_audio_unlock();
    // The browser keeps this raw pointer. It stays good when the unique_ptr is moved, and the
    // destructor takes the callback away.
    emscripten_set_visibilitychange_callback(device.get(), EM_TRUE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* user) {
                                                 static_cast<WebDevice*>(user)->OnVisibility(e->hidden);
                                                 return EM_FALSE;
                                             });
    return device;
}

WebDevice::~WebDevice() {
    // First, so that no visibility event reaches a device being torn down.
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    // The scene was built on the renderer and must go before it, as the renderer goes before its
    // window.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WebDevice::OnVisibility(bool hidden) {
    // The hook, if set, runs before the sound and System's pause state change.
    if (visibility_) visibility_(hidden);
    web_set_audio_suspended(hidden ? 1 : 0);
    System::NotifyPause(hidden);
}

void WebDevice::UpdateViewport() {
    // The CSS decides the canvas's size; its pixels follow that size times the screen's density.
    int w = 0, h = 0;
    CanvasPixels(w, h);
    // A canvas without a layout keeps the last good viewport.
    if (w <= 0 || h <= 0) return;
    int canvasW = 0, canvasH = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
    // Setting a canvas's size clears it even when the size is the same, so this is done only on a
    // change.
    if (canvasW != w || canvasH != h) emscripten_set_canvas_element_size("#canvas", w, h);
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    // Falls back to the measured size when SDL reports none.
    if (outputW_ <= 0 || outputH_ <= 0) outputW_ = w, outputH_ = h;
    auto& viewport = Engine::Get().GetViewport();
    viewport.SetScreenSize(outputW_, outputH_);
    // The small margin keeps a scale such as 1.005 on the single-size sheets.
    SpriteAtlas::SetPreferredScale(viewport.Scale() > 1.01f ? 2 : 1);
}

void WebDevice::PumpEvents() {
    auto& engine = Engine::Get();
    // Mouse positions are in CSS pixels; the canvas has the screen's density more.
    PointerSpace space{outputW_, outputH_, 0, 0};
    // With a window 411 wide and an output of 1079, a mouse x of 200 stands for pixel 525 or so.
    SDL_GetWindowSize(window_, &space.windowW, &space.windowH);
    SDL_Event e;
    // The queue is emptied each frame, even while the game is paused or held; events that are no
    // pointer input are dropped.
    while (SDL_PollEvent(&e))
        if (auto pointer = PointerFromEvent(e, space)) engine.QueuePointer(pointer->input);
}

void WebDevice::RunFrame(float dt) {
    // Before the events, which are placed using this frame's output size.
    UpdateViewport();
    PumpEvents();
    // holding_ is still the answer from the frame before: the tick that asks for a new screen
    // finishes, and the next one waits.
    if (!System::Paused() && !holding_) Engine::Get().Tick(dt);
    // Asked on every frame, held ones included, since that is how the end of a hold is noticed.
    bool holding = hold_ && hold_();
    if (holding != holding_) web_show_loading(holding ? 1 : 0);
    holding_ = holding;
    AudioDevice::Get().Update();
    // Drawing goes on while paused or held, because a resized canvas has lost its picture.
    scene_->Draw(Engine::Get());
    SDL_RenderPresent(renderer_);
}

std::string WebDevice::Screenshot(const std::string& file) {
    // Drawn again because the back buffer's content is not dependable after a present.
    scene_->Draw(Engine::Get());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The same pixel format as the read below, so the rows can be copied straight in.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) !=
        0) {
        error = std::string("cannot read the canvas: ") + SDL_GetError();
    } else if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = std::string("cannot write the PNG: ") + IMG_GetError();
    }
    // Reached on success and failure alike; the error text is already a copy.
    SDL_FreeSurface(surface);
    return error;
}

void WebDevice::OpenAddress(const std::string& url) {
    // A browser may block a new tab that is opened outside a user gesture.
    web_open_in_new_tab(url.c_str());
}

void WebDevice::SetClipboard(const std::string& text) {
    // The JavaScript side makes its own string before the copy starts, so the text need not
    // outlive this call.
    web_write_clipboard(text.c_str());
}

}  // namespace platform::web
