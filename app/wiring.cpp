/*
 * Fills the process-wide tables the game runs on: behaviour classes by name, one service object
 * per slot, and the key bindings. Nothing here starts the game; the entry points call WireGame
 * before they boot or load a scene, then replace single pieces such as the audio device.
 */
#include "app/wiring.h"

#include <memory>

#include "frame/frame_catalog.h"
#include "frame/key_taps.h"
#include "game/game_catalog.h"
#include "media/media_catalog.h"
#include "platform/core/animator.h"
#include "platform/core/audio.h"
#include "platform/core/button.h"
#include "platform/core/registry.h"
#include "platform/headless/silent_audio.h"
#include "platform/services/analytics.h"
#include "platform/services/service_slot.h"
#include "rooms/rooms_catalog.h"
#include "screens/screens_catalog.h"
#include "services/push_notifications.h"
#include "services/services.h"
#include "services/services_catalog.h"
#include "services/stand_in_banner_network.h"
#include "services/stand_in_house_ad_network.h"
#include "services/stand_in_share_sheet.h"
#include "services/stand_in_video_network.h"

namespace sixrooms::app {
namespace {

// Each catalog registers its own folder's classes, so a new behaviour folder needs its call added
// here.
void RegisterBehaviours() {
    platform::BehaviourRegistry::Register<platform::Button>("Button");
    platform::RegisterAnimator();
    frame::RegisterFrameBehaviours();
    media::RegisterMediaBehaviours();
    services::RegisterServiceBehaviours();
    game::RegisterGameBehaviours();
    rooms::RegisterRoomBehaviours();
    screens::RegisterScreenBehaviours();
}

// Each call makes new service objects, so wiring again in the same process does not carry over
// state held in the earlier ones.
void InstallStandIns() {
    using platform::ServiceSlot;
    ServiceSlot<platform::BannerNetwork>::Use(std::make_shared<services::StandInBannerNetwork>());
    ServiceSlot<platform::VideoNetwork>::Use(std::make_shared<services::StandInVideoNetwork>());
    ServiceSlot<platform::HouseAdNetwork>::Use(std::make_shared<services::StandInHouseAdNetwork>());
    ServiceSlot<platform::ShareService>::Use(std::make_shared<services::StandInShareSheet>());
    ServiceSlot<platform::AnalyticsService>::Use(std::make_shared<platform::AnalyticsFile>());
    ServiceSlot<platform::PushService>::Use(std::make_shared<services::StandInPushService>());
    // Only a starting value: the desktop program sets it again from --ads after wiring.
    services::SetVideoOutcome("reward");
    // Passes a factory, so no silent device is built at this point.
    platform::AudioDevice::SetDefault([] { return std::make_unique<platform::SilentAudioDevice>(); });
}

}  // namespace

void WireGame() {
    RegisterBehaviours();
    InstallStandIns();
    frame::BindKeys();
}

}  // namespace sixrooms::app
