#include "tests/reliability/monkey.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/store.h"
#include "state/user_data.h"
#include "tests/reliability/auto_player.h"
#include "tests/reliability/invariants.h"

namespace sixrooms::reliab {
namespace {
namespace fs = std::filesystem;

// Active nodes with a hit area some part of which is on the screen.
std::vector<platform::Node*> Hotspots() {
    auto& engine = platform::Engine::Get();
    auto& vp = engine.GetViewport();
    platform::Rect screen{0, 0, static_cast<float>(vp.ScreenWidth()), static_cast<float>(vp.ScreenHeight())};
    std::vector<platform::Node*> out;
    for (auto* node : engine.ActiveNodesInDrawOrder())
        if (node->hitArea && !engine.HitRect(*node).Intersect(screen).Empty()) out.push_back(node);
    return out;
}

// In a child process, over a copy of the save, the auto-player plays on from exactly this moment;
// the monkey's own game goes on untouched.
std::string FinishInChild(GameHost& host, const fs::path& copyDir) {
    std::cout.flush();
    std::cerr.flush();
    pid_t pid = fork();
    if (pid < 0) return "cannot fork";
    if (pid == 0) {
        fs::remove_all(copyDir);
        fs::create_directories(copyDir);
        for (const char* suffix : {"", "-wal"}) {
            fs::path from = host.dataDir / (std::string("save.db") + suffix);
            if (fs::exists(from)) fs::copy_file(from, copyDir / from.filename());
        }
        // The parent's connection stays untouched; this process writes only to its copy.
        static std::unique_ptr<platform::Store> copy = platform::Store::Open(copyDir / "save.db");
        state::UserData::UseStore(copy.get());
        AutoPlayer player(host);
        std::string result = player.Finish();
        if (!result.empty()) std::cerr << result;
        std::cerr.flush();
        _exit(result.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return "the auto-player could not finish (its data folder is kept in " + copyDir.string() + ")";
}

}  // namespace

std::string RunMonkey(GameHost& host, const MonkeyRun& run) {
    std::mt19937_64 rng(run.seed);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    for (long event = 1; event <= run.events; ++event) {
        std::string what;
        int roll = pick(100);
        if (roll < 45) {
            auto spots = Hotspots();
            if (!spots.empty()) {
                platform::Node* node = spots[static_cast<size_t>(pick(static_cast<int>(spots.size())))];
                auto r = platform::Engine::Get().HitRect(*node);
                float x = r.x + r.w * static_cast<float>(pick(1000)) / 1000.f;
                float y = r.y + r.h * static_cast<float>(pick(1000)) / 1000.f;
                platform::Engine::Get().QueuePointer({platform::PointerAction::Down, x, y});
                platform::Engine::Get().QueuePointer({platform::PointerAction::Up, x, y});
                what = "frames 1\n";
            } else {
                what = "frames 5\n";
            }
        } else if (roll < 57) {
            what = "tapat " + std::to_string(pick(750) - 375) + " " + std::to_string(pick(1334) - 667) + "\n";
        } else if (roll < 67) {
            what = "bag " + std::to_string(1 + pick(6)) + "\n";
        } else if (roll < 75) {
            static const char* arrows[] = {"@OnClickLeftButton", "@OnClickRightButton", "@OnClickDownButton"};
            what = std::string("tap ") + arrows[pick(3)] + "\n";
        } else if (roll < 79) {
            what = "pause\nframes " + std::to_string(1 + pick(5)) + "\nresume\n";
        } else if (roll < 82) {
            static const char* outcomes[] = {"reward", "skip", "none"};
            what = std::string("ads ") + outcomes[pick(3)] + "\n";
        } else if (roll < 97) {
            what = "frames " + std::to_string(1 + pick(40)) + "\n";
        } else {
            what = "wait " + std::to_string(2 + pick(40)) + "\n";
        }
        host.Run(what);  // a target that is not there is no fault: the player tapped beside it
        std::string where = "seed " + std::to_string(run.seed) + ", event " + std::to_string(event) + ": ";
        if (auto faults = CheckPlayState(); !faults.empty())
            return where + faults.front() + " after " + what + DescribeState();
        if (host.slowestFrame > 0.7)
            return where + "a frame took " + std::to_string(host.slowestFrame) + " s\n" + DescribeState();
        if (event % run.finishEvery == 0 || event == run.events) {
            if (auto problem = CheckStoreFile(host.dataDir / "save.db"); !problem.empty()) return where + problem;
            std::string result = FinishInChild(host, host.dataDir.parent_path() / ("finish-" + std::to_string(event)));
            if (!result.empty()) return where + result + "\n" + DescribeState();
            std::cout << where << "the auto-player finished from here\n" << std::flush;
        }
    }
    return "";
}

}  // namespace sixrooms::reliab
