#pragma once
// Resumable sequences: C++20 coroutines that wait frames or seconds of scaled frame time.
// Write them as member functions or free functions taking arguments by value: a coroutine lambda's
// captures die with the lambda object, long before the sequence ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Behaviour;

// A coroutine body. Create one by calling a function returning Sequence, then hand it to
// Behaviour::StartSequence (or co_await it inside another sequence to run it to its end).
class Sequence {
public:
    enum class WaitKind { None, Frame, Time };
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        std::int64_t resumeFrame = 0;
        double resumeTime = 0;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr exception;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Gives up ownership of the coroutine frame (the runner owns it from then on).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await of another sequence runs it at once and resumes the caller in the frame it ends.
    struct SubAwaiter {
        Handle sub;
        bool await_ready() const noexcept { return !sub; }
        void await_suspend(Handle caller) noexcept {
            caller.promise().waitKind = WaitKind::None;
            caller.promise().child = sub;
        }
        void await_resume() const noexcept {}
    };
    SubAwaiter operator co_await() && { return SubAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes n frames later (n <= 0: does not wait).
struct Frames {
    int count;
    bool await_ready() const noexcept { return count <= 0; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose scaled time is at least `seconds` past the current one.
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// A started sequence: the stack of coroutine frames it is running, innermost last.
class SequenceRunner {
public:
    SequenceRunner(Sequence root, Behaviour* owner);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence as far as it can go in this frame.
    void Step();
    // Ends the sequence; if it is running now, it ends when it next suspends.
    void Stop();
    bool Finished() const { return finished_; }
    // The scaled time at which it resumes when it waits for time alone; false when it waits for a frame
    // (or is ready now), so the next frame is due.
    bool WaitsUntil(double& time) const;
    Behaviour* Owner() const { return owner_; }
    void ForgetOwner() { owner_ = nullptr; }

private:
    bool Ready(const Sequence::promise_type& p) const;
    void DestroyFrames();

    std::vector<Sequence::Handle> stack_;
    Behaviour* owner_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool finished_ = false;
};

// A handle to a started sequence; reads as not running once it ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceRunner> runner) : runner_(std::move(runner)) {}
    bool Running() const {
        auto r = runner_.lock();
        return r && !r->Finished();
    }
    void Stop() const {
        if (auto r = runner_.lock()) r->Stop();
    }
    explicit operator bool() const { return Running(); }

private:
    std::weak_ptr<SequenceRunner> runner_;
};

}  // namespace platform
