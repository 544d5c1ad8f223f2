#pragma once
// The hint screen: a menu of three levels for the step the player is on (a free first hint, a second
// hint and the answer, the last two unlocked by a rewarded video and kept unlocked), the three panes,
// the video offer and the no-video popups.
#include <memory>
#include <string>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "media/atlas_sprite.h"
#include "screens/hint_setting.h"

namespace sixrooms::screens {

class HintManager : public frame::LayoutController {
public:
    HintManager();
    std::string ClassName() const override { return "HintManager"; }
    // Template field "popup": the child path of the popup parent.
    void Configure(const nlohmann::json& fields) override;
    // Resolves the popup parent and sets the captions in the player's language.
    void Awake() override;
    // Collects the view, marks the return to the same room, counts the visit, shows the menu.
    platform::Sequence OnActiveLayout() override;
    // Takes a granted video reward.
    void Update() override;

    // The step the player is on: the position (1..10) of the first unset flag of the fixed list, or 11.
    static int showHintNumber();
    // The store keys of the unlocks of hint number n.
    static std::string SecondOpenKey(int n) { return "HintSecondOpen_" + std::to_string(n); }
    static std::string AnswerOpenKey(int n) { return "AnswerOpen_" + std::to_string(n); }

    // --- Buttons ---
    void ShowHintMenu();
    void ShowHintFirst();
    // An unlocked level opens its pane; a locked one offers a video for it.
    void ShowHintSecond();
    void ShowAnswer();
    void OpenPopupTutorial();
    void OnClickButtonBack();

    // --- Filling the menu and the panes ---
    void SetHintMenu();
    void SetHintFirst();
    void SetHintSecond();
    void SetAnswer();
    void OpenPopupShowMovie();
    void OpenPopupNoMovie();
    // The reward of a watched video: the waiting level unlocked and filled, the menu redrawn.
    void MovieFinishAction();

    std::shared_ptr<frame::NameTable> GO;
    std::unique_ptr<media::AtlasSprite> atlasSprite;
    HintSettingBase hintData;
    HintSetting* hintSetting = nullptr;
    // Which level waits for a video: "Hint" (the second hint) or "Answer".
    std::string buttonName;
    platform::NodeRef popup;

private:
    // Shows one pane of "HintMenu", "HintFirst", "HintSecond", "Answer" and hides the others.
    void ShowOnly(const std::string& pane) const;
    void SetLockPicture(const std::string& child, const std::string& picture) const;
    void SetPaneText(const std::string& label, const std::string& text) const;
    // The level's pane text, banners and analytics event.
    void FillPane(const std::string& label, const std::string& text, const std::string& event);
    void Place(const std::string& templatePath);

    std::string popupPath;
    platform::NodeRef hintSettingNode;
    bool isReady = false;
};

// The popup that offers a video for a locked level.
class ShowMovieController : public frame::LayoutController {
public:
    ShowMovieController();
    std::string ClassName() const override { return "ShowMovieController"; }
    platform::Sequence OnActiveLayout() override;
    // Accepts: with a video to show, the music stops and the video starts; with none, the no-video popup
    // opens instead and the music plays on.
    void OnClickShow();
    // Declines: the popup closes.
    void Hide();

    static std::shared_ptr<frame::NameTable> popupGO;
};

// The popup that says no video can be shown now.
class NoMovieController : public frame::LayoutController {
public:
    NoMovieController();
    std::string ClassName() const override { return "NoMovieController"; }
    platform::Sequence OnActiveLayout() override;
    void Hide();

    static std::shared_ptr<frame::NameTable> popupGO;
};

}  // namespace sixrooms::screens
