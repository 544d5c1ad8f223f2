#include "frame/behaviour_catalog.h"

#include "frame/black_out_controller.h"
#include "frame/click_event.h"
#include "frame/initializer.h"
#include "frame/layout_controller.h"
#include "game/game_manager.h"
#include "game/item_popups.h"
#include "game/item_setting.h"
#include "game/tap_text_setting.h"
#include "media/screen_fitting.h"
#include "rooms/rooms_catalog.h"
#include "screens/game_popups.h"
#include "screens/screens_catalog.h"
#include "media/sound.h"
#include "platform/core/animator.h"
#include "platform/core/button.h"
#include "platform/core/registry.h"
#include "services/services.h"

namespace sixrooms::frame {

void RegisterBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<platform::Button>("Button");
    BehaviourRegistry::Register<Initializer>("Initializer");
    BehaviourRegistry::Register<BootManager>("BootManager");
    BehaviourRegistry::Register<LayoutController>("LayoutController");
    BehaviourRegistry::Register<BlackOutController>("BlackOutController");
    services::RegisterServiceBehaviours();
    BehaviourRegistry::Register<media::SoundPlayer>("SoundPlayer");
    BehaviourRegistry::Register<media::CanvasSizeAjust>("CanvasSizeAjust");
    BehaviourRegistry::Register<media::SafeAreaAdjuster>("SafeAreaAdjuster");
    platform::RegisterAnimator();
    BehaviourRegistry::Register<game::GameManager>("GameManager");
    BehaviourRegistry::Register<game::ItemSetting>("ItemSetting");
    BehaviourRegistry::Register<game::TapTextSetting>("TapTextSetting");
    BehaviourRegistry::Register<game::GetItemController>("GetItemController");
    BehaviourRegistry::Register<game::ItemMaxController>("ItemMaxController");
    rooms::RegisterRoomBehaviours();
    BehaviourRegistry::Register<screens::Tutorial1Controller>("Tutorial1Controller");
    BehaviourRegistry::Register<screens::MiniGameController>("MiniGameController");
    BehaviourRegistry::Register<screens::OpenMiniGameController>("OpenMiniGameController");
    BehaviourRegistry::Register<screens::ClearController>("ClearController");
    BehaviourRegistry::Register<screens::GameOverAnimationController>("GameOverAnimationController");
    screens::RegisterScreenBehaviours();
}

}  // namespace sixrooms::frame
