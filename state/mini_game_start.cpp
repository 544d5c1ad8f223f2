#include "state/mini_game_start.h"

#include "state/flag_model.h"
#include "state/item_bag.h"
#include "state/user_data.h"

namespace sixrooms::state {

void StartMiniGame() {
    UserData::isMiniGame = true;
    FlagModel::AllDelete();
    FlagModelMiniGame::AllDelete();
    // Items of the story can never be used up in the mini game, and a later story would start with them.
    ItemBag::Empty();
    UserData::selectedItem = 0;
    UserData::appleCount = 0;
    UserData::SetInt("GameStart", 0);
}

}  // namespace sixrooms::state
