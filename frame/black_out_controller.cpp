#include "frame/black_out_controller.h"

#include "platform/core/log.h"

namespace sixrooms::frame {

platform::NodeRef BlackOutController::GO;
BlackOutController* BlackOutController::blackOutController = nullptr;
platform::SequenceHandle BlackOutController::blackOutCoroutine;
platform::SequenceHandle BlackOutController::blackInCoroutine;
bool BlackOutController::isBlackOuting = false;

void BlackOutController::Awake() {
    // The black picture is the child "Image"; this behaviour stays on the always-active root so that
    // its sequences keep running while the picture is hidden.
    platform::Node* image = GetNode()->Find("Image");
    GO = platform::NodeRef(image ? image : GetNode());
    blackOutController = this;
    isBlackOuting = false;
    if (GO.get() != GetNode()) GO->SetActive(false);
}

void BlackOutController::OnDestroy() {
    if (blackOutController == this) blackOutController = nullptr;
}

void BlackOutController::SetAlpha(float alpha) {
    if (auto* node = GO.get()) {
        if (!node->picture) node->picture = platform::Picture{};
        node->picture->color = {0, 0, 0, alpha};
    }
}

float BlackOutController::Alpha() {
    auto* node = GO.get();
    if (!node || !node->ActiveSelf() || !node->picture) return 0;
    return node->picture->color.a;
}

platform::Sequence BlackOutController::BlackOut(std::function<void()> finishAction) {
    isBlackOuting = true;
    int i = 1;
    SetAlpha(i / fadeFrameCount);
    while (true) {
        co_await platform::NextFrame{};
        ++i;
        if (i > fadeFrameCount) break;
        SetAlpha(i / fadeFrameCount);
    }
    if (finishAction) finishAction();
}

platform::Sequence BlackOutController::BlackIn() {
    co_await platform::Frames{3};
    int i = 1;
    SetAlpha(1 - i / fadeFrameCount);
    while (true) {
        co_await platform::NextFrame{};
        ++i;
        if (i > fadeFrameCount) break;
        SetAlpha(1 - i / fadeFrameCount);
    }
    isBlackOuting = false;
    if (auto* node = GO.get()) node->SetActive(false);
}

void BlackOutController::ToBlack(std::function<void()> finishAction) {
    if (!blackOutController) {
        platform::Log::Error("fade requested before the fade layer exists");
        if (finishAction) finishAction();
        return;
    }
    SetAlpha(0);
    if (auto* node = GO.get()) node->SetActive(true);
    blackOutCoroutine = blackOutController->StartSequence(BlackOut(std::move(finishAction)));
}

void BlackOutController::FromBlack() {
    if (!blackOutController) return;
    SetAlpha(1);
    if (auto* node = GO.get()) node->SetActive(true);
    blackInCoroutine = blackOutController->StartSequence(BlackIn());
}

void BlackOutController::DirectBlack() {
    SetAlpha(1);
    if (auto* node = GO.get()) node->SetActive(true);
    isBlackOuting = true;
}

void BlackOutController::ForceDisable() {
    blackOutCoroutine.Stop();
    blackInCoroutine.Stop();
    isBlackOuting = false;
    if (auto* node = GO.get()) node->SetActive(false);
}

}  // namespace sixrooms::frame
