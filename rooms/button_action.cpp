#include "rooms/button_action.h"

#include <nlohmann/json.hpp>

#include "frame/click_event.h"
#include "game/game_manager.h"
#include "media/sound.h"
#include "platform/core/node.h"
#include "platform/core/tween.h"

namespace sixrooms::rooms {

using frame::ClickEvent;

void ButtonAction::Configure(const nlohmann::json& fields) {
    actionType = fields.value("actionType", 0);
    scale = fields.value("scale", 1.f);
    buttonName = fields.value("buttonName", "");
    buttonNumber = fields.value("buttonNumber", 0);
}

void ButtonAction::Awake() {
    switch (actionType) {
        case 0: ActionType(); break;
        case 1: ActionType1(); break;
        case 2: ActionType2(buttonNumber); break;
        case 3: ActionType3(); break;
        default: break;
    }
}

void ButtonAction::SetPicture(int atlas, const std::string& name) {
    auto& sheet = atlas == 1 ? game::GameManager::atlasSprite1 : game::GameManager::atlasSprite2;
    platform::Node* node = GetNode();
    if (!sheet || !node) return;
    if (!node->picture) node->picture = platform::Picture{};
    media::AtlasSprite::Apply(*node->picture, sheet->GetSprite(name));
}

void ButtonAction::ActionType() {
    platform::NodeRef self(GetNode());
    const float normal = scale, small = scale - 10;
    ClickEvent::SetOnPressEvent(GetNode(), [self, small] {
        media::Sound::PlaySE("pyoko", 1);
        platform::Tween::Scale(self, {small, small, 1}, 0.2f).Play();
    }, false, 0);
    ClickEvent::SetOnReleaseEvent(GetNode(), [self, normal] {
        platform::Tween::Scale(self, {normal, normal, 1}, 0.2f).Play();
    }, false, 0);
}

void ButtonAction::ActionType1() {
    ClickEvent::SetOnPressEvent(GetNode(), [this] { SetPicture(1, "DetailWitchQuest_ButtonPush"); }, true, 0);
    ClickEvent::SetOnReleaseEvent(GetNode(), [this] { SetPicture(1, "DetailWitchQuest_Button"); }, true, 0);
}

void ButtonAction::ActionType2(int _buttonNumber) {
    std::string name = "DetailWoodBoxQuest_Button" + std::to_string(_buttonNumber);
    ClickEvent::SetOnPressEvent(GetNode(), [this, name] { SetPicture(2, name + "Push"); }, true, 0);
    ClickEvent::SetOnReleaseEvent(GetNode(), [this, name] { SetPicture(2, name); }, true, 0);
}

void ButtonAction::ActionType3() {
    ClickEvent::SetOnPressEvent(GetNode(), [this] { SetPicture(2, buttonName + "Push"); }, true, 0);
    ClickEvent::SetOnReleaseEvent(GetNode(), [this] { SetPicture(2, buttonName); }, true, 0);
}

}  // namespace sixrooms::rooms
