#include "tools/sprite_baker/png_io.h"

#include <cstring>
#include <string>

#include <png.h>

#include "tools/sprite_baker/bake_error.h"

namespace sprite_baker {
namespace fs = std::filesystem;

// libpng's simplified interface keeps its longjmp error handling to itself. With 8-bit sRGB RGBA in
// and out it stores and returns the bytes untouched: no premultiplying, no gamma.

void WritePng(const fs::path& file, const Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.w);
    png.height = static_cast<png_uint_32>(image.h);
    png.format = PNG_FORMAT_RGBA;
    static_assert(sizeof(Rgba) == 4);
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.px.data(), 0, nullptr)) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw BakeError(file.string() + ": cannot write the PNG: " + reason);
    }
}

Image ReadPng(const fs::path& file) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        throw BakeError(file.string() + ": cannot read the PNG: " + png.message);
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.px.data(), 0, nullptr)) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw BakeError(file.string() + ": cannot read the PNG: " + reason);
    }
    return image;
}

}  // namespace sprite_baker
