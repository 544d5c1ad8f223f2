#include "platform/core/registry.h"
#include "rooms/room1/room1_views.h"
#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

void RegisterRoom1Behaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<Room1Controller>("Room1Controller");
    BehaviourRegistry::Register<DetailAppleBoxController>("DetailAppleBoxController");
    BehaviourRegistry::Register<DetailDollController>("DetailDollController");
    BehaviourRegistry::Register<DetailFloorHoleController>("DetailFloorHoleController");
    BehaviourRegistry::Register<DetailPictureBirdController>("DetailPictureBirdController");
    BehaviourRegistry::Register<DetailBirdController>("DetailBirdController");
}

}  // namespace sixrooms::rooms
