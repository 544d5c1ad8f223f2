// A scene and a view template from arbitrary JSON bytes, with every behaviour class of the game
// registered: the builder either makes a tree or throws its reason, and the engine loads the scene,
// places the template and runs a frame over them.
#include <cstdint>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/wiring.h"
#include "platform/core/engine.h"
#include "platform/core/template_loader.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {
namespace fs = std::filesystem;

// The game's resources with a Scenes folder whose "Fuzz" scene and "Fuzz/Template" are the input; the
// real scenes and templates stay reachable for what the behaviours load themselves.
fs::path MakeResources() {
    fs::path dir = sixrooms::fuzz::FreshScratch("scene");
    const fs::path real = SIXROOMS_RESOURCE_DIR;
    for (const auto& entry : fs::directory_iterator(real)) {
        if (entry.path().filename() != "Scenes")
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    }
    fs::create_directories(dir / "Scenes");
    for (const auto& entry : fs::directory_iterator(real / "Scenes"))
        fs::create_symlink(entry.path(), dir / "Scenes" / entry.path().filename());
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path resources = [] {
        sixrooms::fuzz::QuietLog();
        sixrooms::app::WireGame();
        return MakeResources();
    }();
    sixrooms::fuzz::WriteBytes(resources / "Scenes" / "Fuzz.json", data, size);
    sixrooms::fuzz::WriteBytes(resources / "Fuzz" / "Template.json", data, size);
    platform::TemplateLoader::ClearCache();

    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!json.is_discarded()) {
        try {
            platform::TemplateLoader::BuildScene(json);
        } catch (const std::exception&) {
        }
        try {
            platform::TemplateLoader::Build(json);
        } catch (const std::exception&) {
        }
    }

    platform::Engine::Reset();
    auto& engine = platform::Engine::Get();
    engine.SetResourceDir(resources);
    engine.GetViewport().SetScreenSize(750, 1334);
    engine.LoadSceneNow("Fuzz");
    engine.Instantiate("Fuzz/Template", nullptr);
    engine.Tick(1.f / 60.f);
    platform::Engine::Reset();
    return 0;
}
