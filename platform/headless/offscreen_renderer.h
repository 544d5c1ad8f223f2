#pragma once
// Headless drawing: the same scene renderer into an offscreen software surface of the screen's size,
// made only when a screenshot is asked for.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/scene_renderer.h"

namespace platform {

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the current frame and writes it as a PNG; returns an error text or "".
    std::string Screenshot(const std::string& file);

    // For checks and benchmarks: the scene renderer, the SDL renderer it draws with, and one pixel of
    // the composed frame (ARGB).
    SceneRenderer* Scene() { return scene_.get(); }
    SDL_Renderer* Renderer() { return renderer_; }
    Uint32 Pixel(int x, int y) const {
        return static_cast<const Uint32*>(surface_->pixels)[y * surface_->w + x];
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace platform
