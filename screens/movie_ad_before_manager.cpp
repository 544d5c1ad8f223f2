/*
 * Offers a video in return for more time, or the way back to the title. The extension button only
 * starts the video; the reward comes back through the shared flag AdController::watchMovie, which
 * Update polls once OnActiveLayout has set `isReady`. MovieFinishAction then writes the extension
 * state and changes to the game scene. `isLeaving` makes both button handlers ignore taps once a
 * scene change has been requested.
 */
#include "screens/movie_ad_before_manager.h"

#include <nlohmann/json.hpp>

#include "media/sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "screens/screen_text.h"
#include "services/ad_controller.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::screens {

using media::Sound;
using services::AdController;
using state::FlagModel;
using state::UserData;

MovieAdBeforeManager::MovieAdBeforeManager() {
    RegisterOperation("OnClickButtonExtension", [this] { OnClickButtonExtension(); });
    RegisterOperation("OnClickButtonBackTitle", [this] { OnClickButtonBackTitle(); });
}

void MovieAdBeforeManager::Configure(const nlohmann::json& fields) {
    popupPath = fields.value("popup", popupPath);
}

void MovieAdBeforeManager::Awake() {
    platform::Node* node = popupPath.empty() ? nullptr : Find(popupPath);
    if (!node) platform::Log::Error("MovieAdBeforeManager: no popup parent \"" + popupPath + "\"");
    popup = platform::NodeRef(node);
    platform::Node* root = GetNode();
    SetCaption(root, "OfferText",
               "マルロの\u200B薬が\u200Bまわってきた…\n動画を\u200B見ると\nあと\u200B3分\u200Bがんばれるよ！",
               "The potion is taking hold...\nWatch a short video\nfor three more minutes!");
    SetCaption(root, "ExtensionText", "動画を\u200B見て\u200B3分延長", "Watch: +3 Minutes");
    SetCaption(root, "BackTitleText", "タイトルへ\u200Bもどる", "Back to Title");
    // In Japanese this call returns at once, so the picture the layout gave "Title" stays.
    UseOverseasPictures(root, "Images/Overseas/Other_Texture_Overseas", {{"Title", "TimeUpTitle"}});
}

platform::Sequence MovieAdBeforeManager::OnActiveLayout() {
    platform::Node* canvas = GetNode()->Name() == "CanvasMovieAdBefore" ? GetNode()
                                                                         : GetNode()->FindDescendant("CanvasMovieAdBefore");
    GO = frame::ObjectController::Collect(canvas);
    Sound::StopAllSound();
    Sound::PlaySE("Thinking", 1);
    AdController::HideAdXBottomBanner();
    // Set after the view is collected and the sounds are switched, so a reward flag that is
    // already up waits until this setup is done.
    isReady = true;
    co_await platform::NextFrame{};
}

void MovieAdBeforeManager::Update() {
    if (isReady && AdController::watchMovie) MovieFinishAction();
}

void MovieAdBeforeManager::OnClickButtonExtension() {
    if (isLeaving) return;
    Sound::PlaySE("pyoko", 1);
    // `isLeaving` stays false on both paths, so the player can tap again after closing the popup
    // or after a video that granted nothing.
    if (AdController::IsMovieAvailable()) {
        AdController::ShowMovieAd();
    } else {
        OpenPopupNoMovie();
    }
}

void MovieAdBeforeManager::OnClickButtonBackTitle() {
    if (isLeaving) return;
    isLeaving = true;
    LayoutController::ChangeScene("TitleScene");
}

void MovieAdBeforeManager::OpenPopupNoMovie() {
    if (!platform::Engine::Get().Instantiate("Prefabs/Popup/Popup_NoMovie", popup.get()))
        platform::Log::Error("MovieAdBeforeManager: the no-video popup has no view");
}

void MovieAdBeforeManager::MovieFinishAction() {
    // The flag and both times are written before the scene change is requested, so the game scene
    // cannot start without them.
    FlagModel::SetFlag(FlagModel::Key::isExtension, true);
    UserData::totalTime = 0;
    UserData::animTime = kExtensionAnimTime;
    isLeaving = true;
    LayoutController::ChangeScene("GameScene");
    // Lowering the flag consumes the reward; left up, it would make the next Update run this
    // method again.
    AdController::watchMovie = false;
}

}  // namespace sixrooms::screens
