#pragma once
// Seeded random play: taps on shown hotspots and anywhere, bag taps, arrows, pause and resume, ad
// outcomes and long waits, with the invariants checked after every event.
#include <cstdint>
#include <string>

#include "tests/reliability/game_host.h"

namespace sixrooms::reliab {

struct MonkeyRun {
    std::uint64_t seed = 1;
    long events = 20000;
    long finishEvery = 10000;  // the auto-player must finish from the state after this many events
};

// "" when every event kept the invariants; else the failure with its seed and event number.
std::string RunMonkey(GameHost& host, const MonkeyRun& run);

}  // namespace sixrooms::reliab
