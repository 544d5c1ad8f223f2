#include "rooms/rooms_catalog.h"

#include "platform/core/registry.h"
#include "rooms/button_action.h"
#include "rooms/code_lock.h"
#include "rooms/picture_only_view.h"
#include "rooms/room1/room1_views.h"
#include "rooms/room2/room2_views.h"
#include "rooms/room_stand_in.h"

namespace sixrooms::rooms {

void RegisterRoomBehaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<RoomStandInController>("RoomStandInController");
    BehaviourRegistry::Register<ButtonAction>("ButtonAction");
    for (const std::string& name : PictureOnlyController::ClassNames()) {
        BehaviourRegistry::Register(name, [name] { return std::make_unique<PictureOnlyController>(name); });
    }
    for (const LockMember& member : LockMembers()) {
        const LockMember* m = &member;
        BehaviourRegistry::Register(member.className, [m] { return std::make_unique<CodeLockController>(*m); });
    }
    BehaviourRegistry::Register<Room1Controller>("Room1Controller");
    BehaviourRegistry::Register<DetailAppleBoxController>("DetailAppleBoxController");
    BehaviourRegistry::Register<DetailDollController>("DetailDollController");
    BehaviourRegistry::Register<DetailFloorHoleController>("DetailFloorHoleController");
    BehaviourRegistry::Register<DetailPictureBirdController>("DetailPictureBirdController");
    BehaviourRegistry::Register<DetailBirdController>("DetailBirdController");
    BehaviourRegistry::Register<Room2Controller>("Room2Controller");
    BehaviourRegistry::Register<DetailPictureDwarfController>("DetailPictureDwarfController");
    BehaviourRegistry::Register<DetailTableController>("DetailTableController");
    BehaviourRegistry::Register<DetailDryFlowerController>("DetailDryFlowerController");
    BehaviourRegistry::Register<DetailBookShelfDoorController>("DetailBookShelfDoorController");
}

}  // namespace sixrooms::rooms
