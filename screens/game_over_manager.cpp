#include "screens/game_over_manager.h"

#include "media/sound.h"
#include "platform/core/log.h"
#include "screens/screen_text.h"
#include "services/ad_controller.h"
#include "services/share_controller.h"
#include "state/user_data.h"

namespace sixrooms::screens {

using media::Sound;
using state::UserData;

GameOverManager::GameOverManager() {
    RegisterOperation("OnClickButtonContinue", [this] { OnClickButtonContinue(); });
    RegisterOperation("OnClickButtonTwitter", [this] { OnClickButtonTwitter(); });
}

void GameOverManager::Awake() {
    platform::Node* root = GetNode();
    SetCaption(root, "GameOverText", "マルロは\u200B魔女の\u200B薬で\nねむってしまった…",
               "The witch's potion\nput Marlo to sleep...");
    SetCaption(root, "ContinueText", "つづける", "Continue");
    SetCaption(root, "TwitterText", "シェアする", "Share");
    UseOverseasPictures(root, "Images/Overseas/Other_Texture_Overseas", {{"Title", "GameOverTitle"}});
}

platform::Sequence GameOverManager::OnActiveLayout() {
    platform::Node* canvas = GetNode()->Name() == "CanvasClear" ? GetNode() : GetNode()->FindDescendant("CanvasClear");
    GO = frame::ObjectController::Collect(canvas);
    UserData::Increment("PausedCount", -1);
    Sound::StopAllSound();
    services::AdController::HideBottomBanner();
    co_await platform::NextFrame{};
}

void GameOverManager::OnClickButtonContinue() {
    if (isLeaving) return;
    isLeaving = true;
    Sound::PlaySE("pyoko", 1);
    UserData::SetInt("GameOverContinue", 1);
    LayoutController::ChangeScene("GameScene");
}

void GameOverManager::OnClickButtonTwitter() {
    Sound::PlaySE("pyoko", 1);
    platform::Node* button = GO ? GO->Get("ButtonTwitter") : nullptr;
    auto* share = button ? button->GetBehaviour<services::ShareController>() : nullptr;
    if (share) {
        share->OnClickShare();
    } else {
        platform::Log::Error("GameOverManager: no share component on ButtonTwitter");
    }
}

}  // namespace sixrooms::screens
