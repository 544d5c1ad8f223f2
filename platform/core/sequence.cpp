#include "platform/core/sequence.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Sequence::WaitKind::Frame;
    p.resumeFrame = Engine::Get().FrameCount() + 1;
}

void Frames::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = Sequence::WaitKind::Frame;
    p.resumeFrame = Engine::Get().FrameCount() + count;
}

void Seconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    // A wait always lasts at least one frame, as a zero wait would otherwise spin in this frame.
    p.waitKind = Sequence::WaitKind::Time;
    p.resumeTime = Engine::Get().Time() + seconds;
    p.resumeFrame = Engine::Get().FrameCount() + 1;
}

SequenceRunner::SequenceRunner(Sequence root, Behaviour* owner) : owner_(owner) {
    auto h = root.Release();
    if (h) {
        stack_.push_back(h);
    } else {
        finished_ = true;
    }
}

SequenceRunner::~SequenceRunner() { DestroyFrames(); }

bool SequenceRunner::WaitsUntil(double& time) const {
    if (finished_ || stack_.empty()) return false;
    const auto& p = stack_.back().promise();
    if (p.waitKind != Sequence::WaitKind::Time) return false;
    // A time wait also lasts at least one frame; that frame has passed once the engine counts past it.
    if (Engine::Get().FrameCount() < p.resumeFrame) return false;
    time = p.resumeTime;
    return true;
}

bool SequenceRunner::Ready(const Sequence::promise_type& p) const {
    auto& engine = Engine::Get();
    switch (p.waitKind) {
        case Sequence::WaitKind::None: return true;
        case Sequence::WaitKind::Frame: return engine.FrameCount() >= p.resumeFrame;
        case Sequence::WaitKind::Time:
            // The epsilon lets 18 frames of 1/60 s count as the 0.3 s they are meant to be.
            return engine.FrameCount() >= p.resumeFrame && engine.Time() + 1e-7 >= p.resumeTime;
    }
    return true;
}

void SequenceRunner::Step() {
    if (finished_ || running_) return;
    running_ = true;
    while (!stack_.empty() && !stopRequested_) {
        auto h = stack_.back();
        auto& p = h.promise();
        if (!Ready(p)) break;
        p.waitKind = Sequence::WaitKind::None;
        h.resume();
        if (h.done()) {
            if (p.exception) {
                try {
                    std::rethrow_exception(p.exception);
                } catch (const std::exception& e) {
                    Log::Error(std::string("sequence ended by an exception: ") + e.what());
                } catch (...) {
                    Log::Error("sequence ended by an unknown exception");
                }
            }
            h.destroy();
            stack_.pop_back();
            continue;  // the caller resumes in this same frame
        }
        if (p.child) {
            stack_.push_back(p.child);
            p.child = {};
            continue;  // a sub-sequence starts at once
        }
        break;
    }
    running_ = false;
    if (stopRequested_ || stack_.empty()) {
        DestroyFrames();
        finished_ = true;
    }
}

void SequenceRunner::Stop() {
    if (finished_) return;
    if (running_) {
        stopRequested_ = true;
        return;
    }
    DestroyFrames();
    finished_ = true;
}

void SequenceRunner::DestroyFrames() {
    while (!stack_.empty()) {
        auto h = stack_.back();
        stack_.pop_back();
        // An awaited child not yet pushed belongs to its parent's promise.
        if (h.promise().child) h.promise().child.destroy();
        h.destroy();
    }
}

}  // namespace platform
