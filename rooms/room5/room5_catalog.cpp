#include "platform/core/registry.h"
#include "rooms/room5/room5_views.h"
#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

void RegisterRoom5Behaviours() {
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register<Room5Controller>("Room5Controller");
    BehaviourRegistry::Register<DetailClockController>("DetailClockController");
    BehaviourRegistry::Register<DetailFlagController>("DetailFlagController");
}

}  // namespace sixrooms::rooms
