#include "platform/sdl/frame_loop.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr std::size_t kCyclesMeasured = 30;
}

FrameLoop::FrameLoop(Hooks hooks, double refresh) : hooks_(std::move(hooks)), refresh_(refresh > 0 ? refresh : kPaced) {}

void FrameLoop::Run() {
    while (Turn()) {
    }
}

bool FrameLoop::VsyncMeasured() const {
    // Presenting that waits for the display makes a drawn frame last about its interval; one that does
    // not (no vsync, or a flag the driver ignores) returns at once.
    if (drawnCycles_.size() < kCyclesMeasured) return false;
    std::vector<double> sorted = drawnCycles_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2] >= 0.75 * refresh_;
}

bool FrameLoop::Turn() {
    double start = hooks_.now();
    if (last_ < 0) last_ = start;
    double dt = std::min(start - last_, slept_ + kLongestStall);
    last_ = start;
    bool drew = false;
    if (!hooks_.frame(dt, drew)) return false;
    double spent = hooks_.now() - start;
    slept_ = 0;
    lastWait_ = 0;
    if (drew) {
        if (drawnCycles_.size() < kCyclesMeasured) {
            drawnCycles_.push_back(spent);
        } else {
            drawnCycles_[next_] = spent;
            next_ = (next_ + 1) % kCyclesMeasured;
        }
    }
    double due = drew ? 0 : hooks_.dueIn();
    if (due > 0) {
        // Nothing changed and nothing runs every frame: sleep until something is due, or input.
        lastWait_ = std::min(due, kLongestSleep);
        hooks_.waitForInput(lastWait_);
        slept_ = lastWait_;
    } else if (!VsyncMeasured() && spent < kPaced) {
        lastWait_ = kPaced - spent;
        hooks_.sleep(lastWait_);
    }
    return true;
}

}  // namespace platform
