#include "platform/core/registry.h"
#include "rooms/room2/room2_views.h"
#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

void RegisterRoom2Behaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<Room2Controller>("Room2Controller");
    BehaviourRegistry::Register<DetailPictureDwarfController>("DetailPictureDwarfController");
    BehaviourRegistry::Register<DetailTableController>("DetailTableController");
    BehaviourRegistry::Register<DetailDryFlowerController>("DetailDryFlowerController");
    BehaviourRegistry::Register<DetailBookShelfDoorController>("DetailBookShelfDoorController");
}

}  // namespace sixrooms::rooms
