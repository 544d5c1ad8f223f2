#include "platform/core/registry.h"
#include "rooms/room3/room3_views.h"
#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

void RegisterRoom3Behaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<Room3Controller>("Room3Controller");
    BehaviourRegistry::Register<DetailBarrelController>("DetailBarrelController");
    BehaviourRegistry::Register<DetailWallFlowerController>("DetailWallFlowerController");
}

}  // namespace sixrooms::rooms
