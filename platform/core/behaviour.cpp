#include "platform/core/behaviour.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

Behaviour::~Behaviour() { StopAllSequences(); }

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    // Forget finished ones so the list does not grow over a long run.
    std::erase_if(sequences_, [](const std::weak_ptr<SequenceRunner>& w) {
        auto r = w.lock();
        return !r || r->Finished();
    });
    // Listed before its first step, so that the sequence can stop itself (or all of ours) at once.
    auto runner = Engine::Get().AddRunner(std::move(sequence), this);
    sequences_.push_back(runner);
    runner->Step();
    return SequenceHandle(runner);
}

void Behaviour::StopAllSequences() {
    auto list = std::move(sequences_);
    sequences_.clear();
    for (auto& w : list) {
        if (auto r = w.lock()) {
            r->Stop();
            r->ForgetOwner();
        }
    }
}

namespace {
Sequence InvokeAfter(std::function<void()> fn, double seconds) {
    co_await Seconds{seconds};
    fn();
}
}  // namespace

SequenceHandle Behaviour::Invoke(std::function<void()> fn, double seconds) {
    return StartSequence(InvokeAfter(std::move(fn), seconds));
}

void Behaviour::RegisterOperation(const std::string& name, std::function<void()> fn) {
    operations_[name] = std::move(fn);
}

const std::function<void()>* Behaviour::FindOperation(const std::string& name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

}  // namespace platform
