#pragma once
// The story scene: the comic pages of the opening (into the game) or of the ending (into the clear
// screen) on a strip that slides one page per turn, and the popup that recalls the previous adventure.
#include <memory>
#include <string>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "media/atlas_sprite.h"
#include "platform/core/node.h"
#include "platform/core/tween.h"

namespace sixrooms::screens {

class MangaSceneManager : public frame::LayoutController {
public:
    MangaSceneManager();
    std::string ClassName() const override { return "MangaSceneManager"; }
    // Template field: "popup", the child path of the popup parent.
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    // Chooses the strip by GameClear, binds the page buttons, hides the banners.
    platform::Sequence OnActiveLayout() override;

    // Turns to the next page, or leaves for the game (opening) or the clear screen (ending).
    void OnClickButtonNext();
    // Turns back one page; on the first page only the tap sound plays.
    void OnClickButtonReturn();
    // Shows "ButtonReturn" exactly when a page after the first is in view.
    void SetButtonReturn();
    // Places the synopsis popup under `popup`.
    void OpenPopupSynopsis();

    // The duration of one page turn, in seconds.
    static constexpr float kTurnTime = 0.5f;

    // The nodes below "CanvasManga"; "Opening" or "Ending"; one turn's distance; the strip in view;
    // the page index in view; the popup parent; the last page index of each strip; the strip's target.
    std::shared_ptr<frame::NameTable> GO;
    std::string status;
    float moveDistance = -1000;
    platform::NodeRef moveTF;
    int clickCount = 0;
    platform::NodeRef popup;
    int openingMax = 4;
    int endingMax = 1;
    float movePosition = 0;

private:
    void Turn();
    platform::Node* Named(const std::string& name) const { return GO ? GO->Get(name) : nullptr; }

    std::string popupPath;
    platform::TweenHandle turning;
};

// The synopsis popup: the recap of the previous adventure, with its picture.
class SynopsisController : public frame::LayoutController {
public:
    SynopsisController();
    std::string ClassName() const override { return "SynopsisController"; }
    // Fills the text in the player's language (and the overseas picture outside Japanese).
    platform::Sequence OnActiveLayout() override;
    // "Image" shows "PreviousImage" of the overseas sheet, at its native size.
    void SetImageOverseas();
    // Destroys the popup (its close button).
    using frame::LayoutController::Hide;
    void Hide();

    // The recap in Japanese and in English: two paragraphs each, parted by a blank line.
    static const char* const kJapaneseText;
    static const char* const kEnglishText;

    // The popup's named nodes; the overseas sheet (loaded outside Japanese only).
    std::shared_ptr<frame::NameTable> popupGO;
    std::unique_ptr<media::AtlasSprite> atlasSprite;
};

}  // namespace sixrooms::screens
