/*
 * Shared helpers that put captions and pictures into the player's language, and the scaling of a
 * pressed button. The language is read at the moment of the call, so text already set does not
 * follow a later change.
 */
#include "screens/screen_text.h"

#include "frame/initializer.h"
#include "media/atlas_sprite.h"
#include "platform/core/button.h"
#include "platform/core/tween.h"

namespace sixrooms::screens {

void SetCaption(platform::Node* root, const std::string& name, const char* japanese, const char* english) {
    platform::Node* node = root ? root->FindDescendant(name) : nullptr;
    if (node && node->text) node->text->text = frame::Initializer::IsJapanese() ? japanese : english;
}

void UseOverseasPictures(platform::Node* root, const std::string& overseasSheet,
                         std::initializer_list<std::pair<const char*, const char*>> pictures) {
    // Returning before the atlas is built spares Japanese players the loading of a sheet they
    // would not use.
    if (!root || frame::Initializer::IsJapanese()) return;
    media::AtlasSprite atlas(overseasSheet);
    for (auto& [child, picture] : pictures) {
        platform::Node* node = root->FindDescendant(child);
        if (!node) continue;
        if (!node->picture) node->picture = platform::Picture{};
        media::AtlasSprite::Apply(*node->picture, atlas.GetSprite(picture));
    }
}

void PressLook::Awake() {
    restScale = GetNode()->scale;
}

bool PressLook::HandlesPointer(platform::PointerKind kind) const {
    // OnPointer treats every kind but Down as a return to rest, so a kind added here would also
    // restore the size. Exit is included for a pointer that slides off while pressed.
    return kind == platform::PointerKind::Down || kind == platform::PointerKind::Up ||
           kind == platform::PointerKind::Exit;
}

void PressLook::OnPointer(platform::PointerKind kind, const platform::PointerEvent&) {
    platform::Vec3 to = restScale;
    if (kind == platform::PointerKind::Down) {
        // Scaled from `restScale` and not from the current scale, so repeated presses do not
        // shrink the button further; z keeps its resting value.
        to = restScale * platform::Button::kPressedScale;
        to.z = restScale.z;
    }
    platform::Tween::Scale(platform::NodeRef(GetNode()), to, 0.08f).Play();
}

}  // namespace sixrooms::screens
