#pragma once
// The whole adventure ended by SIGKILL at seeded frames and store writes spread over all of it; after
// each kill the save passes SQLite's integrity check, no flag is lost, and the auto-player finishes.
#include <cstdint>
#include <string>

namespace sixrooms::reliab {

int RunKills(const std::string& work, const std::string& script, int count, std::uint64_t seed);

}  // namespace sixrooms::reliab
