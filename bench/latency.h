#pragma once
// Reporting shared by the write benchmarks: one timed write per repetition, so the aggregates are the
// median, p99 and worst case of single writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

// Each repetition is one timed write, so median and p99 are those of single writes.
inline constexpr int kWrites = 3000;

inline double P99(const std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// The slowest write: SQLite's automatic checkpoint (about every 1000 writes) shows up only here.
inline double Max(const std::vector<double>& samples) {
    return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}

// Reporting shared by every write benchmark here: per-write samples, aggregates only, median and p99.
inline void LatencyRuns(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kWrites)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", P99)
        ->ComputeStatistics("max", Max)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace platform
