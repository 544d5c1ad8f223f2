#include "platform/web/page_pack.h"

#include <emscripten.h>

#include <filesystem>

#include "platform/core/picture_preload.h"

namespace platform::web {
namespace {

// Written last into the pages pack by the build.
constexpr const char* kMarker = "/baked/pages.ready";
// The scene whose pictures come in the first pack (tools/web/stage_packs.py).
constexpr const char* kTitleScene = "TitleScene";

std::string heldScene;
bool arrived = false;

// clang-format off
EM_JS(void, web_show_loading, (int loading), {
    document.body.classList.toggle('loading', !!loading);
});
// clang-format on

}  // namespace

bool PagePack::Arrived() {
    if (!arrived) arrived = std::filesystem::exists(kMarker);
    return arrived;
}

bool PagePack::Hold() {
    if (Arrived()) {
        if (!heldScene.empty()) {
            PicturePreload::RequestScene(heldScene);  // the renderer decodes it ahead as usual
            heldScene.clear();
            web_show_loading(0);
        }
        return false;
    }
    if (auto next = PicturePreload::TakeRequest(); !next.empty()) {
        if (next == kTitleScene) {
            // The title pack carries the title's pages: nothing to wait for, the renderer may go ahead.
            PicturePreload::RequestScene(next);
            return false;
        }
        heldScene = next;
        web_show_loading(1);
    }
    return !heldScene.empty();
}

}  // namespace platform::web
