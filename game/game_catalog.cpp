/*
 * Ties five C++ types to text keys in the behaviour registry. The keys are written out by hand, so
 * renaming a class does not change its key, and the two must be kept in step.
 */
#include "game/game_catalog.h"

#include "game/game_manager.h"
#include "game/item_popups.h"
#include "game/item_setting.h"
#include "game/tap_text_setting.h"
#include "platform/core/registry.h"

namespace sixrooms::game {

void RegisterGameBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<GameManager>("GameManager");
    BehaviourRegistry::Register<ItemSetting>("ItemSetting");
    BehaviourRegistry::Register<TapTextSetting>("TapTextSetting");
    BehaviourRegistry::Register<GetItemController>("GetItemController");
    BehaviourRegistry::Register<ItemMaxController>("ItemMaxController");
}

}  // namespace sixrooms::game
