#pragma once
// Memory for SDL's large blocks (picture pages, their textures, decoded surfaces). Fresh memory from the
// system costs a page fault per 4 KiB on first touch, about 14 ms for one 16 MiB page here; the blocks
// of pages just freed are kept a while and handed to the next pages instead, and fresh large blocks ask
// the system for pages of 2 MiB (one fault each) where it offers them.
#include <cstddef>

namespace platform::page_memory {

// Blocks from this size on are recycled; smaller ones go straight to the C allocator.
inline constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
// At most this much freed memory (room included) is kept for reuse, about six pages; beyond it, freed
// blocks go back to the system. The page cache gives it all back once a screen's pages have settled.
inline constexpr std::size_t kKeptAtMost = std::size_t{128} << 20;

// Sets the process up for pages: large C allocations mapped on their own (so that they go back to the
// system when freed) and SDL's allocations through the functions below. Call first thing in main, before
// anything calls SDL; returns false (and changes nothing of SDL's) when SDL has allocated already.
bool Install();

// While alive, large blocks asked for on this thread come fresh from the system, leaving the kept ones
// to other threads: decoders touch fresh memory side by side, and the frame's thread gets memory that
// costs it no page faults.
class FreshOnThisThread {
public:
    FreshOnThisThread();
    ~FreshOnThisThread();
    FreshOnThisThread(const FreshOnThisThread&) = delete;
    FreshOnThisThread& operator=(const FreshOnThisThread&) = delete;

private:
    bool was_;
};

// Touches a block of `size` bytes on this thread and keeps it for the next block of about that size: a
// worker takes the page faults of a texture the frame's thread is about to make.
void Prefault(std::size_t size);

// Whether a kept block would serve a block of `size` bytes now.
bool Holds(std::size_t size);

// SDL's memory functions as installed (for tests).
void* Malloc(std::size_t size);
void* Calloc(std::size_t count, std::size_t size);
void* Realloc(void* block, std::size_t size);
void Free(void* block);
// Bytes held freed for reuse now.
std::size_t Kept();
// Gives every kept block back to the system.
void Release();

}  // namespace platform::page_memory
