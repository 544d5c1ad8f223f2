#include "platform/sdl/page_memory.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace platform::page_memory {
namespace {

// Every block starts with its header; 16 bytes keep the caller's part aligned as malloc's is.
struct alignas(16) Header {
    std::size_t capacity;  // bytes usable after the header
    std::size_t size;      // bytes the caller asked for
};
static_assert(sizeof(Header) == 16);

struct KeptBlocks {
    std::mutex lock;
    std::vector<Header*> blocks;
    std::size_t bytes = 0;
};
KeptBlocks& Pool() {
    static KeptBlocks* pool = new KeptBlocks;  // never destroyed: SDL may free blocks while statics go away
    return *pool;
}

thread_local bool freshHere = false;
bool installed = false;

void* Body(Header* h) {
    return h + 1;
}
Header* HeaderOf(void* block) {
    return static_cast<Header*>(block) - 1;
}

bool TooBig(std::size_t size) {
    // No object is larger than the largest pointer difference.
    return size > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) - sizeof(Header);
}

bool Fits(std::size_t capacity, std::size_t size) {
    return capacity >= size && size >= capacity / 2;
}

// A kept block that fits `size` without wasting more than half of itself, the tightest first.
Header* TakeKept(std::size_t size) {
    KeptBlocks& pool = Pool();
    std::lock_guard guard(pool.lock);
    std::size_t best = pool.blocks.size();
    for (std::size_t i = 0; i < pool.blocks.size(); ++i) {
        const std::size_t cap = pool.blocks[i]->capacity;
        if (Fits(cap, size) && (best == pool.blocks.size() || cap < pool.blocks[best]->capacity)) best = i;
    }
    if (best == pool.blocks.size()) return nullptr;
    Header* h = pool.blocks[best];
    pool.blocks.erase(pool.blocks.begin() + static_cast<std::ptrdiff_t>(best));
    pool.bytes -= h->capacity;
    return h;
}

// A page's memory in pieces of 2 MiB where the system offers them: one fault per 2 MiB instead of one
// per 4 KiB. Only the part the block will fill, so that untouched room stays free.
void AskForHugePages(void* start, std::size_t bytes) {
#if defined(MADV_HUGEPAGE) && !defined(__EMSCRIPTEN__)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + kHuge - 1) & ~(kHuge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

Header* Allocate(std::size_t size, bool zeroed) {
    if (TooBig(size)) return nullptr;
    if (size >= kLargeBlock && !freshHere) {
        if (Header* h = TakeKept(size)) {
            h->size = size;
            if (zeroed) std::memset(Body(h), 0, size);
            return h;
        }
    }
    // A large block gets a quarter more room than asked, so that a page a little larger than the one it
    // held can take it over later; room never touched costs no memory.
    const std::size_t capacity = size >= kLargeBlock && !TooBig(size + size / 4) ? size + size / 4 : size;
    auto* h = static_cast<Header*>(zeroed ? std::calloc(1, sizeof(Header) + capacity)
                                          : std::malloc(sizeof(Header) + capacity));
    if (!h) return nullptr;
    if (size >= kLargeBlock) AskForHugePages(h, sizeof(Header) + size);
    h->capacity = capacity;
    h->size = size;
    return h;
}

}  // namespace

FreshOnThisThread::FreshOnThisThread() : was_(freshHere) {
    freshHere = true;
}
FreshOnThisThread::~FreshOnThisThread() {
    freshHere = was_;
}

void* Malloc(std::size_t size) {
    Header* h = Allocate(size, false);
    return h ? Body(h) : nullptr;
}

void* Calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
    Header* h = Allocate(count * size, true);
    return h ? Body(h) : nullptr;
}

void Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    if (h->capacity >= kLargeBlock) {
        KeptBlocks& pool = Pool();
        std::lock_guard guard(pool.lock);
        if (pool.bytes + h->capacity <= kKeptAtMost) {
            pool.blocks.push_back(h);
            pool.bytes += h->capacity;
            return;
        }
    }
    std::free(h);
}

void* Realloc(void* block, std::size_t size) {
    if (!block) return Malloc(size);
    Header* h = HeaderOf(block);
    if (size <= h->capacity && (h->capacity < kLargeBlock || size >= h->capacity / 2)) {
        h->size = size;
        return block;
    }
    if (h->capacity < kLargeBlock && size < kLargeBlock) {
        if (TooBig(size)) return nullptr;
        auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + size));
        if (!moved) return nullptr;
        moved->capacity = size;
        moved->size = size;
        return Body(moved);
    }
    void* fresh = Malloc(size);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, h->size < size ? h->size : size);
    Free(block);
    return fresh;
}

void Prefault(std::size_t size) {
    if (size < kLargeBlock || !installed) return;  // without the pool the faults would be lost
    // A kept block that fits is touched again (cheap); else fresh memory takes its faults here.
    void* block = Malloc(size);
    if (!block) return;
    std::memset(block, 0, size);
    Free(block);
}

bool Holds(std::size_t size) {
    KeptBlocks& pool = Pool();
    std::lock_guard guard(pool.lock);
    for (const Header* h : pool.blocks)
        if (Fits(h->capacity, size)) return true;
    return false;
}

std::size_t Kept() {
    KeptBlocks& pool = Pool();
    std::lock_guard guard(pool.lock);
    return pool.bytes;
}

void Release() {
    std::vector<Header*> blocks;
    {
        KeptBlocks& pool = Pool();
        std::lock_guard guard(pool.lock);
        blocks.swap(pool.blocks);
        pool.bytes = 0;
    }
    // Outside the lock: allocations go on meanwhile.
    for (Header* h : blocks) std::free(h);
}

bool Install() {
#ifdef __GLIBC__
    // Mapped on their own, large blocks go back to the system when freed instead of staying in the
    // allocator's heaps (the kept ones above are the exception, and bounded).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (SDL_GetNumAllocations() > 0) return false;
    installed = SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free) == 0;
    return installed;
}

}  // namespace platform::page_memory
