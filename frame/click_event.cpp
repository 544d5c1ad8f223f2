#include "frame/click_event.h"

#include "frame/black_out_controller.h"
#include "platform/core/log.h"

namespace sixrooms::frame {
namespace {
ClickEvent::InputLockQuery gInputLock = nullptr;
}

void ClickEvent::SetInputLock(InputLockQuery query) {
    gInputLock = query;
}
bool ClickEvent::InputLocked() {
    return gInputLock && gInputLock();
}

template <>
std::string OnPointerClickEvent::ClassName() const { return "OnPointerClickEvent"; }
template <>
std::string OnPointerPressEvent::ClassName() const { return "OnPointerPressEvent"; }
template <>
std::string OnPointerUpEvent::ClassName() const { return "OnPointerUpEvent"; }
template <>
std::string OnPointerEnterEvent::ClassName() const { return "OnPointerEnterEvent"; }
template <>
std::string OnPointerExitEvent::ClassName() const { return "OnPointerExitEvent"; }

void ClickEventBase::OnEnable() { firstClickWaitCoroutine = StartSequence(FirstClickWaitSequence()); }

void ClickEventBase::OnDisable() {
    antiChainClickCoroutine.Stop();
    antiHighSpeedClickCoroutine.Stop();
    firstClickWaitCoroutine.Stop();
    firstClickWait = false;
    antiChainClick = false;
    antiHighSpeedClick = false;
}

platform::Sequence ClickEventBase::FirstClickWaitSequence() {
    firstClickWait = true;
    co_await platform::Seconds{firstClickWaitWait};
    firstClickWait = false;
}

platform::Sequence ClickEventBase::AntiChainClickSequence() {
    antiChainClick = true;
    co_await platform::Seconds{antiChainClickWait};
    antiChainClick = false;
}

platform::Sequence ClickEventBase::AntiHighSpeedClickSequence() {
    antiHighSpeedClick = true;
    co_await platform::Frames{3};
    antiHighSpeedClick = false;
}

void ClickEventBase::MainAction(const platform::PointerEvent&) {
    if (firstClickWait) {
        platform::Log::Warning(ClickEvent::kFirstClickWaitLog);
        return;
    }
    if (antiChainClick) {
        platform::Log::Warning(ClickEvent::kAntiChainClickLog);
        return;
    }
    if (antiHighSpeedClick) {
        platform::Log::Warning(ClickEvent::kAntiHighSpeedClickLog);
        return;
    }
    if (BlackOutController::isBlackOuting) {
        platform::Log::Warning(ClickEvent::kBlackOutLog);
        return;
    }
    if (ClickEvent::InputLocked()) {
        platform::Log::Warning(ClickEvent::kInputLockLog);
        return;
    }
    if (!enableChainClick) antiChainClickCoroutine = StartSequence(AntiChainClickSequence());
    antiHighSpeedClickCoroutine = StartSequence(AntiHighSpeedClickSequence());
    // Actions that change the registrations affect only later taps.
    auto actions = action;
    for (auto& [id, fn] : actions) {
        if (fn) fn();
    }
}

void ClickEventBase::SetAction(int uniqueId, std::function<void()> fn) {
    for (auto& entry : action) {
        if (entry.first == uniqueId) {
            entry.second = std::move(fn);
            return;
        }
    }
    action.emplace_back(uniqueId, std::move(fn));
}

template <class Handler>
void ClickEvent::Register(platform::Node* obj, Action fn, bool enableChainClick, int uniqueId) {
    if (!obj) {
        platform::Log::Error("a tap was registered on a missing node");
        return;
    }
    if (!obj->hitArea) {
        obj->hitArea = platform::HitArea{};
        if (obj->size.x <= 0 && obj->picture) obj->size = obj->picture->nativeSize;
    }
    auto* handler = obj->GetBehaviour<Handler>();
    if (!handler) handler = obj->AddBehaviour<Handler>();
    handler->SetAction(uniqueId, std::move(fn));
    handler->enableChainClick = enableChainClick;
}

void ClickEvent::SetOnClickEvent(platform::Node* obj, Action a, bool chain, int id) {
    Register<OnPointerClickEvent>(obj, std::move(a), chain, id);
}
void ClickEvent::SetOnPressEvent(platform::Node* obj, Action a, bool chain, int id) {
    Register<OnPointerPressEvent>(obj, std::move(a), chain, id);
}
void ClickEvent::SetOnReleaseEvent(platform::Node* obj, Action a, bool chain, int id) {
    Register<OnPointerUpEvent>(obj, std::move(a), chain, id);
}
void ClickEvent::SetOnEnterEvent(platform::Node* obj, Action a, bool chain, int id) {
    Register<OnPointerEnterEvent>(obj, std::move(a), chain, id);
}
void ClickEvent::SetOnExitEvent(platform::Node* obj, Action a, bool chain, int id) {
    Register<OnPointerExitEvent>(obj, std::move(a), chain, id);
}

}  // namespace sixrooms::frame
