#include "platform/sdl/page_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#ifdef SIXROOMS_HAVE_ZSTD
#include "platform/sdl/page_file.h"
#endif

namespace platform {
namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build without threads decodes a page when the frame takes it, at most kWorkers a frame.
constexpr std::launch kDecodeLaunch = std::launch::deferred;
#else
constexpr std::launch kDecodeLaunch = std::launch::async;
#endif

template <typename T>
bool Ready(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}
}  // namespace

PageCache::PageCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // The decoder's libraries are set up here, once, before any worker thread uses them.
    IMG_Init(IMG_INIT_PNG);
    decoding_ = std::move(Early());
    Early().clear();
}

std::map<std::string, std::future<PageCache::Decoded>>& PageCache::Early() {
    static std::map<std::string, std::future<Decoded>> early;
    return early;
}

void PageCache::DecodeEarly(const std::set<std::string>& pages) {
    IMG_Init(IMG_INIT_PNG);
    for (const auto& page : pages)
        if (!Early().count(page) && Early().size() < kWorkers)
            Early()[page] = std::async(std::launch::async, &PageCache::Decode, page);
}

PageCache::~PageCache() {
    for (auto& [page, decode] : decoding_) decode.wait();
    decoding_.clear();
    ReapDropped(true);
    for (auto& [page, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
}

PageCache::Decoded PageCache::Decode(const std::string& page) {
#ifdef SIXROOMS_HAVE_ZSTD
    if (page.ends_with(page_file::kExtension)) {
        Decoded d;
        d.surface.reset(LoadPageFile(page, d.error).release());
        return d;
    }
#endif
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

bool PageCache::Known(const std::string& page) const {
    return textures_.count(page) || decoding_.count(page) ||
           std::find(queued_.begin(), queued_.end(), page) != queued_.end();
}

SDL_Texture* PageCache::Texture(const std::string& page) {
    if (auto it = textures_.find(page); it != textures_.end()) return it->second;
    if (auto it = decoding_.find(page); it != decoding_.end()) {
        Decoded decoded = it->second.get();
        decoding_.erase(it);
        return Upload(page, std::move(decoded));
    }
    std::erase(queued_, page);
    return Upload(page, Decode(page));
}

void PageCache::Prefetch(const std::set<std::string>& pages) {
    for (auto& page : pages)
        if (!Known(page)) queued_.push_back(page);
    Pump();
}

void PageCache::Pump() {
    ReapDropped(false);
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (!Ready(it->second)) {
            ++it;
            continue;
        }
        Upload(it->first, it->second.get());
        it = decoding_.erase(it);
    }
    while (!queued_.empty() && decoding_.size() < kWorkers) {
        std::string page = std::move(queued_.front());
        queued_.pop_front();
        decoding_[page] = std::async(kDecodeLaunch, &PageCache::Decode, page);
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
        // A deferred decode never taken is dropped without running; a running one is reaped later.
        if (kDecodeLaunch == std::launch::async) dropped_.push_back(std::move(it->second));
        it = decoding_.erase(it);
    }
    std::erase_if(queued_, [&keep](const std::string& page) { return !keep.count(page); });
    Pump();
}

std::set<std::string> PageCache::Held() const {
    std::set<std::string> held(queued_.begin(), queued_.end());
    for (auto& [page, tex] : textures_) held.insert(page);
    for (auto& [page, decode] : decoding_) held.insert(page);
    return held;
}

void PageCache::ReapDropped(bool wait) {
    std::erase_if(dropped_, [wait](std::future<Decoded>& f) {
        if (!wait && !Ready(f)) return false;
        f.get();  // the surface is freed here
        return true;
    });
}

}  // namespace platform
