// The bag: six slots saved as "Item1".."Item6", the selection, and handing items over and taking them.
#include "game/game_manager.h"
#include "platform/core/button.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/flag_model.h"
#include "state/item_bag.h"
#include "state/user_data.h"

namespace sixrooms::game {

using state::FlagModel;
using state::ItemBag;
using state::UserData;

// Puts an item into the lowest-numbered empty slot and reports whether one was found. A gap left
// by LostItem is therefore filled before later slots: with slots 1 and 3 taken, the new item goes
// to slot 2.
bool GameManager::GetItem(int _itemNumber, bool _showPopup) {
    // Set before the slots are searched, so it changes even when the item is refused.
    // GetItemController reads it to choose what its popup shows, so it has to be in place before
    // OpenPopup runs.
    popItemNumber = _itemNumber;
    // The slots decide, not a count or a flag that may have drifted from them.
    int held = ItemBag::Repair();
    bool stored = false;
    if (!ItemBag::IsItemNumber(_itemNumber)) {
        platform::Log::Error("GetItem: " + std::to_string(_itemNumber) + " is no item number");
    } else {
        for (int n = 1; n <= maxItemCount; ++n) {
            if (UserData::GetItemNumber(n) != 0) continue;
            UserData::SetItemNumber(n, _itemNumber);
            UserData::Increment("ItemCount");
            ++held;
            stored = true;
            if (_showPopup) OpenPopup();
            SetItemBagImage();
            break;
        }
    }
    notShowPopup = false;
    // Starting from five held items, storing one brings the count to 6 and sets the flag. A
    // refusal by a full bag sets it again.
    if (held == maxItemCount) FlagModel::SetFlag(FlagModel::Key::ItemMax, true);
    return stored;
}

void GameManager::IsItemMax() { platform::Engine::Get().Instantiate("Prefabs/Popup/Popup_ItemMax", popup.get()); }

// With false the item leaves the bag through LostItem; with true it stays in its slot and just the
// selection is cleared. Both paths end with nothing selected, so using a kept item again needs a
// new selection.
bool GameManager::UseItem(bool lostItem) {
    if (UserData::selectedItem == 0) return false;
    if (!ItemBag::Holds(UserData::selectedItem)) {
        // A selection whose item is not in the bag is dropped; nothing is used.
        UserData::selectedItem = 0;
        SetItemBagImage();
        return false;
    }
    if (!lostItem) {
        LostItem(UserData::selectedItem);
    } else {
        UserData::selectedItem = 0;
        SetItemBagImage();
    }
    return true;
}

// Empties the first slot holding the item and leaves the other slots where they are. The selection
// and the ItemMax flag are cleared even when the item was not found.
void GameManager::LostItem(int itemNumber) {
    ItemBag::Repair();
    for (int n = 1; ItemBag::IsItemNumber(itemNumber) && n <= maxItemCount; ++n) {
        if (UserData::GetItemNumber(n) != itemNumber) continue;
        UserData::SetItemNumber(n, 0);
        UserData::Increment("ItemCount", -1);
        break;
    }
    FlagModel::SetFlag(FlagModel::Key::ItemMax, false);
    UserData::selectedItem = 0;
    SetItemBagImage();
}

// Redraws the six slots from the saved numbers and the selection. It has to run after every change
// to either, since nothing here watches them.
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
                // Without a sprite the node keeps its earlier size.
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

// The first tap on a filled slot selects it, a second tap on the same item opens its popup, and a
// tap on an empty slot clears the selection.
void GameManager::OnClickItemBag(int _buttonNumber) {
    // Over the tutorial and the mini game's own popups the item popup would destroy them.
    if (UserData::isAnimation || timeUpLock || CoveringPopupOpen()) return;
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
