#include <benchmark/benchmark.h>

#include "platform/sdl/page_memory.h"

// The game's own memory set-up for pages, then the benchmarks.
int main(int argc, char** argv) {
    platform::page_memory::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
