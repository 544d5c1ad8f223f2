/*
 * Packs an image into a single in-memory buffer, header first and compressed pixels after it, then
 * writes that buffer in one go. The output file is opened only once compression has succeeded, so
 * a compression error leaves an existing page untouched.
 */
#include "tools/sprite_baker/zpage_io.h"

#include <zstd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/sprite_baker/bake_error.h"

namespace sprite_baker {
namespace fs = std::filesystem;

namespace {
// Shifts out the lowest byte first, whatever the machine's own byte order: 258 becomes 2, 1, 0, 0.
// The caller must have sized out to at least at + 4.
void PutLe32(std::vector<char>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

struct FreeCCtx {
    void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};
}  // namespace

void WriteZpage(const fs::path& file, const Image& image, int level) {
    constexpr std::size_t kHeader = 16;
    // The byte count comes from px while the header takes w and h, so px must hold w * h pixels
    // for the two to agree.
    const std::size_t pixelBytes = image.px.size() * 4;
    std::vector<char> bgra(pixelBytes);
    for (std::size_t i = 0; i < image.px.size(); ++i) {
        const Rgba& p = image.px[i];
        bgra[4 * i] = static_cast<char>(p.b);
        bgra[4 * i + 1] = static_cast<char>(p.g);
        bgra[4 * i + 2] = static_cast<char>(p.r);
        bgra[4 * i + 3] = static_cast<char>(p.a);
    }

    // ZSTD_compressBound gives the worst-case frame size, so even pixels that do not shrink fit
    // behind the header.
    std::vector<char> out(kHeader + ZSTD_compressBound(pixelBytes));
    out[0] = 'S', out[1] = 'R', out[2] = 'P', out[3] = 'G';
    PutLe32(out, 4, 1);
    PutLe32(out, 8, static_cast<std::uint32_t>(image.w));
    PutLe32(out, 12, static_cast<std::uint32_t>(image.h));

    std::unique_ptr<ZSTD_CCtx, FreeCCtx> cctx(ZSTD_createCCtx());
    if (!cctx) throw BakeError(file.string() + ": cannot write the page: out of memory");
    // The frame states its size (the reader checks it against the header) and carries a checksum, so a
    // damaged page is refused rather than drawn wrong.
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_contentSizeFlag, 1);
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1);
    const std::size_t packed =
        ZSTD_compress2(cctx.get(), out.data() + kHeader, out.size() - kHeader, bgra.data(), pixelBytes);
    if (ZSTD_isError(packed))
        throw BakeError(file.string() + ": cannot write the page: " + ZSTD_getErrorName(packed));

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    // Writes just the used part of the buffer, since packed is usually well below the bound.
    stream.write(out.data(), static_cast<std::streamsize>(kHeader + packed));
    // This one test also covers a failed open or write, because the stream's error state persists
    // until the flush.
    if (!stream.flush()) throw BakeError(file.string() + ": cannot write the page");
}

}  // namespace sprite_baker
