/*
 * Reads a sprite page, a short header followed by one zstd frame of 4-byte pixels, and unpacks it
 * into a new surface or into memory the caller already has. Both paths read the file whole, check
 * header and frame against each other, and only then decompress, so a malformed page is mostly
 * refused before its pixels are written. A separate entry reads just the header, letting a caller
 * make a texture of the right size before the decode starts. Failures come back as a null or false
 * result with the reason in `error`, which is left alone on success.
 */
#include "platform/sdl/page_file.h"

#include <zstd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// Builds the value byte by byte, so the host's byte order and the pointer's alignment do not
// matter: 00 01 00 00 gives 256. The casts come before the shifts because a plain byte would
// promote to signed int, and a top byte of 128 or more would reach its sign bit.
std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

OwnedSurface Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return nullptr;
}

// The reason must not be empty: PageCache takes an empty error string as success.
bool Refuse(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

// A page's bytes checked whole: its size and where its pixel frame lies.
struct CheckedPage {
    std::uint32_t w = 0, h = 0;
    // Points into the caller's bytes and owns nothing, so those bytes must outlive the
    // decompression.
    const std::uint8_t* frame = nullptr;
    std::size_t frameSize = 0;
    std::uint64_t pixelBytes = 0;
};

// Checks the length before touching any field, and writes `out` only when every check has passed.
// A zero side is refused here, so later code can count on at least one pixel.
bool ReadHeader(const std::uint8_t* data, std::size_t size, PageSize& out, std::string& error) {
    using namespace page_file;
    if (size < kHeaderSize)
        return Refuse(error, "too short for a page header (" + std::to_string(size) + " bytes)");
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return Refuse(error, "not a sprite page (wrong magic)");
    const std::uint32_t version = ReadLe32(data + 4), w = ReadLe32(data + 8), h = ReadLe32(data + 12);
    if (version != kVersion)
        return Refuse(error, "page version " + std::to_string(version) + " is not known");
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return Refuse(error,
                      "page size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range");
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool Check(const std::uint8_t* data, std::size_t size, CheckedPage& page, std::string& error) {
    using namespace page_file;
    PageSize side;
    if (!ReadHeader(data, size, side, error)) return false;
    page.w = static_cast<std::uint32_t>(side.w);
    page.h = static_cast<std::uint32_t>(side.h);
    const std::uint8_t* frame = data + kHeaderSize;
    // Cannot wrap below zero: ReadHeader has already refused anything shorter than the header.
    const std::size_t frameSize = size - kHeaderSize;
    // Multiplied in 64 bits; in 32 bits, 32768 x 32768 x 4 would wrap to 0.
    const std::uint64_t pixelBytes = std::uint64_t{page.w} * page.h * 4;
    const unsigned long long content = ZSTD_getFrameContentSize(frame, frameSize);
    if (content == ZSTD_CONTENTSIZE_ERROR) return Refuse(error, "the pixel data is not a zstd frame");
    if (content == ZSTD_CONTENTSIZE_UNKNOWN) return Refuse(error, "the pixel data does not state its size");
    if (content != pixelBytes) {
        return Refuse(error, "the pixel data holds " + std::to_string(content) + " bytes, not " +
                                 std::to_string(pixelBytes) + " for " + std::to_string(page.w) + " x " +
                                 std::to_string(page.h));
    }
    // Finds where the first frame ends without decoding it. Bytes after it are refused because
    // ZSTD_decompress would otherwise be handed data beyond the frame whose size was checked.
    const std::size_t frameEnd = ZSTD_findFrameCompressedSize(frame, frameSize);
    if (ZSTD_isError(frameEnd))
        return Refuse(error, std::string("the pixel data is broken: ") + ZSTD_getErrorName(frameEnd));
    if (frameEnd != frameSize) {
        return Refuse(error,
                      "trailing data after the pixels (" + std::to_string(frameSize - frameEnd) + " bytes)");
    }
    // Each block of a frame takes at least 4 bytes and decodes to at most ZSTD_BLOCKSIZE_MAX: a frame
    // too short for its stated size is refused before the page's memory is asked for.
    if (pixelBytes > (std::uint64_t{frameSize} / 4 + 1) * ZSTD_BLOCKSIZE_MAX) {
        // A 2048 x 2048 page needs 16777216 bytes, or 128 blocks of 131072, so a frame under 508
        // bytes is refused here.
        return Refuse(error, "the pixel data is too short for " + std::to_string(pixelBytes) + " bytes");
    }
    page.frame = frame;
    page.frameSize = frameEnd;
    page.pixelBytes = pixelBytes;
    return true;
}

// `pixels` must have room for pixelBytes in rows without padding. On failure it may already be
// partly written, so the caller must discard it.
bool Decompress(const CheckedPage& page, void* pixels, std::string& error) {
    const std::size_t got = ZSTD_decompress(pixels, page.pixelBytes, page.frame, page.frameSize);
    if (ZSTD_isError(got))
        return Refuse(error, std::string("the pixel data is broken: ") + ZSTD_getErrorName(got));
    if (got != page.pixelBytes) return Refuse(error, "the pixel data ends early");
    return true;
}

bool ReadWhole(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return Refuse(error, "cannot open the file: " + std::system_category().message(errno));
    std::error_code ec;
    const std::uintmax_t expected = std::filesystem::file_size(file, ec);
    if (ec) return Refuse(error, "cannot read the file: " + ec.message());
    bytes.resize(static_cast<std::size_t>(expected));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in.get());
    // Reading one byte further must hit the end, which catches a file that grew after its size was
    // taken. An empty file passes here and is refused by the header check.
    const bool atEnd = got == bytes.size() && std::fgetc(in.get()) == EOF;
    if (!atEnd || std::ferror(in.get())) return Refuse(error, "cannot read the file whole");
    return true;
}
}  // namespace

OwnedSurface DecodePage(const std::uint8_t* data, std::size_t size, std::string& error) {
    CheckedPage page;
    if (!Check(data, size, page, error)) return nullptr;
    OwnedSurface surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(page.w), static_cast<int>(page.h),
                                                        32, SDL_PIXELFORMAT_BGRA32));
    if (!surface) return Fail(error, std::string("no surface for the page: ") + SDL_GetError());
    // The pixels are unpacked as one unbroken run, so padded rows would shift each row after the
    // first: a page 100 wide needs a pitch of exactly 400.
    if (static_cast<std::uint64_t>(surface->pitch) != std::uint64_t{page.w} * 4)
        return Fail(error, "the page's surface has rows of " + std::to_string(surface->pitch) + " bytes");
    if (!Decompress(page, surface->pixels, error)) return nullptr;
    return surface;
}

bool ReadPageSize(const std::filesystem::path& file, PageSize& size, std::string& error) {
    std::uint8_t header[page_file::kHeaderSize];
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return Refuse(error, "cannot open the file: " + std::system_category().message(errno));
    const std::size_t got = std::fread(header, 1, sizeof header, in.get());
    // A short read needs no check of its own, as ReadHeader gets the count actually read. The
    // pixel frame is not looked at, so a page that passes here can still fail to decode.
    return ReadHeader(header, got, size, error);
}

bool LoadPageInto(const std::filesystem::path& file, PageSize size, void* pixels, int pitch,
                  std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(file, bytes, error)) return false;
    CheckedPage page;
    if (!Check(bytes.data(), bytes.size(), page, error)) return false;
    // The buffer was sized from an earlier read of the header. Had the file since gone from 100 x
    // 100 to 200 x 200, 160000 bytes would be written into room for 40000.
    if (static_cast<int>(page.w) != size.w || static_cast<int>(page.h) != size.h)
        return Refuse(error, "the page changed size while it was read");
    if (static_cast<std::uint64_t>(pitch) != std::uint64_t{page.w} * 4)
        return Refuse(error, "the page's texture has rows of " + std::to_string(pitch) + " bytes");
    return Decompress(page, pixels, error);
}

OwnedSurface LoadPageFile(const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(file, bytes, error)) return nullptr;
    return DecodePage(bytes.data(), bytes.size(), error);
}

}  // namespace platform
