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

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace platform
