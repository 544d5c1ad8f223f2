/*
 * Fills in and closes two popups: one showing an obtained or selected item, the other saying that
 * the bag is full. The item popup finds the GameManager and the item table when its layout becomes
 * active, then shows either the mini game's apple or the item named by popItemNumber, so that
 * number must be set before the popup is placed. A tap on a combinable item's picture hands both
 * parts back to the manager and collects the result from it. Closing destroys the popup's own
 * node.
 */
#include "game/item_popups.h"

#include "frame/initializer.h"
#include "game/game_manager.h"
#include "platform/core/button.h"
#include "platform/core/engine.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::game {

using state::FlagModel;
using state::UserData;


namespace {
void ShowLarge(platform::Node* node, const std::string& picture) {
    if (!node) return;
    if (!node->picture) node->picture = platform::Picture{};
    auto sprite = GameManager::iconAtlasSprite ? GameManager::iconAtlasSprite->GetSprite(picture) : std::nullopt;
    media::AtlasSprite::Apply(*node->picture, sprite);
    if (sprite) node->size = sprite->nativeSize;
}
}  // namespace

GetItemController::GetItemController() { RegisterOperation("Hide", [this] { Hide(); }); }

platform::Sequence GetItemController::OnActiveLayout() {
    // The name table has to exist before the item's picture and name nodes can be looked up in it.
    popupGO = frame::ObjectController::Collect(GetNode());
    auto& engine = platform::Engine::Get();
    if (auto* n = engine.FindActive("GameManager")) gameManager = n->GetBehaviour<GameManager>();
    if (auto* n = engine.FindActive("ItemSetting")) itemSetting = n->GetBehaviour<ItemSetting>();
    itemImage = popupGO->Get("Item");
    itemName = popupGO->Get("ItemName");
    if (gameManager) {
        // During the mini game the item number is ignored for the picture, because apples are
        // counted and do not enter the bag.
        if (UserData::isMiniGame) {
            ChangeImageApple();
        } else {
            ChangeImage(gameManager->popItemNumber);
        }
        if (gameManager->popItemNumber == 2) FlagModel::SetFlag(FlagModel::Key::MouseMoveStart, true);
    }
    co_await platform::NextFrame{};
}

void GetItemController::ChangeImage(int _itemNumber) {
    if (!itemSetting) return;
    itemData = itemSetting->GetItemData(_itemNumber);
    ShowLarge(itemImage.get(), "ItemGet_" + std::to_string(_itemNumber));
    if (auto* label = itemName.get(); label && label->text) label->text->text = itemData.itemName;
    if (itemData.isSynthesis) {
        if (auto* node = itemImage.get()) {
            // The picture is made tappable at run time: it gets a hit area and a button if it has
            // none.
            if (!node->hitArea) node->hitArea = platform::HitArea{};
            auto* button = node->GetBehaviour<platform::Button>();
            if (!button) button = node->AddBehaviour<platform::Button>();
            // ChangeImage can run more than once on the same popup; without clearing, one tap
            // would call ItemSynthesis several times.
            button->RemoveAllListeners();
            button->AddListener([this] { ItemSynthesis(); });
        }
    }
}

void GetItemController::ChangeImageApple() {
    ShowLarge(itemImage.get(), "MiniGame_Apple");
    if (auto* label = itemName.get(); label && label->text) {
        label->text->text = frame::Initializer::IsJapanese() ? "りんご" : "Apple";
    }
    if (gameManager) gameManager->ShowTapText("AppleLocate");
}

// Combines when the selected item is the partner of the one shown. With the hook (7) on show and
// the rod without a hook (8) selected, both leave the bag and the fishing rod (9) enters; another
// selection does nothing.
void GetItemController::ItemSynthesis() {
    if (!gameManager || UserData::selectedItem != itemData.synthesisNumber) return;
    ItemSettingBase row = itemData;
    // Hiding comes first because it closes the text area and clears showPopup; done later, it
    // would remove the text shown below for the finished rod.
    Hide();
    // Both parts leave before the result is added, so a bag of six drops to four and has room.
    // LostItem also clears the selection, which still named the partner.
    gameManager->LostItem(row.itemNumber);
    gameManager->LostItem(row.synthesisNumber);
    gameManager->GetItem(row.completionNumber, true);
    UserData::SetInt("ItemSynthesis" + std::to_string(row.completionNumber) + "Get", 1);
    gameManager->popItemNumber = row.completionNumber;
    if (row.completionNumber == 9) {
        FlagModel::SetFlag(FlagModel::Key::SynthesisItemFishingRod, true);
        gameManager->ShowTapText("SynthesisItemFishingRod");
    }
    ChangeImage(row.completionNumber);
}

void GetItemController::Hide() {
    if (gameManager) {
        // The area is switched off directly and not through HideTapText, so closing the popup does
        // not move a continued text on to its next part.
        if (auto* area = gameManager->GO ? gameManager->GO->Get("TextArea") : nullptr; area && area->ActiveSelf()) {
            area->SetActive(false);
        }
    }
    UserData::showPopup = false;
    platform::Engine::Get().Destroy(GetNode());
}

ItemMaxController::ItemMaxController() { RegisterOperation("Hide", [this] { Hide(); }); }

platform::Sequence ItemMaxController::OnActiveLayout() {
    popupGO = frame::ObjectController::Collect(GetNode());
    if (auto* text = popupGO->Get("Text"); text && text->text) {
        text->text->text = frame::Initializer::IsJapanese() ? "アイテムが\u200Bいっぱいで\n入手できません"
                                                            : "Your bag is full.";
    }
    co_await platform::NextFrame{};
}

// Leaves showPopup and the text area alone, unlike the item popup's Hide.
void ItemMaxController::Hide() { platform::Engine::Get().Destroy(GetNode()); }

}  // namespace sixrooms::game
