/*
 * Enters three behaviour classes in the registry by name; the name given for ShareController
 * equals the text its ClassName returns, so a rename touches both.
 */
#include "services/services_catalog.h"

#include "platform/core/registry.h"
#include "services/ad_controller.h"
#include "services/share_controller.h"
#include "services/video_script.h"

namespace sixrooms::services {

void RegisterServiceBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<AdController>("AdController");
    BehaviourRegistry::Register<VideoScript>("VideoScript");
    BehaviourRegistry::Register<ShareController>("ShareController");
}

}  // namespace sixrooms::services
