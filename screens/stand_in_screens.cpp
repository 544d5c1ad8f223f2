/*
 * Small layouts whose buttons play a sound and change the scene. Their handlers capture nothing,
 * since they use only static calls and shared state.
 */
#include "screens/stand_in_screens.h"

#include "media/sound.h"
#include "state/user_data.h"

namespace sixrooms::screens {

using state::UserData;

HintManager::HintManager() {
    RegisterOperation("OnClickBackButton", [] {
        media::Sound::PlaySE("pyoko", 1);
        LayoutController::ChangeScene("GameScene");
    });
}

platform::Sequence HintManager::OnActiveLayout() {
    // Both values are written as soon as the screen is laid out, so leaving by any route still
    // counts as a visit.
    UserData::SetInt("IsHint", 1);
    UserData::Increment("showHintCount");
    co_await platform::NextFrame{};
}

MovieAdBeforeManager::MovieAdBeforeManager() {
    RegisterOperation("OnClickButtonTitle", [] {
        media::Sound::PlaySE("pyoko", 1);
        LayoutController::ChangeScene("TitleScene");
    });
}

platform::Sequence MovieAdBeforeManager::OnActiveLayout() {
    media::Sound::StopAllSound();
    media::Sound::PlaySE("Thinking", 1);
    co_await platform::NextFrame{};
}

ClearManager::ClearManager() {
    RegisterOperation("OnClickButtonTop", [] {
        // While the shared animation flag is up, the tap is dropped silently and not queued.
        if (UserData::isAnimation) return;
        media::Sound::PlaySE("pyoko", 1);
        LayoutController::ChangeScene("TitleScene");
    });
}

}  // namespace sixrooms::screens
