#include "platform/sdl/page_file.h"

#include <zstd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

OwnedSurface Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return nullptr;
}

}  // namespace

OwnedSurface DecodePage(const std::uint8_t* data, std::size_t size, std::string& error) {
    using namespace page_file;
    if (size < kHeaderSize)
        return Fail(error, "too short for a page header (" + std::to_string(size) + " bytes)");
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return Fail(error, "not a sprite page (wrong magic)");
    const std::uint32_t version = ReadLe32(data + 4), w = ReadLe32(data + 8), h = ReadLe32(data + 12);
    if (version != kVersion) return Fail(error, "page version " + std::to_string(version) + " is not known");
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return Fail(error, "page size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range");

    const std::uint8_t* frame = data + kHeaderSize;
    const std::size_t frameSize = size - kHeaderSize;
    const std::uint64_t pixelBytes = std::uint64_t{w} * h * 4;
    const unsigned long long content = ZSTD_getFrameContentSize(frame, frameSize);
    if (content == ZSTD_CONTENTSIZE_ERROR) return Fail(error, "the pixel data is not a zstd frame");
    if (content == ZSTD_CONTENTSIZE_UNKNOWN) return Fail(error, "the pixel data does not state its size");
    if (content != pixelBytes)
        return Fail(error, "the pixel data holds " + std::to_string(content) + " bytes, not " +
                               std::to_string(pixelBytes) + " for " + std::to_string(w) + " x " +
                               std::to_string(h));
    const std::size_t frameEnd = ZSTD_findFrameCompressedSize(frame, frameSize);
    if (ZSTD_isError(frameEnd))
        return Fail(error, std::string("the pixel data is broken: ") + ZSTD_getErrorName(frameEnd));
    if (frameEnd != frameSize)
        return Fail(error,
                    "trailing data after the pixels (" + std::to_string(frameSize - frameEnd) + " bytes)");
    // Each block of a frame takes at least 4 bytes and decodes to at most ZSTD_BLOCKSIZE_MAX: a frame
    // too short for its stated size is refused before the page's memory is asked for.
    if (pixelBytes > (std::uint64_t{frameSize} / 4 + 1) * ZSTD_BLOCKSIZE_MAX)
        return Fail(error, "the pixel data is too short for " + std::to_string(pixelBytes) + " bytes");

    OwnedSurface surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                                        SDL_PIXELFORMAT_BGRA32));
    if (!surface) return Fail(error, std::string("no surface for the page: ") + SDL_GetError());
    if (static_cast<std::uint64_t>(surface->pitch) != std::uint64_t{w} * 4)
        return Fail(error, "the page's surface has rows of " + std::to_string(surface->pitch) + " bytes");
    const std::size_t got = ZSTD_decompress(surface->pixels, pixelBytes, frame, frameEnd);
    if (ZSTD_isError(got))
        return Fail(error, std::string("the pixel data is broken: ") + ZSTD_getErrorName(got));
    if (got != pixelBytes) return Fail(error, "the pixel data ends early");
    return surface;
}

OwnedSurface LoadPageFile(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return Fail(error, "cannot open the file: " + std::system_category().message(errno));
    std::error_code ec;
    const std::uintmax_t expected = std::filesystem::file_size(file, ec);
    if (ec) return Fail(error, "cannot read the file: " + ec.message());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(expected));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in.get());
    const bool atEnd = got == bytes.size() && std::fgetc(in.get()) == EOF;
    if (!atEnd || std::ferror(in.get())) return Fail(error, "cannot read the file whole");
    return DecodePage(bytes.data(), bytes.size(), error);
}

}  // namespace platform
