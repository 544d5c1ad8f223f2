// The bag: six slots saved as "Item1".."Item6", the selection, and handing items over and taking them.
#include "game/game_manager.h"
#include "platform/core/button.h"
#include "platform/core/engine.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::game {

using state::FlagModel;
using state::UserData;

void GameManager::GetItem(int _itemNumber, bool _showPopup) {
    popItemNumber = _itemNumber;
    for (int n = 1; n <= maxItemCount; ++n) {
        if (UserData::GetItemNumber(n) != 0) continue;
        UserData::SetItemNumber(n, _itemNumber);
        UserData::SetInt("ItemCount", UserData::GetInt("ItemCount") + 1);
        if (_showPopup) OpenPopup();
        SetItemBagImage();
        break;
    }
    notShowPopup = false;
    if (UserData::GetInt("ItemCount") == maxItemCount) FlagModel::SetFlag(FlagModel::Key::ItemMax, true);
}

void GameManager::IsItemMax() { platform::Engine::Get().Instantiate("Prefabs/Popup/Popup_ItemMax", popup.get()); }

void GameManager::UseItem(bool lostItem) {
    if (UserData::selectedItem == 0) return;
    if (!lostItem) {
        LostItem(UserData::selectedItem);
    } else {
        UserData::selectedItem = 0;
        SetItemBagImage();
    }
}

void GameManager::LostItem(int itemNumber) {
    for (int n = 1; n <= maxItemCount; ++n) {
        if (UserData::GetItemNumber(n) != itemNumber) continue;
        UserData::SetItemNumber(n, 0);
        UserData::SetInt("ItemCount", UserData::GetInt("ItemCount") - 1);
        break;
    }
    FlagModel::SetFlag(FlagModel::Key::ItemMax, false);
    UserData::selectedItem = 0;
    SetItemBagImage();
}

void GameManager::SetItemBagImage() {
    for (int n = 1; n <= maxItemCount; ++n) {
        platform::Node* icon = Named("Item_" + std::to_string(n));
        platform::Node* select = Named("ItemSelect_" + std::to_string(n));
        int item = UserData::GetItemNumber(n);
        if (item != 0 && itemSetting) {
            ItemSettingBase row = itemSetting->GetItemData(item);
            if (icon) {
                if (!icon->picture) icon->picture = platform::Picture{};
                auto sprite = iconAtlasSprite ? iconAtlasSprite->GetSprite(row.itemImage) : std::nullopt;
                media::AtlasSprite::Apply(*icon->picture, sprite);
                if (sprite) icon->size = sprite->nativeSize;
                icon->SetActive(true);
            }
            if (select) select->SetActive(item == UserData::selectedItem);
        } else {
            if (icon) icon->SetActive(false);
            if (select) select->SetActive(false);
        }
    }
}

void GameManager::AddButtonEvent(platform::Button* _button, int _buttonNumber) {
    if (_button) _button->AddListener([this, _buttonNumber] { OnClickItemBag(_buttonNumber); });
}

void GameManager::OnClickItemBag(int _buttonNumber) {
    if (UserData::isAnimation) return;
    int item = UserData::GetItemNumber(_buttonNumber);
    if (item == 0) {
        UserData::selectedItem = 0;
    } else if (item == UserData::selectedItem) {
        popItemNumber = item;
        OpenPopup();
    } else {
        UserData::selectedItem = item;
    }
    SetItemBagImage();
}

}  // namespace sixrooms::game
