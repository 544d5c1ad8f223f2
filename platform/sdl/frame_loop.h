#pragma once
// The window's loop. While something moves, frames follow each other at the display's rate when
// presenting waits for it, else at 60 a second; when a frame changed nothing and nothing runs every
// frame, it sleeps until the next moment something is due, waking at once on input. Game time is the
// real time that passed, so a sleep is one long frame and the countdown stays exact.
#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

class FrameLoop {
public:
    struct Hooks {
        std::function<double()> now;                       // seconds, monotonic
        std::function<void(double)> sleep;                 // a plain pause
        std::function<void(double)> waitForInput;          // a pause that ends when an event arrives
        std::function<bool(double dt, bool& drew)> frame;  // one frame of dt seconds; false: stop
        std::function<double()> dueIn;                     // real seconds until something is due (0: now)
    };
    // `refresh` is the display's interval between pictures.
    FrameLoop(Hooks hooks, double refresh);

    // Runs turns until a frame says stop.
    void Run();
    // One frame, then the pause after it. False once a frame said stop.
    bool Turn();

    static constexpr double kPaced = 1.0 / 60;
    // The longest sleep, when nothing says when it is due next: a still window wakes this often.
    static constexpr double kLongestSleep = 1.0;
    // A frame longer than this beyond what was slept (a dragged window) counts as this long.
    static constexpr double kLongestStall = 0.1;

    // What the loop knows (for checks).
    bool VsyncMeasured() const;
    double LastWait() const { return lastWait_; }

private:
    Hooks hooks_;
    double refresh_;
    double last_ = -1;
    double slept_ = 0;
    double lastWait_ = 0;
    std::vector<double> drawnCycles_;  // the latest drawn frames' lengths, without our own pauses
    std::size_t next_ = 0;
};

}  // namespace platform
