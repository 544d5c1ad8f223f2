#include "platform/core/registry.h"
#include "rooms/room6/room6_views.h"
#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

// The pie and the rabbit dolls are picture-only close-ups, registered with that family.
void RegisterRoom6Behaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<Room6Controller>("Room6Controller");
    BehaviourRegistry::Register<DetailMirrorController>("DetailMirrorController");
    BehaviourRegistry::Register<DetailShelfController>("DetailShelfController");
}

}  // namespace sixrooms::rooms
