#pragma once
// The picture pages' own file format, ".zpage": a 16-byte header ("SRPG", then little-endian uint32
// version, width and height) and one zstd frame holding the pixels row by row as B,G,R,A bytes with
// straight alpha. That is SDL_PIXELFORMAT_BGRA32, which the renderers take without converting, and it
// decodes many times faster than PNG.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, FreeSurface>;

namespace page_file {
constexpr char kMagic[4] = {'S', 'R', 'P', 'G'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::uint32_t kMaxSide = 16384;
constexpr const char* kExtension = ".zpage";
}  // namespace page_file

// The page held in these bytes as a BGRA32 surface, or null with the reason in `error`.
OwnedSurface DecodePage(const std::uint8_t* data, std::size_t size, std::string& error);
// The page in this file, or null with the reason (unreadable file or broken page) in `error`.
OwnedSurface LoadPageFile(const std::filesystem::path& file, std::string& error);

// A page's size in pixels, from its header alone.
struct PageSize {
    int w = 0, h = 0;
};
bool ReadPageSize(const std::filesystem::path& file, PageSize& size, std::string& error);
// Decodes the page in this file straight into `pixels` (rows of `pitch` bytes), which must be its
// `size`: a texture's own memory, so that the page is neither copied nor held twice. False with the
// reason when the file is unreadable, broken or not of that size.
bool LoadPageInto(const std::filesystem::path& file, PageSize size, void* pixels, int pitch,
                  std::string& error);

}  // namespace platform
