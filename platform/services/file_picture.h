#pragma once
// A picture for a PNG file that is not part of a baked sheet (the share sheet shows the screenshot it
// shares). The file is given a one-picture sheet index of its own in a work folder, so the renderer draws
// it like any other picture; every call makes a fresh sheet, so a file rewritten since is drawn anew.
#include <filesystem>
#include <optional>

#include "platform/core/components.h"

namespace platform {

class FilePicture {
public:
    // The picture's name inside its sheet.
    static constexpr const char* kSprite = "Picture";
    // A picture of the PNG file, with its native size in pixels; null (logged) when the file is not a
    // readable PNG. The index goes to a new folder under `workDir`; older ones there are removed.
    static std::optional<Picture> Make(const std::filesystem::path& png,
                                       const std::filesystem::path& workDir);
    // Frees what was decoded of a picture from Make and removes its index folder; the picture draws
    // nothing afterwards.
    static void Release(const Picture& picture);
    // Width and height of a PNG file from its header, or null when it is not a PNG.
    static std::optional<Vec2> PngSize(const std::filesystem::path& png);
};

}  // namespace platform
