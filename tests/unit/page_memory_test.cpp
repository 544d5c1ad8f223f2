// Large blocks freed by pages are kept for the next pages; the rest behaves as malloc does.
#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sdl/page_cache.h"
#include "platform/sdl/page_memory.h"

namespace pm = platform::page_memory;

namespace {

constexpr std::size_t kPage = std::size_t{16} << 20;

class PageMemory : public ::testing::Test {
protected:
    void SetUp() override { pm::Release(); }
    void TearDown() override { pm::Release(); }
};

TEST_F(PageMemory, AFreedPageIsKeptForTheNextOfAboutItsSize) {
    void* first = pm::Malloc(kPage);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, kPage);
    pm::Free(first);
    EXPECT_GE(pm::Kept(), kPage);
    EXPECT_TRUE(pm::Holds(kPage + 4096));
    // A block far smaller does not take it (it would hold a page's memory for a little).
    EXPECT_FALSE(pm::Holds(kPage / 4));
    void* small = pm::Malloc(kPage / 4);
    EXPECT_NE(small, first);
    pm::Free(small);
    // A slightly larger page takes it over.
    void* second = pm::Malloc(kPage + 4096);
    EXPECT_EQ(second, first);
    pm::Free(second);
    pm::Release();
    EXPECT_EQ(pm::Kept(), 0u);
    EXPECT_FALSE(pm::Holds(kPage));
}

TEST_F(PageMemory, KeptMemoryStaysBoundedAndCallocClearsWhatItReuses) {
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(pm::Malloc(kPage));
    for (void* b : blocks) {
        std::memset(b, 0xAB, kPage);
        pm::Free(b);
    }
    EXPECT_LE(pm::Kept(), pm::kKeptAtMost);
    EXPECT_GT(pm::Kept(), 0u);
    auto* zeroed = static_cast<std::uint8_t*>(pm::Calloc(kPage / 8, 8));
    ASSERT_NE(zeroed, nullptr);
    for (std::size_t i = 0; i < kPage; i += 4093) ASSERT_EQ(zeroed[i], 0) << i;
    pm::Free(zeroed);
    EXPECT_EQ(pm::Calloc(SIZE_MAX / 2, 4), nullptr) << "an overflowing count times size";
}

TEST_F(PageMemory, ReallocKeepsTheContentsAcrossSizes) {
    auto* p = static_cast<char*>(pm::Malloc(10));
    std::memcpy(p, "abcdefghi", 10);
    for (std::size_t size : {std::size_t{100}, kPage, kPage * 2, std::size_t{20}, std::size_t{5}}) {
        p = static_cast<char*>(pm::Realloc(p, size));
        ASSERT_NE(p, nullptr) << size;
        EXPECT_EQ(std::memcmp(p, "abcde", 5), 0) << size;
    }
    pm::Free(p);
    void* fresh = pm::Realloc(nullptr, 64);
    EXPECT_NE(fresh, nullptr);
    pm::Free(fresh);
    pm::Free(nullptr);
}

TEST_F(PageMemory, AThreadAskingForFreshMemoryLeavesTheKeptBlocksAlone) {
    void* kept = pm::Malloc(kPage);
    pm::Free(kept);
    void* onWorker = nullptr;
    std::thread([&onWorker] {
        pm::FreshOnThisThread fresh;
        onWorker = pm::Malloc(kPage);
    }).join();
    EXPECT_NE(onWorker, kept);
    EXPECT_TRUE(pm::Holds(kPage));
    pm::Free(onWorker);
}

// The flags the system keeps for the mapping that holds `address` ("hg": huge pages asked for), or
// empty when it does not say.
std::string MappingFlags(const void* address) {
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2 && line.find('-') < 17) {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return "";
}

// Where the system offers pages of 2 MiB, a large block asks for them: one fault per 2 MiB.
TEST_F(PageMemory, ALargeBlockAsksForHugePagesWhereTheSystemOffersThem) {
    std::ifstream offered("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(offered, modes);
    if (modes.find("[never]") != std::string::npos || modes.empty()) GTEST_SKIP() << "no huge pages here";
    auto* block = static_cast<char*>(pm::Malloc(kPage));
    ASSERT_NE(block, nullptr);
    const std::string flags = MappingFlags(block + kPage / 2);
    if (flags.empty()) GTEST_SKIP() << "the system does not list the flags of its mappings";
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    void* small = pm::Malloc(kPage / 64);  // below a large block: left as the C allocator gives it
    EXPECT_EQ(MappingFlags(static_cast<char*>(small) + 4096).find(" hg"), std::string::npos);
    pm::Free(small);
    pm::Free(block);
}

// The page cache gives kept memory back only once its pages have settled for a few frames: given back
// in the frame that starts a screen, it would slow that frame.
TEST_F(PageMemory, ThePageCacheGivesKeptMemoryBackOnlyOnceItsPagesHaveSettled) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        platform::PageCache cache(renderer);
        pm::Free(pm::Malloc(kPage));  // a page just freed
        for (int frame = 0; frame < platform::PageCache::kReleaseAfterFrames; ++frame) cache.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time for a worker to give it back
        EXPECT_GE(pm::Kept(), kPage) << "given back too soon";
        cache.Pump();
        for (int i = 0; i < 200 && pm::Kept() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(pm::Kept(), 0u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
