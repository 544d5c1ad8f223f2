/*
 * Gets a loose PNG drawn through the sheet machinery. Make reads the size from the file's header,
 * writes a one-sprite JSON index whose page points back at the PNG, and returns a Picture that
 * names the index's folder as its sheet. The pixels are not copied, so the PNG must stay where it
 * is until it has been loaded. Release takes that Picture back and deletes the index, but leaves
 * the PNG alone.
 */
#include "platform/services/file_picture.h"

#include <array>
#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/sprite_atlas.h"

namespace platform {

std::optional<Vec2> FilePicture::PngSize(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width and height at 16 and
    // 20. A shorter file fails the read.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = 0; i < signature.size(); ++i)
        if (head[i] != signature[i]) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    // PNG stores numbers with the high byte first: 00 00 02 80 gives 640.
    auto be32 = [&head](size_t at) {
        return (static_cast<unsigned long>(head[at]) << 24) |
               (static_cast<unsigned long>(head[at + 1]) << 16) |
               (static_cast<unsigned long>(head[at + 2]) << 8) | static_cast<unsigned long>(head[at + 3]);
    };
    unsigned long w = be32(16), h = be32(20);
    // Within this limit the sizes also convert exactly to float here and back to int in Make.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Picture> FilePicture::Make(const std::filesystem::path& png,
                                         const std::filesystem::path& workDir) {
    auto size = PngSize(png);
    if (!size) {
        Log::Warning("not a readable PNG picture: " + png.string());
        return std::nullopt;
    }
    // Sheets and their pages are cached by path, so each call takes a folder name not used before in
    // this process.
    static int serial = 0;
    std::error_code ec;
    // Everything in workDir goes, so it must be a folder for these indexes alone and must not hold
    // the PNG itself. Pictures made earlier with the same workDir lose their index too.
    std::filesystem::remove_all(workDir, ec);
    std::string name = "Picture" + std::to_string(++serial);
    auto folder = std::filesystem::absolute(workDir, ec) / name;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Warning("cannot make the folder " + folder.string() + ": " + ec.message());
        return std::nullopt;
    }
    auto page = std::filesystem::absolute(png, ec);
    // One sprite covers the whole page, untrimmed. The page path is relative to the index: for
    // /tmp/w/Picture1 and /tmp/shot.png it is "../../shot.png".
    nlohmann::json index = {{"sheet", name},
                            {"scale", 1},
                            {"pages", {std::filesystem::relative(page, folder, ec).generic_string()}},
                            {"sprites",
                             {{kSprite,
                               {{"page", 0},
                                {"x", 0},
                                {"y", 0},
                                {"w", static_cast<int>(size->x)},
                                {"h", static_cast<int>(size->y)},
                                {"canvasW", size->x},
                                {"canvasH", size->y}}}}}};
    std::ofstream out(folder / (name + "@1x.json"));
    out << index.dump();
    if (!out) {
        Log::Warning("cannot write a picture index in " + folder.string());
        return std::nullopt;
    }
    Picture picture;
    picture.sheet = folder.string();  // an absolute sheet path reads from this folder, not the baked one
    picture.sprite = kSprite;
    picture.nativeSize = *size;
    return picture;
}

void FilePicture::Release(const Picture& picture) {
    // Only what Make wrote: a folder holding the one index, never a baked sheet.
    std::filesystem::path folder(picture.sheet);
    // A Picture with an empty sheet also stops here, as an empty path is not absolute.
    if (picture.sprite != kSprite || !folder.is_absolute()) return;
    SpriteAtlas::Unload(picture.sheet);
    std::error_code ec;
    if (std::filesystem::remove(folder / (folder.filename().string() + "@1x.json"), ec))
        std::filesystem::remove(folder, ec);
}

}  // namespace platform
