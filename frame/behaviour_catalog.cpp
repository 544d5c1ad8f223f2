#include "frame/behaviour_catalog.h"

#include "frame/black_out_controller.h"
#include "frame/click_event.h"
#include "frame/initializer.h"
#include "frame/layout_controller.h"
#include "media/screen_fitting.h"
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
}

}  // namespace sixrooms::frame
