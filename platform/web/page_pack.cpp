#include "platform/web/page_pack.h"

#include <filesystem>
#include <set>

#include "platform/core/picture_preload.h"
#include "platform/core/sprite_atlas.h"
#include "platform/sdl/scene_renderer.h"

namespace platform::web {
namespace {

// Written last into the pages pack by the build.
constexpr const char* kMarker = "pages.ready";

// The baked folder the marker was found in (the pack does not leave once it is in).
std::filesystem::path arrivedIn;
// The screen whose fade waits, and those of its pages not seen on disk yet.
std::string heldScene;
std::set<std::string> awaited;

bool OnDisk(const std::string& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

}  // namespace

bool PagePack::Arrived() {
    const auto& baked = SpriteAtlas::BakedDir();
    if (arrivedIn != baked && OnDisk((baked / kMarker).string())) arrivedIn = baked;
    return !arrivedIn.empty() && arrivedIn == baked;
}

bool PagePack::Hold() {
    if (!Arrived()) {
        if (auto next = PicturePreload::TakeRequest(); !next.empty()) {
            heldScene = next;
            awaited = SceneRenderer::ScenePages(next);
        }
        std::erase_if(awaited, OnDisk);
        if (!awaited.empty()) return true;
    }
    awaited.clear();
    if (!heldScene.empty()) {
        PicturePreload::RequestScene(heldScene);  // the renderer decodes it ahead as usual
        heldScene.clear();
    }
    return false;
}

}  // namespace platform::web
