#pragma once
// The window size remembered between runs in window.json: {"w": W, "h": H} in window points.
#include <filesystem>

namespace platform {

struct WindowSize {
    int w = 540, h = 960;
    static constexpr int kMin = 200, kMax = 16384;  // sides outside this range are not a usable window
};

// The remembered size, or the default when there is none. A damaged file (not JSON, missing or
// non-whole sides, sizes out of range) also gives the default, with one log line saying why.
WindowSize ReadWindowSize(const std::filesystem::path& file);

}  // namespace platform
