// A sprite page read from arbitrary bytes: it decodes or is refused with a reason, and a decoded page
// is a whole BGRA surface of the size its header gives, every pixel of it readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/page_file.h"

namespace {
// A broken promise of the code under test: said on standard error, then a crash the fuzzer keeps.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    platform::OwnedSurface page = platform::DecodePage(data, size, error);
    if (!page) {
        Require(!error.empty(), "a refused page comes with a reason");
        return 0;
    }
    Require(size >= platform::page_file::kHeaderSize, "a decoded page had a header");
    Require(page->w == static_cast<int>(Le32(data + 8)) && page->h == static_cast<int>(Le32(data + 12)),
            "a decoded page has the header's size");
    Require(page->format->format == SDL_PIXELFORMAT_BGRA32, "a decoded page is BGRA");
    Require(page->pitch == page->w * 4, "a decoded page's rows are packed");
    // Every byte read once, so that the sanitizer sees a surface shorter than its size.
    const auto* bytes = static_cast<const std::uint8_t*>(page->pixels);
    unsigned sum = 0;
    for (std::size_t i = 0, n = static_cast<std::size_t>(page->pitch) * page->h; i < n; ++i) sum += bytes[i];
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
