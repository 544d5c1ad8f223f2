/*
 * Fills the review popup in the player's language and handles its three ways out. OnActiveLayout
 * collects the nodes first, because both the text and the picture swap look them up in `popupGO`.
 * Each way out ends in Hide, which destroys the popup's node.
 */
#include "screens/review_controller.h"

#include "frame/initializer.h"
#include "platform/core/engine.h"
#include "services/url.h"
#include "state/user_data.h"

namespace sixrooms::screens {

using state::UserData;


ReviewController::ReviewController() {
    RegisterOperation("OnClickButtonReview", [this] { OnClickButtonReview(); });
    RegisterOperation("OnClickButtonNotShow", [this] { OnClickButtonNotShow(); });
    RegisterOperation("Hide", [this] { Hide(); });
}

platform::Sequence ReviewController::OnActiveLayout() {
    popupGO = frame::ObjectController::Collect(GetNode());
    platform::Node* text = popupGO->Get("Text");
    if (frame::Initializer::language == "Japanese") {
        if (text && text->text)
            text->text->text =
                "今後も\u200B楽しい\u200Bアプリを\n提供していく\u200B為、\n"
                "アプリの\u200B評価を\u200Bお願いします";
    } else {
        if (text && text->text) text->text->text = "Enjoying the game?\nPlease rate it!";
        // Loaded only on this branch, and before SetImageOverseas, which does nothing without the
        // sheet.
        atlasSprite = std::make_unique<media::AtlasSprite>("Images/Overseas/GameUI_Texture_OverSeas");
        SetImageOverseas();
    }
    co_await platform::NextFrame{};
}

void ReviewController::SetImageOverseas() {
    if (!popupGO || !atlasSprite) return;
    const std::pair<const char*, const char*> pictures[] = {{"Image", "ReviewImage"},
                                                            {"ButtonReview", "ButtonEvaluation"},
                                                            {"ButtonLater", "ButtonLater"},
                                                            {"ButtonNotShow", "ButtonNotShow"}};
    // Child and picture names can differ: "ButtonReview" takes "ButtonEvaluation". A child missing
    // from the popup is skipped and the others are still swapped.
    for (auto& [child, picture] : pictures) {
        platform::Node* node = popupGO->Get(child);
        if (!node) continue;
        if (!node->picture) node->picture = platform::Picture{};
        media::AtlasSprite::Apply(*node->picture, atlasSprite->GetSprite(picture));
    }
}

void ReviewController::OnClickButtonReview() {
    services::URL::Open(services::URL::GetStoreURL());
    Hide();
}

void ReviewController::OnClickButtonNotShow() {
    // Stored before the popup closes. Hide on its own stores nothing, which is what sets the later
    // button apart from this one.
    UserData::SetGetNoReviewPopup(true);
    Hide();
}

// Destroys the node this controller sits on, so callers do their other work first and call it
// last.
void ReviewController::Hide() { platform::Engine::Get().Destroy(GetNode()); }

}  // namespace sixrooms::screens
