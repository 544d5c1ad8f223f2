#include "tests/reliability/game_host.h"

#include <chrono>
#include <sstream>

#include "app/wiring.h"
#include "frame/script_commands.h"
#include "frame/startup.h"
#include "game/game_script_commands.h"
#include "platform/core/engine.h"
#include "platform/core/sprite_atlas.h"
#include "platform/core/system.h"
#include "platform/services/device.h"
#include "services/services.h"

namespace sixrooms::reliab {

bool GameHost::Start(const std::filesystem::path& folder, const std::string& language) {
    dataDir = folder;
    store_ = frame::Startup::OpenSaveData(dataDir);
    if (!store_) return false;
    platform::Device::SetDataDir(dataDir);
    app::WireGame();
    frame::Startup::Boot({dataDir, {}, language});
    services::SetVideoOutcome("reward");
    platform::SpriteAtlas::SetBakedDir(SIXROOMS_BAKED_DIR);
    auto& engine = platform::Engine::Get();
    engine.GetViewport().SetScreenSize(750, 1334);
    driver_.runFrame = [this, &engine] {
        auto begin = std::chrono::steady_clock::now();
        if (!platform::System::Paused()) engine.Tick(static_cast<float>(driver_.step));
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (took > slowestFrame) slowestFrame = took;
        ++frames;
        if (afterFrame) afterFrame();
    };
    driver_.settled = frame::GameSettled;
    platform::RegisterEngineCommands(runner_, driver_);
    frame::RegisterGameCommands(runner_);
    services::RegisterServiceCommands(runner_);
    game::RegisterGameScreenCommands(runner_, driver_);
    return true;
}

std::string GameHost::Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    int rc = runner_.Run(in, "step", errors);
    return rc == 0 ? "" : errors.str().empty() ? "exit " + std::to_string(rc) : errors.str();
}

}  // namespace sixrooms::reliab
