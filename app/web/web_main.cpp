// Six Rooms in a browser: the page's frame loop drives the same game as the window does.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/wiring.h"
#include "frame/startup.h"
#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sprite_atlas.h"
#include "platform/core/store.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/services/device.h"
#include "platform/web/page_pack.h"
#include "platform/web/web_device.h"
#include "platform/web/web_saves.h"
#include "state/user_data.h"

namespace {

// Only the save store is kept across visits; the log, the analytics lines and the share picture live in
// the page's memory, so the copies to the browser's storage stay small.
constexpr const char* kSavedFolder = "/save";
constexpr const char* kMemoryFolder = "/run";

struct Game {
    std::unique_ptr<platform::Store> store;
    std::unique_ptr<platform::web::WebDevice> device;
    double last = 0;
};

Game* game = nullptr;

bool Start() {
    std::filesystem::create_directories(kMemoryFolder);
    platform::Log::SetFile(std::filesystem::path(kMemoryFolder) / "log.txt");
    game->store = platform::Store::Open(std::filesystem::path(kSavedFolder) / "save.db");
    sixrooms::state::UserData::UseStore(game->store.get());
    platform::web::WebSaves::Watch(game->store.get());
    platform::Device::SetDataDir(kMemoryFolder);
    sixrooms::app::WireGame();
    sixrooms::frame::Startup::Boot({kMemoryFolder, "/resources", ""});
    platform::SpriteAtlas::SetBakedDir("/baked");

    std::string error;
    game->device = platform::web::WebDevice::Open(error);
    if (!game->device) {
        platform::Log::Error(error);
        return false;
    }
    if (auto mixer = platform::MixerAudioDevice::Open()) platform::AudioDevice::Use(std::move(mixer));
    auto* device = game->device.get();
    platform::Device::SetScreenshotter(
        [device](const std::string& file) { return device->Screenshot(file); });
    platform::Device::SetAddressOpener(&platform::web::WebDevice::OpenAddress);
    platform::Device::SetClipboardWriter(&platform::web::WebDevice::SetClipboard);
    device->SetHold(&platform::web::PagePack::Hold);
    device->SetVisibilityListener([](bool hidden) {
        if (hidden) platform::web::WebSaves::Flush();
    });
    return true;
}

void Frame() {
    if (!game->device) {
        // The saves are read in before the game reads its first key.
        if (!platform::web::WebSaves::Loaded()) return;
        if (!Start()) {
            emscripten_cancel_main_loop();
            return;
        }
        game->last = emscripten_get_now();
    }
    double now = emscripten_get_now();
    // A long stall (a tab in the background) counts as one slow frame, not a jump in game time.
    double dt = std::min(0.1, (now - game->last) / 1000.0);
    game->last = now;
    game->device->RunFrame(static_cast<float>(dt));
    platform::web::WebSaves::Poll(now / 1000.0);
}

const char* OnLeave(int, const void*, void*) {
    platform::web::WebSaves::Flush();
    return nullptr;
}

}  // namespace

int main() {
    game = new Game();
    platform::web::WebSaves::MountAndLoad(kSavedFolder);
    emscripten_set_beforeunload_callback(nullptr, &OnLeave);
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
