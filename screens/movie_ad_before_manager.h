#pragma once
// The extension screen after time-up: a video for three more minutes, or back to the title.
#include <memory>
#include <string>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"

namespace sixrooms::screens {

class MovieAdBeforeManager : public frame::LayoutController {
public:
    MovieAdBeforeManager();
    std::string ClassName() const override { return "MovieAdBeforeManager"; }
    // Template field "popup": the child path of the popup parent.
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    // Collects the view, stops the game's sound, plays "Thinking", hides the bottom banner.
    platform::Sequence OnActiveLayout() override;
    // Takes a granted video reward.
    void Update() override;

    // A video when one is available, else the no-video popup.
    void OnClickButtonExtension();
    void OnClickButtonBackTitle();
    void OpenPopupNoMovie();
    // The reward: the game again with the extension's three minutes, the body animation at their point.
    void MovieFinishAction();

    // Where the body animation stands with three minutes of the ten left.
    static constexpr float kExtensionAnimTime = 0.698f;

    std::shared_ptr<frame::NameTable> GO;
    platform::NodeRef popup;

private:
    std::string popupPath;
    bool isReady = false;
    bool isLeaving = false;
};

}  // namespace sixrooms::screens
