/*
 * Keeps one handler for opened notifications for the whole program and passes it to the push
 * service in the slot. Setup stores the handler, then takes the service through StartInit, the
 * handler and EndInit, and sets the in-focus display last. Open calls the stored handler directly,
 * without the service.
 */
#include "services/push_notifications.h"

#include "platform/core/log.h"
#include "platform/services/service_slot.h"
#include "services/product_settings.h"

namespace sixrooms::services {
namespace {
using PushSlot = platform::ServiceSlot<platform::PushService>;

PushNotifications::OpenedHandler& Handler() {
    static PushNotifications::OpenedHandler handler;
    return handler;
}
}  // namespace

void PushNotifications::Setup(OpenedHandler onOpened) {
    // Stored before the slot is looked at, so Open and IsSetUp work with no service too; it is a
    // copy because the original is moved away below.
    Handler() = onOpened;
    auto* service = PushSlot::Get();
    if (!service) return;
    service->StartInit(ProductSettings::Get().pushAppId);
    service->SetOpenedHandler(std::move(onOpened));
    service->EndInit();
    service->SetInFocusDisplay(platform::InFocusDisplay::Notification);
}

bool PushNotifications::IsSetUp() {
    return static_cast<bool>(Handler());
}

void PushNotifications::Open(const std::string& result) {
    if (Handler()) Handler()(result);
}

void StandInPushService::StartInit(const std::string& appId) {
    appId_ = appId;
    initializing_ = true;
}

void StandInPushService::EndInit() {
    // Without a StartInit before it, or when called twice in a row, this does nothing.
    if (!initializing_) return;
    initializing_ = false;
    if (appId_.empty()) {
        platform::Log::Warning("push notifications: no application id, not set up");
        return;
    }
    initialized_ = true;
    platform::Log::Info("push notifications: set up");
}

void StandInPushService::SetInFocusDisplay(platform::InFocusDisplay display) {
    inFocus_ = display;
    if (initialized_ && display == platform::InFocusDisplay::Notification)
        platform::Log::Info("push notifications: in focus shown as system notifications");
}

}  // namespace sixrooms::services
