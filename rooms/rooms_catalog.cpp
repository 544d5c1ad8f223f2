#include "rooms/rooms_catalog.h"

#include "platform/core/registry.h"
#include "rooms/room_stand_in.h"

namespace sixrooms::rooms {

void RegisterRoomBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<RoomStandInController>("RoomStandInController");
}

}  // namespace sixrooms::rooms
