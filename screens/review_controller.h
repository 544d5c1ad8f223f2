#pragma once
// The review request on the title: rate the game in the store, later, or never again.
#include <memory>
#include <string>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "media/atlas_sprite.h"

namespace sixrooms::screens {

class ReviewController : public frame::LayoutController {
public:
    ReviewController();
    std::string ClassName() const override { return "ReviewController"; }
    // Collects the popup's nodes and fills its text; outside Japanese also its overseas pictures.
    platform::Sequence OnActiveLayout() override;
    // "Image" and the three buttons take their pictures from the overseas sheet.
    void SetImageOverseas();
    // Opens the game's store page and closes.
    void OnClickButtonReview();
    // Never asks again, and closes.
    void OnClickButtonNotShow();
    // Closes the popup (the later button).
    using frame::LayoutController::Hide;
    void Hide();

    // The popup's named nodes; the overseas sheet (loaded outside Japanese only).
    std::shared_ptr<frame::NameTable> popupGO;
    std::unique_ptr<media::AtlasSprite> atlasSprite;
};

}  // namespace sixrooms::screens
