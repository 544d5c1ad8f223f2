#include "platform/core/registry.h"
#include "rooms/room4/room4_views.h"
#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

void RegisterRoom4Behaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<Room4Controller>("Room4Controller");
    BehaviourRegistry::Register<DetailPictureCanvasController>("DetailPictureCanvasController");
}

}  // namespace sixrooms::rooms
