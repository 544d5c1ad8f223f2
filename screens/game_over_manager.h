#pragma once
// The game-over layout with a continue button (back into the game in the same room) and a share
// button. The time-up path goes to the extension screen; this layout has a scene of its own.
#include <memory>
#include <string>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"

namespace sixrooms::screens {

class GameOverManager : public frame::LayoutController {
public:
    GameOverManager();
    std::string ClassName() const override { return "GameOverManager"; }
    void Awake() override;
    // Collects the view, counts the visit against the returns from the background, stops the sound.
    platform::Sequence OnActiveLayout() override;

    void OnClickButtonContinue();
    // Shares through the share component of the child "ButtonTwitter".
    void OnClickButtonTwitter();

    std::shared_ptr<frame::NameTable> GO;

private:
    bool isLeaving = false;
};

}  // namespace sixrooms::screens
