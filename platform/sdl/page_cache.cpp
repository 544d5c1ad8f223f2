#include "platform/sdl/page_cache.h"

#include <SDL_image.h>

#include <chrono>

#include "platform/core/log.h"

namespace platform {

PageCache::PageCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // The decoder's libraries are set up here, once, before any worker thread uses them.
    IMG_Init(IMG_INIT_PNG);
}

PageCache::~PageCache() {
    for (auto& [page, decode] : decoding_) decode.wait();
    decoding_.clear();
    ReapDropped(true);
    for (auto& [page, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
}

PageCache::Decoded PageCache::Decode(const std::string& page) {
    Decoded d{Surface(IMG_Load(page.c_str())), {}};
    if (!d.surface) d.error = IMG_GetError();  // the error text is per thread: taken here
    return d;
}

SDL_Texture* PageCache::Upload(const std::string& page, Decoded decoded) {
    SDL_Texture* tex =
        decoded.surface ? SDL_CreateTextureFromSurface(renderer_, decoded.surface.get()) : nullptr;
    if (!tex) {
        Log::Error("cannot load sprite page " + page + ": " +
                   (decoded.surface ? SDL_GetError() : decoded.error));
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    textures_[page] = tex;
    return tex;
}

SDL_Texture* PageCache::Texture(const std::string& page) {
    if (auto it = textures_.find(page); it != textures_.end()) return it->second;
    if (auto it = decoding_.find(page); it != decoding_.end()) {
        Decoded decoded = it->second.get();
        decoding_.erase(it);
        return Upload(page, std::move(decoded));
    }
    return Upload(page, Decode(page));
}

void PageCache::Prefetch(const std::set<std::string>& pages) {
    ReapDropped(false);
    for (auto& page : pages) {
        if (textures_.count(page) || decoding_.count(page)) continue;
        decoding_[page] = std::async(std::launch::async, &PageCache::Decode, page);
    }
}

void PageCache::KeepOnly(const std::set<std::string>& keep) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second) SDL_DestroyTexture(it->second);
        it = textures_.erase(it);
    }
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        dropped_.push_back(std::move(it->second));
        it = decoding_.erase(it);
    }
    ReapDropped(false);
}

std::set<std::string> PageCache::Held() const {
    std::set<std::string> held;
    for (auto& [page, tex] : textures_) held.insert(page);
    for (auto& [page, decode] : decoding_) held.insert(page);
    return held;
}

void PageCache::ReapDropped(bool wait) {
    std::erase_if(dropped_, [wait](std::future<Decoded>& f) {
        if (!wait && f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        f.get();  // the surface is freed here
        return true;
    });
}

}  // namespace platform
