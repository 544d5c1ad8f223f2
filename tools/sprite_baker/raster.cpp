#include "tools/sprite_baker/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "tools/sprite_baker/bake_error.h"

namespace sprite_baker {
namespace fs = std::filesystem;

namespace {
// The largest canvas side we agree to draw, in pixels; cairo itself stops at 32767.
constexpr int kMaxSidePixels = 16384;

// librsvg's messages can span lines (XML errors do); the baker reports on one line.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string TakeError(GError* error) {
    std::string text = error && error->message ? OneLine(error->message) : "unknown error";
    if (error) g_error_free(error);
    return text;
}
}  // namespace

struct SvgPicture::Handle {
    RsvgHandle* rsvg = nullptr;
    ~Handle() {
        if (rsvg) g_object_unref(rsvg);
    }
};

SvgPicture::SvgPicture(const fs::path& file, std::optional<CanvasSize> fallback)
    : file_(file), handle_(std::make_unique<Handle>()) {
    GError* error = nullptr;
    handle_->rsvg = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle_->rsvg) throw BakeError(file.string() + ": " + TakeError(error));
    // Physical units (mm, in, pt) in a picture count at the usual 96 per inch.
    rsvg_handle_set_dpi(handle_->rsvg, 96.0);

    double w = 0, h = 0;
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle_->rsvg, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle_->rsvg, &w, &h)) {
        canvas_ = {w, h};
    } else if (hasViewBox) {
        canvas_ = {viewBox.width, viewBox.height};
    } else if (fallback) {
        canvas_ = *fallback;
    } else {
        throw BakeError(file.string() +
                        ": has no size; give the <svg> a width and height (or a viewBox), or give the "
                        "sheet a \"canvas\" in sheet.json");
    }
    if (!(canvas_.w > 0 && canvas_.h > 0))
        throw BakeError(file.string() + ": its canvas is empty (" + std::to_string(canvas_.w) + " x " +
                        std::to_string(canvas_.h) + ")");
}

SvgPicture::~SvgPicture() = default;

Image SvgPicture::Render(int scale) const {
    // A whisker below the next whole pixel still counts as that pixel, so 750 * 2 is 1500, not 1501.
    const double pw = std::ceil(canvas_.w * scale - 1e-6), ph = std::ceil(canvas_.h * scale - 1e-6);
    if (pw > kMaxSidePixels || ph > kMaxSidePixels)
        throw BakeError(file_.string() + ": its canvas is too large at scale " + std::to_string(scale) +
                        " (" + std::to_string(static_cast<long>(pw)) + " x " +
                        std::to_string(static_cast<long>(ph)) + " pixels)");
    const int w = static_cast<int>(pw), h = static_cast<int>(ph);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw BakeError(file_.string() + ": cannot make a " + std::to_string(w) + " x " + std::to_string(h) +
                        " drawing surface");
    }
    // Scale the drawing rather than the viewport: an SVG without a viewBox would not stretch to fit.
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport{0, 0, canvas_.w, canvas_.h};
    GError* error = nullptr;
    const gboolean drawn = rsvg_handle_render_document(handle_->rsvg, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!drawn) {
        cairo_surface_destroy(surface);
        throw BakeError(file_.string() + ": " + TakeError(error));
    }
    cairo_surface_flush(surface);

    // Cairo keeps native-endian 0xAARRGGBB words with the colour premultiplied by alpha; the pages want
    // straight alpha.
    Image image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, sizeof word);
            const unsigned a = word >> 24;
            if (a == 0) continue;
            auto straight = [a](unsigned c) {
                return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
            };
            image.at(x, y) = {straight((word >> 16) & 0xff), straight((word >> 8) & 0xff),
                              straight(word & 0xff), static_cast<std::uint8_t>(a)};
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

Trimmed Trim(const Image& picture) {
    int left = picture.w, top = picture.h, right = -1, bottom = -1;
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            if (picture.at(x, y).a == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {{0, 0, 1, 1}, Image(1, 1)};
    Trimmed out{{left, top, right - left + 1, bottom - top + 1}, Image(right - left + 1, bottom - top + 1)};
    for (int y = 0; y < out.rect.h; ++y)
        for (int x = 0; x < out.rect.w; ++x) out.image.at(x, y) = picture.at(left + x, top + y);
    return out;
}

Rect OpaqueCover(const Image& picture) {
    // Row by row, the height of the opaque run ending at each column; the largest rectangle under that
    // histogram (a stack of rising bars) is the largest ending on this row.
    Rect best;
    std::vector<int> height(static_cast<std::size_t>(picture.w) + 1, 0);
    std::vector<int> stack;
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            auto& h = height[static_cast<std::size_t>(x)];
            h = picture.at(x, y).a == 255 ? h + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= picture.w; ++x) {
            const int h = height[static_cast<std::size_t>(x)];  // the sentinel column is always 0
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= h) {
                const int top = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (static_cast<long long>(top) * (x - left) > static_cast<long long>(best.w) * best.h)
                    best = {left, y - top + 1, x - left, top};
            }
            stack.push_back(x);
        }
    }
    return best;
}

void BleedIntoTransparent(Image& picture) {
    // A visible pixel, or a transparent one that took a colour in an earlier pass.
    auto coloured = [](const Rgba& p) { return p.a != 0 || p.r != 0 || p.g != 0 || p.b != 0; };
    // Two rings are enough for linear filtering at any scale the game draws at.
    for (int pass = 0; pass < 2; ++pass) {
        const Image source = picture;
        for (int y = 0; y < picture.h; ++y) {
            for (int x = 0; x < picture.w; ++x) {
                if (coloured(source.at(x, y))) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= picture.w || ny >= picture.h) continue;
                        const Rgba& p = source.at(nx, ny);
                        if (!coloured(p)) continue;
                        r += p.r, g += p.g, b += p.b, ++n;
                    }
                }
                if (n == 0) continue;
                picture.at(x, y) = {static_cast<std::uint8_t>((r + n / 2) / n),
                                    static_cast<std::uint8_t>((g + n / 2) / n),
                                    static_cast<std::uint8_t>((b + n / 2) / n), 0};
            }
        }
    }
}

}  // namespace sprite_baker
