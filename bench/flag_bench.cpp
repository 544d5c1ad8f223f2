// One progress-flag change: the in-memory list updated and its whole string written to the store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/latency.h"
#include "platform/core/log.h"
#include "platform/core/store.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace {
using sixrooms::state::FlagModel;

// A mid-game save shared by every repetition: twenty flags already set.
struct MidGameSave {
    // The new store is handed to UserData before the flags are unloaded and set, so the setup
    // writes go to this save. Keys 4 to 23 make the twenty flags.
    MidGameSave() {
        platform::Log::SetQuiet(true);
        std::filesystem::create_directories(dir);
        store = platform::Store::Open(dir / "save.db");
        sixrooms::state::UserData::UseStore(store.get());
        FlagModel::Unload();
        for (int k = 4; k < 24; ++k) FlagModel::SetFlag(static_cast<FlagModel::Key>(k), true);
    }
    // UserData lets go of the store before it is destroyed, and the store is closed before its
    // folder is deleted.
    ~MidGameSave() {
        sixrooms::state::UserData::UseStore(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sixrooms-flag-bench-" + std::to_string(::getpid()));
    std::unique_ptr<platform::Store> store;
    bool on = true;
};

void BM_FlagModelSetFlag(benchmark::State& state) {
    // Static because every repetition calls this function again; the setup is paid once, outside
    // the timed part.
    static MidGameSave save;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        FlagModel::SetFlag(FlagModel::Key::GameClear, save.on);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        // Flipped so that each write changes the flag's value; kept in the save because a
        // repetition has just one iteration.
        save.on = !save.on;
    }
}
BENCHMARK(BM_FlagModelSetFlag)->Apply(platform::LatencyRuns);

}  // namespace
