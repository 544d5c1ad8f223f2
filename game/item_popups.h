#pragma once
// The game screen's item popup (a found or selected item, and combining two items) and the full-bag popup.
#include <memory>

#include "frame/layout_controller.h"
#include "frame/object_controller.h"
#include "game/item_setting.h"
#include "platform/core/node.h"

namespace sixrooms::game {

class GameManager;

class GetItemController : public frame::LayoutController {
public:
    GetItemController();
    std::string ClassName() const override { return "GetItemController"; }
    platform::Sequence OnActiveLayout() override;
    // Shows an item's large picture and name; a combinable item's picture combines on a tap.
    void ChangeImage(int _itemNumber);
    void ChangeImageApple();
    void ItemSynthesis();
    void Hide();

    std::shared_ptr<frame::NameTable> popupGO;
    GameManager* gameManager = nullptr;
    ItemSetting* itemSetting = nullptr;
    platform::NodeRef itemImage, itemName;
    ItemSettingBase itemData;
};

class ItemMaxController : public frame::LayoutController {
public:
    ItemMaxController();
    std::string ClassName() const override { return "ItemMaxController"; }
    platform::Sequence OnActiveLayout() override;
    void Hide();

    std::shared_ptr<frame::NameTable> popupGO;
};

}  // namespace sixrooms::game
