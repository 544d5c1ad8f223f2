// The game screen through the renderer the window uses without a GPU (SDL's software renderer):
//   - one whole frame drawn at 1080 x 1920, each repetition one frame (median, p99);
//   - activation, the work of the frames from the one that loads the game screen (the fade at black)
//     to the first that draws it, frames paced at 60 a second as in the window, cold (first visit) and
//     warm (again from the title);
//   - loading the game screen's sheets from the baked files: indexes read, pages decoded and made
//     textures (the decodes two at a time, as the page cache runs them).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "app/wiring.h"
#include "bench/latency.h"
#include "frame/initializer.h"
#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "media/sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sprite_atlas.h"
#include "platform/core/store.h"
#include "platform/core/template_loader.h"
#include "platform/headless/offscreen_renderer.h"
#include "platform/sdl/page_cache.h"
#include "platform/sdl/page_memory.h"
#include "platform/sdl/scene_renderer.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace {
using Clock = std::chrono::steady_clock;
using sixrooms::state::UserData;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The game as the program starts it (real resources, baked sheets, a save in memory, the fade layer),
// on a w x h screen, at the title.
struct Game {
    Game(int w, int h) : target(std::make_unique<platform::OffscreenRenderer>(w, h)) {
        platform::Log::SetQuiet(true);
        platform::Engine::Reset();
        platform::TemplateLoader::ClearCache();
        platform::SpriteAtlas::ClearCache();
        sixrooms::app::WireGame();
        auto& engine = platform::Engine::Get();
        engine.SetResourceDir(SIXROOMS_RESOURCE_DIR);
        store = platform::Store::Open("");
        UserData::UseStore(store.get());
        UserData::ResetPlayState();
        sixrooms::state::FlagModel::Unload();
        sixrooms::frame::Initializer::ResetForTests();
        sixrooms::frame::ObjectController::HideDictionary();
        sixrooms::media::Sound::ResetForTests();
        platform::SpriteAtlas::SetBakedDir(SIXROOMS_BAKED_DIR);
        sixrooms::frame::Initializer::language = "Japanese";
        engine.Instantiate("Prefabs/BlackOut", nullptr)->survivesSceneLoad = true;
        engine.GetViewport().SetScreenSize(w, h);
        platform::SpriteAtlas::SetPreferredScale(engine.GetViewport().Scale() > 1.01f ? 2 : 1);
        UserData::SetInt("TutorialFinish", 1);
        engine.LoadScene("TitleScene");
        Frames(30);
    }
    ~Game() {
        target.reset();
        platform::Engine::Reset();
        UserData::UseStore(nullptr);
    }
    // One frame of 1/60 s, composed; returns the seconds of work it took.
    double Frame() {
        auto start = Clock::now();
        platform::Engine::Get().Tick(1.f / 60);
        target->Scene()->Compose(platform::Engine::Get());
        SDL_RenderFlush(target->Renderer());
        return Seconds(start);
    }
    // Frames paced at 60 a second, as the window runs them (decodes ahead get their real time).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            double spent = Frame();
            if (spent < 1.0 / 60)
                std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent));
        }
    }
    // Changes to `scene` through the fade; returns the work from the frame that loads it to the first
    // frame that draws one of its nodes.
    double Activate(const std::string& scene) {
        auto& engine = platform::Engine::Get();
        sixrooms::frame::LayoutController::ChangeScene(scene);
        double work = 0;
        bool loaded = false;
        for (int i = 0; i < 120; ++i) {
            double spent = Frame();
            loaded |= engine.SceneName() == scene;
            if (loaded) work += spent;
            if (loaded && DrewTheScene()) return work;
            if (spent < 1.0 / 60)
                std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent));
        }
        return work;
    }
    // The last composed frame showed the screen: the fade's black is no longer opaque.
    static bool DrewTheScene() {
        const platform::Node* fade = platform::Engine::Get().FindActive("BlackOut");
        const platform::Node* black = fade ? fade->Find("Image") : nullptr;
        return !black || !black->ActiveInHierarchy() || !black->picture || black->picture->color.a < 1;
    }
    std::unique_ptr<platform::OffscreenRenderer> target;  // the window's software target
    std::unique_ptr<platform::Store> store;
};

// The game screen as played (the first visit's how-to-play popup dismissed), and with that popup up.
void BM_GameScreenFrame1080x1920(benchmark::State& state) {
    const bool popup = state.range(0) == 1;
    // Each repetition calls this again: the game is set up once per case (and left to the end of the
    // process, whose teardown of the libraries it must not outlive).
    static Game* game = nullptr;
    static int setUpFor = -1;
    if (setUpFor != state.range(0)) {
        delete game;
        game = new Game(1080, 1920);
        // The title's activation asks for the how-to-play popup again; a player who has seen it does not.
        if (!popup) UserData::SetInt("TutorialFinish", 1);
        game->Activate("GameScene");
        game->Frames(60);
        setUpFor = static_cast<int>(state.range(0));
    }
    if (popup != UserData::showPopup) state.SkipWithError("the popup is not as this case wants it");
    for (auto _ : state) {
        platform::Engine::Get().Tick(1.f / 60);
        auto start = Clock::now();
        game->target->Scene()->Draw(platform::Engine::Get());
        SDL_RenderFlush(game->target->Renderer());
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_GameScreenFrame1080x1920)
    ->ArgName("popup")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", platform::P99)
    ->Unit(benchmark::kMillisecond);

// Cold: a new game at the title, the game screen never shown. Warm: back to the title and again.
void BM_GameScreenActivation(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    for (auto _ : state) {
        Game game(540, 960);
        if (warm) {
            game.Activate("GameScene");
            game.Frames(30);
            game.Activate("TitleScene");
            game.Frames(30);
        }
        state.SetIterationTime(game.Activate("GameScene"));
    }
}
BENCHMARK(BM_GameScreenActivation)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The pages the game screen draws at 540 x 960, found once by showing it.
const std::set<std::string>& GameScreenPages() {
    static const std::set<std::string> pages = [] {
        Game game(540, 960);
        game.Activate("GameScene");
        game.Frames(30);
        return game.target->Scene()->HeldPages();
    }();
    return pages;
}

// After another screen (its pages' memory freed a moment ago, as when the title gives way), and as the
// first pages of the process (all memory fresh from the system).
void BM_GameScreenSheetsLoad(benchmark::State& state) {
    const bool first = state.range(0) == 1;
    const auto& pages = GameScreenPages();
    state.counters["pages"] = static_cast<double>(pages.size());
    for (auto _ : state) {
        platform::OffscreenRenderer target(540, 960);
        platform::SpriteAtlas::ClearCache();
        if (first) platform::page_memory::Release();
        auto start = Clock::now();
        // The indexes, as the renderer reads them for the screen's pictures.
        for (const char* sheet : {"Images/GameUI_Texture", "Images/Common_Texture", "Images/Item_Texture",
                                  "Images/Room_Texture1"})
            benchmark::DoNotOptimize(platform::SpriteAtlas::Load(sheet));
        platform::PageCache cache(target.Renderer());
        cache.Prefetch(pages);
        for (const auto& page : pages) benchmark::DoNotOptimize(cache.Texture(page));
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_GameScreenSheetsLoad)
    ->ArgName("first")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
