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

#include "platform/sdl/page_file.h"

namespace platform {

class PageCache {
public:
    explicit PageCache(SDL_Renderer* renderer);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Decodes running at once: each holds a whole page in memory until it becomes a texture.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Without threads the decodes run in the frame that takes them: two keep that frame short.
    static constexpr std::size_t kWorkers = 2;
#else
    static constexpr std::size_t kWorkers = 4;
#endif
    // Memory kept from freed pages goes back to the system once no page has come or gone for more frames
    // than this: not in the frame that starts a screen, which it would slow, but in the one after (later,
    // the screen's first allocations come fresh beside the kept blocks and raise the peak).
    static constexpr int kReleaseAfterFrames = 1;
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
    bool Busy() const {
        return !decoding_.empty() || !preparing_.empty() || !filling_.empty() || !queued_.empty();
    }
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
    // Decode on a worker thread.
    static Decoded DecodeAside(const std::string& page);
    static std::map<std::string, std::future<Decoded>>& Early();
    SDL_Texture* Upload(const std::string& page, Decoded decoded);
    // Holds the page's texture, set up for drawing, or its failure (null, logged with `error`).
    SDL_Texture* Keep(const std::string& page, SDL_Texture* tex, const std::string& error);
    bool Known(const std::string& page) const;
    // Turns finished decodes into textures and starts queued ones.
    void Advance();
    // Frees decodes that were dropped while running, once they are done.
    void ReapDropped(bool wait);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;  // null: the page could not be read
    std::map<std::string, std::future<Decoded>> decoding_;
    std::deque<std::string> queued_;
    std::vector<std::future<Decoded>> dropped_;
    // Kept page memory being given back to the system, and the frames since pages last came or went.
    std::future<void> release_;
    int settledFrames_ = 0;
    // Pages being decoded by a worker straight into their locked texture (the software renderer's);
    // the future holds the decoder's reason when it failed.
    struct Filling {
        SDL_Texture* texture;
        std::future<std::string> done;
    };
    std::map<std::string, Filling> filling_;
    bool direct_ = false;
    // A page's size read ahead on a worker, which also faults in the memory its texture will take.
    struct Prepared {
        PageSize size;
        std::string error;
    };
    std::map<std::string, std::future<Prepared>> preparing_;
    // Whether this page goes straight into its texture (else it is decoded into a surface first).
    bool Direct(const std::string& page) const;
    static Prepared Prepare(const std::string& page);
    // Makes the page's texture, locks it and starts the decode into it; a page that cannot be read is
    // marked so.
    void StartFilling(const std::string& page, Prepared prepared);
    // Starts a page that goes straight into its texture: `ahead` of need (from the queue) or now.
    void StartDirect(const std::string& page, bool ahead);
    // Starts the decodes of every page whose preparation is done.
    void StartPrepared();
    // Waits for the decode, unlocks the texture and keeps it (or logs the failure).
    SDL_Texture* FinishFilling(std::map<std::string, Filling>::iterator it);
};

}  // namespace platform
