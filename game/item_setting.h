#pragma once
// The item table: names, pictures and the one combination (hook + rod without hook = fishing rod).
#include <map>
#include <string>

#include "platform/core/behaviour.h"

namespace sixrooms::game {

struct ItemSettingBase {
    int itemNumber = 0;
    std::string itemName;
    std::string itemText;
    std::string itemImage;
    std::string itemGetImage;
    std::string face;
    bool isSynthesis = false;
    int synthesisNumber = -1;
    int completionNumber = -1;
};

class ItemSetting : public platform::Behaviour {
public:
    std::string ClassName() const override { return "ItemSetting"; }
    void Awake() override { Build(); }
    // Fills both tables (done on creation).
    void Build();
    // The row of `itemID` in the player's language; pictures always from the Japanese row. An item
    // missing from the overseas table falls back to its Japanese row.
    ItemSettingBase GetItemData(int itemID) const;

    std::map<int, ItemSettingBase> itemSetting;
    std::map<int, ItemSettingBase> itemSetting_Overseas;
};

}  // namespace sixrooms::game
