#include "tests/reliability/kills.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>

#include "tests/reliability/child.h"
#include "tests/reliability/invariants.h"

namespace sixrooms::reliab {
namespace fs = std::filesystem;

int RunKills(const std::string& work, const std::string& script, int count, std::uint64_t seed) {
    fs::remove_all(work);
    fs::create_directories(work);
    // One whole run gives the number of frames and store writes to draw the kills from.
    fs::path data = fs::path(work) / "data";
    auto whole = RunSelf({"play", "--data", data.string(), "--script", script});
    std::smatch m;
    static const std::regex totals(R"(frames (\d+) writes (\d+))");
    if (whole.exitCode != 0 || !std::regex_search(whole.output, m, totals)) {
        std::cerr << "kills: the uninterrupted run failed:\n" << whole.output;
        return 1;
    }
    long frames = std::stol(m[1]), writes = std::stol(m[2]);
    std::mt19937_64 rng(seed);
    int failures = 0;
    for (int k = 1; k <= count; ++k) {
        // Half the kills land between frames, half between two store writes of one frame's work.
        bool atWrite = rng() % 2 == 0;
        long at = 1 + static_cast<long>(rng() % static_cast<std::uint64_t>(atWrite ? writes : frames));
        std::string what = (atWrite ? "write " : "frame ") + std::to_string(at);
        fs::remove_all(data);
        fs::path journal = fs::path(work) / "flags.txt";
        fs::remove(journal);
        auto killed = RunSelf({"play", "--data", data.string(), "--script", script, atWrite ? "--kill-write" : "--kill-frame",
                               std::to_string(at), "--journal", journal.string()});
        std::string fault;
        if (killed.signal != SIGKILL) fault = "the run was not killed:\n" + killed.output;
        if (fault.empty()) fault = CheckStoreFile(data / "save.db");
        if (fault.empty()) {
            std::vector<std::string> args = {"autoplay", "--data", data.string()};
            if (fs::exists(journal)) args.insert(args.end(), {"--flags-before", journal.string()});
            auto finish = RunSelf(args);
            if (finish.exitCode != 0) fault = finish.output;
        }
        if (fault.empty()) continue;
        ++failures;
        fs::path kept = fs::path(work) / ("failed-" + std::to_string(k));
        fs::rename(data, kept);
        std::cerr << "kill " << k << " (seed " << seed << ", " << what << "): " << fault
                  << "the data folder is kept in " << kept.string() << "\n";
    }
    std::cout << "kills: " << count << " kills over " << frames << " frames and " << writes << " writes, seed "
              << seed << ": " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace sixrooms::reliab
