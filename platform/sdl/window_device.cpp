#include "platform/sdl/window_device.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sprite_atlas.h"
#include "platform/core/system.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/window_size.h"

namespace platform {

std::unique_ptr<WindowDevice> WindowDevice::Open(const std::filesystem::path& dataDir, std::string& error) {
    // Without a display server SDL would fall back to drivers that show nothing to anyone.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch arrives once, as a touch
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    std::unique_ptr<WindowDevice> device(new WindowDevice());
    device->sizeFile_ = dataDir / "window.json";
    WindowSize size = ReadWindowSize(device->sizeFile_);
    device->window_ = SDL_CreateWindow("Six Rooms", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!device->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    device->presenter_ = Presenter::Create(device->window_, error);
    if (!device->presenter_) return nullptr;
    device->renderer_ = device->presenter_->Renderer();
    device->scene_ = std::make_unique<SceneRenderer>(device->renderer_);
    device->UpdateViewport();
    return device;
}

WindowDevice::~WindowDevice() {
    if (window_) SaveWindowSize();
    scene_.reset();
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void WindowDevice::SaveWindowSize() const {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    std::ofstream out(sizeFile_);
    out << nlohmann::json{{"w", w}, {"h", h}}.dump() << "\n";
}

void WindowDevice::UpdateViewport() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    auto& viewport = Engine::Get().GetViewport();
    viewport.SetScreenSize(w, h);
    SpriteAtlas::SetPreferredScale(viewport.Scale() > 1.01f ? 2 : 1);
}

void WindowDevice::ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) SaveWindowSize();
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateViewport();
}

void WindowDevice::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateViewport();
            scene_->Invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED: scene_->Invalidate(); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: System::NotifyPause(true); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: System::NotifyPause(false); break;
        default: break;
    }
}

void WindowDevice::PumpEvents() {
    auto& engine = Engine::Get();
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse positions are in window points; the renderer may have more pixels (high DPI).
    float sx = ww > 0 ? static_cast<float>(w) / ww : 1, sy = wh > 0 ? static_cast<float>(h) / wh : 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    ToggleFullscreen();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                engine.QueuePointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                     e.button.x * sx, e.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                engine.QueuePointer({PointerAction::Move, e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                       : e.type == SDL_FINGERUP ? PointerAction::Up
                                                                : PointerAction::Move;
                engine.QueuePointer({action, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)});
                break;
            }
            default: break;
        }
    }
}

bool WindowDevice::Draw() {
    if (!presenter_->Begin()) scene_->Invalidate();
    const auto& damage = scene_->Compose(Engine::Get());
    presenter_->Present(damage);
    return !damage.empty();
}

bool WindowDevice::Frame(float dt, bool& drew) {
    PumpEvents();
    if (closed_) return false;
    // In the background (hidden, minimised, unfocused) the game stands still, as on a phone.
    if (!System::Paused()) Engine::Get().Tick(dt);
    AudioDevice::Get().Update();
    drew = Draw();
    return true;
}

bool WindowDevice::RunFrame(float dt) {
    bool drew = false;
    return Frame(dt, drew);
}

int WindowDevice::Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameLoop::Hooks hooks;
    hooks.now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    hooks.sleep = [](double s) { SDL_Delay(static_cast<Uint32>(s * 1000)); };
    hooks.waitForInput = [](double s) { SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(s * 1000))); };
    hooks.frame = [this](double dt, bool& drew) { return Frame(static_cast<float>(dt), drew); };
    hooks.dueIn = [this] {
        auto& engine = Engine::Get();
        if (scene_->Loading()) return 0.0;
        if (System::Paused()) return FrameLoop::kLongestSleep;
        double due = engine.NextDueIn();
        return engine.timeScale > 0 ? due / engine.timeScale : FrameLoop::kLongestSleep;
    };
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    double refresh = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                         ? 1.0 / mode.refresh_rate
                         : FrameLoop::kPaced;
    FrameLoop loop(std::move(hooks), presenter_->AskedForVsync() ? refresh : 0);
    loop.Run();
    return 0;
}

std::string WindowDevice::Screenshot(const std::string& file) {
    // The composed frame as it is on the screen (brought up to date first).
    if (!presenter_->Begin()) scene_->Invalidate();
    const auto damage = scene_->Compose(Engine::Get());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the window: ") + SDL_GetError();
    } else if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = std::string("cannot write the PNG: ") + IMG_GetError();
    }
    SDL_FreeSurface(surface);
    presenter_->Present(damage);
    return error;
}

void WindowDevice::OpenAddress(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
}

void WindowDevice::SetClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace platform
