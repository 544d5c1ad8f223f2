#include "services/push_notifications.h"

#include "platform/core/log.h"

namespace sixrooms::services {
namespace {
PushNotifications::OpenedHandler& Handler() {
    static PushNotifications::OpenedHandler handler;
    return handler;
}
}  // namespace

void PushNotifications::Setup(OpenedHandler onOpened) {
    Handler() = std::move(onOpened);
    platform::Log::Info("push notifications: set up (in focus: system notification)");
}

bool PushNotifications::IsSetUp() { return static_cast<bool>(Handler()); }

void PushNotifications::Open(const std::string& result) {
    if (Handler()) Handler()(result);
}

}  // namespace sixrooms::services
