#pragma once
// The decoded picture pages of the renderer, by file. Pages can be decoded ahead, a few at a time on
// worker threads (the next screen's, while the fade runs), and are turned into textures as soon as they
// are done; a page asked for before that waits for its decode, or is decoded on the spot. Pages no
// longer wanted are freed.
#include <SDL.h>

#include <deque>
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

    // Decodes running at once: each holds a whole page in memory until it becomes a texture.
    static constexpr std::size_t kWorkers = 2;
    // Starts decoding pages before there is a renderer (the first screen's, while the window opens);
    // the next PageCache made takes them over.
    static void DecodeEarly(const std::set<std::string>& pages);

    // The page's texture, or null (logged once) when it cannot be read.
    SDL_Texture* Texture(const std::string& page);
    // Queues the pages that are neither loaded nor on their way for decoding ahead.
    void Prefetch(const std::set<std::string>& pages);
    // Turns finished decodes into textures and starts queued ones (once a frame).
    void Pump();
    // Frees every page, loaded or on its way, that is not in `keep`.
    void KeepOnly(const std::set<std::string>& keep);
    // Pages are decoding or queued.
    bool Busy() const { return !decoding_.empty() || !queued_.empty(); }
    // The pages loaded or on their way (for checks).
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
    static std::map<std::string, std::future<Decoded>>& Early();
    SDL_Texture* Upload(const std::string& page, Decoded decoded);
    bool Known(const std::string& page) const;
    // Frees decodes that were dropped while running, once they are done.
    void ReapDropped(bool wait);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;  // null: the page could not be read
    std::map<std::string, std::future<Decoded>> decoding_;
    std::deque<std::string> queued_;
    std::vector<std::future<Decoded>> dropped_;
};

}  // namespace platform
