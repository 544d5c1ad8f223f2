/*
 * Draws the engine's scene in software into a memory surface and saves that surface as a PNG on
 * request.
 */
#include "platform/headless/offscreen_renderer.h"

#include <SDL_image.h>

namespace platform {

// Each stage needs the one before it, so any failure leaves scene_ null, which Screenshot tests.
OffscreenRenderer::OffscreenRenderer(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) scene_ = std::make_unique<SceneRenderer>(renderer_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Teardown runs in reverse: the scene uses the renderer, which draws into the surface.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::string OffscreenRenderer::Screenshot(const std::string& file) {
    if (!scene_) return std::string("no offscreen renderer: ") + SDL_GetError();
    scene_->Draw(Engine::Get());
    // Presenting flushes queued drawing into surface_ before it is saved.
    SDL_RenderPresent(renderer_);
    if (IMG_SavePNG(surface_, file.c_str()) != 0) return std::string("cannot write the PNG: ") + IMG_GetError();
    return "";
}

}  // namespace platform
