#pragma once
// The decoded picture pages of the renderer, by file. Pages can be decoded ahead on worker threads (the
// next screen's, while the fade runs); a page asked for before its decode is done waits for it, one
// never started is decoded on the spot. Pages no longer wanted are freed.
#include <SDL.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class PageCache {
public:
    explicit PageCache(SDL_Renderer* renderer);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // The page's texture, or null (logged once) when it cannot be read.
    SDL_Texture* Texture(const std::string& page);
    // Starts decoding the pages that are neither loaded nor under way.
    void Prefetch(const std::set<std::string>& pages);
    // Frees every page, loaded or under way, that is not in `keep`.
    void KeepOnly(const std::set<std::string>& keep);
    // The pages loaded or under way (for checks).
    std::set<std::string> Held() const;

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
    struct Decoded {
        Surface surface;
        std::string error;  // the decoder's reason when there is no surface
    };
    static Decoded Decode(const std::string& page);
    SDL_Texture* Upload(const std::string& page, Decoded decoded);
    // Frees decodes that were dropped while under way, once they are done.
    void ReapDropped(bool wait);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;  // null: the page could not be read
    std::map<std::string, std::future<Decoded>> decoding_;
    std::vector<std::future<Decoded>> dropped_;
};

}  // namespace platform
