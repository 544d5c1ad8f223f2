/*
 * Runs the comic pages as one strip that slides sideways, and fills the synopsis popup that can be
 * opened over them. OnActiveLayout picks the strip from the GameClear flag, resets it to its first
 * page and binds the two page buttons; it must run before a tap, since the handlers rely on
 * `status`, `moveTF` and `clickCount`. Each tap changes `clickCount`, derives the target x from it
 * and hands that to Turn, while a tap past the last page changes the scene instead.
 * SynopsisController is independent of the strip: it fills its own nodes and destroys itself on
 * Hide.
 */
#include "screens/manga_scene_manager.h"

#include <nlohmann/json.hpp>

#include "frame/click_event.h"
#include "frame/initializer.h"
#include "media/sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "screens/screen_text.h"
#include "services/ad_controller.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::screens {

using media::Sound;
using state::FlagModel;
using state::UserData;

MangaSceneManager::MangaSceneManager() {
    RegisterOperation("OpenPopupSynopsis", [this] { OpenPopupSynopsis(); });
}

// An absent "popup" field keeps the current path, but one that is present and not a string makes
// the JSON library throw.
void MangaSceneManager::Configure(const nlohmann::json& fields) {
    popupPath = fields.value("popup", popupPath);
}

void MangaSceneManager::Awake() {
    // An empty path counts as not found and is never searched for. The error is only logged:
    // `popup` then holds a null node and the scene carries on.
    platform::Node* node = popupPath.empty() ? nullptr : Find(popupPath);
    if (!node) platform::Log::Error("MangaSceneManager: no popup parent \"" + popupPath + "\"");
    popup = platform::NodeRef(node);
    if (auto* caption = GetNode()->FindDescendant("SynopsisText"); caption && caption->text)
        caption->text->text = frame::Initializer::IsJapanese() ? "前作の\u200Bあらすじ" : "The story so far";
}

platform::Sequence MangaSceneManager::OnActiveLayout() {
    platform::Node* canvas = GetNode();
    // The behaviour may sit on "CanvasManga" itself or on a node above it; both lead to the same
    // table of names.
    if (canvas->Name() != "CanvasManga") canvas = canvas->FindDescendant("CanvasManga");
    GO = frame::ObjectController::Collect(canvas);
    // The pages carry lettering: outside Japanese their English twins are shown.
    UseOverseasPictures(canvas, "Images/Overseas/Manga_Texture_Overseas",
                        {{"OpeningPage1", "Opening1"},
                         {"OpeningPage2", "Opening2"},
                         {"OpeningPage3", "Opening3"},
                         {"OpeningPage4", "Opening4"},
                         {"OpeningPage5", "Opening5"},
                         {"EndingPage1", "Ending1"},
                         {"EndingPage2", "Ending2"}});

    Sound::StopAllSound();
    Sound::PlayBGM("manga", 1);

    if (auto* next = Named("ButtonNext"))
        frame::ClickEvent::SetOnClickEvent(
            next, [this] { OnClickButtonNext(); }, true, 0);
    if (auto* back = Named("ButtonReturn"))
        frame::ClickEvent::SetOnClickEvent(
            back, [this] { OnClickButtonReturn(); }, true, 0);

    status = FlagModel::GetFlag(FlagModel::Key::GameClear) ? "Ending" : "Opening";
    platform::Node* opening = Named("Opening");
    platform::Node* ending = Named("Ending");
    bool isEnding = status == "Ending";
    if (opening) opening->SetActive(!isEnding);
    if (ending) ending->SetActive(isEnding);
    moveTF = platform::NodeRef(isEnding ? ending : opening);
    // Page 0 lies at x = 0, so the position and `clickCount` are reset together; otherwise the
    // first turn would start from a place that does not match the index.
    if (auto* strip = moveTF.get()) strip->position = {0, 0, 0};
    clickCount = 0;
    // The adventure is over once its ending shows: the title's start no longer asks before a new game.
    if (isEnding) UserData::SetInt("GameStart", 0);

    services::AdController::HideBottomBanner();
    services::AdController::HideCompanyBanner();
    co_await platform::NextFrame{};
}

void MangaSceneManager::OnClickButtonNext() {
    Sound::PlaySE("pyoko", 1);
    // The test comes before the increment, so `openingMax` is the last index and not the page
    // count: with 4, taps at 0 to 3 turn the page and the tap at 4 starts the game, which makes
    // five pages.
    if (status == "Opening" && clickCount >= openingMax) {
        // The game now really begins: from here on the title's start asks before erasing it, and its
        // continue goes straight back to the game.
        UserData::SetInt("GameStart", 1);
        LayoutController::ChangeScene("GameScene");
        return;
    }
    if (status == "Ending" && clickCount >= endingMax) {
        LayoutController::ChangeScene("ClearScene");
        return;
    }
    ++clickCount;
    // The target is computed from the index and not added to the current position, so quick taps
    // cannot build up an offset: index 3 gives -1000 * 3 = -3000 even while the strip is still
    // sliding.
    movePosition = moveDistance * static_cast<float>(clickCount);
    Turn();
    SetButtonReturn();
}

void MangaSceneManager::OnClickButtonReturn() {
    Sound::PlaySE("pyoko", 1);
    if (clickCount == 0) return;
    --clickCount;
    movePosition = static_cast<float>(clickCount) * moveDistance;
    Turn();
    SetButtonReturn();
}

void MangaSceneManager::Turn() {
    // A turn tapped during the previous slide takes over from where the strip is now.
    turning.Kill();
    // Without a strip node the slide is skipped, yet the index still advances, so the scene can be
    // tapped through to its end.
    if (moveTF) turning = platform::Tween::Move(moveTF, {movePosition, 0, 0}, kTurnTime).Play();
}

void MangaSceneManager::SetButtonReturn() {
    if (status != "Opening" && status != "Ending") return;
    if (auto* back = Named("ButtonReturn")) back->SetActive(clickCount != 0);
}

void MangaSceneManager::OpenPopupSynopsis() {
    Sound::PlaySE("pyoko", 1);
    if (!platform::Engine::Get().Instantiate("Prefabs/Popup/Popup_Synopsis", popup.get()))
        platform::Log::Error("MangaSceneManager: the synopsis popup has no view");
}

const char* const SynopsisController::kJapaneseText =
    "むかし、\u200Bねこの\u200Bマルロは\u200B悪い\u200B魔女に\u200Bつかまり、\u200B塔に\u200Bとじこめられまし"
    "た。\n\n"
    "なかよしの\u200Bネズミと\u200B力を\u200Bあわせて\u200B逃げ出した\u200Bふたりは、\u200B小さな\u200B舟で"
    "\u200B海を\u200Bただよっています。";
const char* const SynopsisController::kEnglishText =
    "Long ago, Marlo the cat was caught by a wicked witch and shut up in her tall tower.\n\n"
    "With the help of a brave little mouse he got away, "
    "and now the two friends drift at sea in a little boat.";

SynopsisController::SynopsisController() {
    RegisterOperation("Hide", [this] { Hide(); });
}

platform::Sequence SynopsisController::OnActiveLayout() {
    popupGO = frame::ObjectController::Collect(GetNode());
    platform::Node* text = popupGO->Get("Text");
    if (frame::Initializer::language == "Japanese") {
        if (text && text->text) text->text->text = kJapaneseText;
    } else {
        // The sheet must be loaded before SetImageOverseas, which returns without doing anything
        // while `atlasSprite` is null.
        atlasSprite = std::make_unique<media::AtlasSprite>("Images/Overseas/Other2_Texture_Overseas");
        SetImageOverseas();
        if (text && text->text) text->text->text = kEnglishText;
    }
    co_await platform::NextFrame{};
}

void SynopsisController::SetImageOverseas() {
    platform::Node* image = popupGO ? popupGO->Get("Image") : nullptr;
    if (!image || !atlasSprite) return;
    if (!image->picture) image->picture = platform::Picture{};
    auto sprite = atlasSprite->GetSprite("PreviousImage");
    media::AtlasSprite::Apply(*image->picture, sprite);
    // The size changes only when the sprite was found; a missing one leaves the layout's own size
    // in place.
    if (sprite) image->size = sprite->nativeSize;
}

void SynopsisController::Hide() {
    Sound::PlaySE("pyoko", 1);
    platform::Engine::Get().Destroy(GetNode());
}

}  // namespace sixrooms::screens
