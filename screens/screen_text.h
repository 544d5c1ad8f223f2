#pragma once
// What the screens of this folder share: captions in the player's language, lettered pictures swapped
// for their English twins, the popups' short opening motion, and the press look of their buttons.
#include <initializer_list>
#include <string>
#include <utility>

#include "frame/popup_opening.h"
#include "platform/core/behaviour.h"
#include "platform/core/node.h"

namespace sixrooms::screens {

// Sets the text of the label `name` below `root` to the Japanese or the English caption.
void SetCaption(platform::Node* root, const std::string& name, const char* japanese, const char* english);

// Outside Japanese: the pictures of the named nodes below `root` come from the overseas sheet instead,
// each picture keeping its name (child name, picture name).
void UseOverseasPictures(platform::Node* root, const std::string& overseasSheet,
                         std::initializer_list<std::pair<const char*, const char*>> pictures);

// The popups' opening motion (0.15 s), shared with the game screen's popups.
using frame::PopOpen;

// The press look of a screen button: it shrinks a little while held and comes back on release. Silent:
// the button's own handler decides on sound.
class PressLook : public platform::Behaviour {
public:
    std::string ClassName() const override { return "PressLook"; }
    bool HandlesPointer(platform::PointerKind kind) const override;
    void OnPointer(platform::PointerKind kind, const platform::PointerEvent& event) override;
    void Awake() override;

private:
    platform::Vec3 restScale{1, 1, 1};
};

}  // namespace sixrooms::screens
