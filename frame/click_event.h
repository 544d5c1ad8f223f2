#pragma once
// Guarded taps on view spots: a handler behaviour per pointer-event kind that runs registered actions
// only after the start-up wait, the one-second block, the three-frame block and the fade let it through.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"

namespace sixrooms::frame {

class ClickEventBase : public platform::Behaviour {
public:
    // Registered actions by unique id, in the order the ids were first added.
    std::vector<std::pair<int, std::function<void()>>> action;
    bool enableChainClick = false;
    bool antiChainClick = false;

    static constexpr double antiChainClickWait = 1.0;
    static constexpr double firstClickWaitWait = 0.3;

    void OnEnable() override;
    void OnDisable() override;
    // Runs the guards, then every registered action.
    void MainAction(const platform::PointerEvent& eventData);
    void SetAction(int uniqueId, std::function<void()> fn);

    bool FirstClickWait() const { return firstClickWait; }
    bool AntiHighSpeedClick() const { return antiHighSpeedClick; }
    // The kind of pointer event this handler takes.
    virtual platform::PointerKind Kind() const = 0;
    bool HandlesPointer(platform::PointerKind kind) const override { return kind == Kind(); }
    void OnPointer(platform::PointerKind, const platform::PointerEvent& event) override { MainAction(event); }

private:
    platform::Sequence FirstClickWaitSequence();
    platform::Sequence AntiChainClickSequence();
    platform::Sequence AntiHighSpeedClickSequence();

    bool antiHighSpeedClick = false;
    bool firstClickWait = false;
    platform::SequenceHandle antiChainClickCoroutine;
    platform::SequenceHandle antiHighSpeedClickCoroutine;
    platform::SequenceHandle firstClickWaitCoroutine;
};

template <platform::PointerKind K>
class PointerEventHandler : public ClickEventBase {
public:
    platform::PointerKind Kind() const override { return K; }
    std::string ClassName() const override;
};

using OnPointerClickEvent = PointerEventHandler<platform::PointerKind::Click>;
using OnPointerPressEvent = PointerEventHandler<platform::PointerKind::Down>;
using OnPointerUpEvent = PointerEventHandler<platform::PointerKind::Up>;
using OnPointerEnterEvent = PointerEventHandler<platform::PointerKind::Enter>;
using OnPointerExitEvent = PointerEventHandler<platform::PointerKind::Exit>;

class ClickEvent {
public:
    using Action = std::function<void()>;
    static void SetOnClickEvent(platform::Node* obj, Action action, bool enableChainClick, int uniqueId = 0);
    static void SetOnPressEvent(platform::Node* obj, Action action, bool enableChainClick, int uniqueId = 0);
    static void SetOnReleaseEvent(platform::Node* obj, Action action, bool enableChainClick, int uniqueId = 0);
    static void SetOnEnterEvent(platform::Node* obj, Action action, bool enableChainClick, int uniqueId = 0);
    static void SetOnExitEvent(platform::Node* obj, Action action, bool enableChainClick, int uniqueId = 0);

    // Log texts of the guards.
    static constexpr const char* kFirstClickWaitLog = "初期タップウェイト";
    static constexpr const char* kAntiChainClickLog = "連続タップ防止";
    static constexpr const char* kAntiHighSpeedClickLog = "高速タップ防止";
    static constexpr const char* kBlackOutLog = "ブラックアウト中のタップ防止";
    static constexpr const char* kInputLockLog = "入力ロック中のタップ防止";

    // A query the guards also ask (the game screen's time-up lock): true refuses the tap. Null: none.
    using InputLockQuery = bool (*)();
    static void SetInputLock(InputLockQuery query);
    static bool InputLocked();

private:
    template <class Handler>
    static void Register(platform::Node* obj, Action action, bool enableChainClick, int uniqueId);
};

}  // namespace sixrooms::frame
