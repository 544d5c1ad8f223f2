#pragma once
// Push notifications: the set-up at start-up (the game's application id from the product settings, the
// handler for opened notifications, notifications in focus shown as system notifications), through the
// push service in use. The desktop and headless runs have none; their stand-in only logs its set-up and
// can deliver an opened notification to the handler.
#include <functional>
#include <string>

#include "platform/services/push.h"

namespace sixrooms::services {

class PushNotifications {
public:
    using OpenedHandler = platform::PushService::OpenedHandler;
    // Sets the push service up with `onOpened` as the handler for opened notifications.
    static void Setup(OpenedHandler onOpened);
    // True once the set-up has been done with a handler.
    static bool IsSetUp();
    // Delivers a notification the player opened to the handler (the stand-in's and tests' way in).
    static void Open(const std::string& result);
};

// The stand-in push service: records the set-up and logs it.
class StandInPushService : public platform::PushService {
public:
    // platform::PushService; EndInit logs the set-up (never the id).
    void StartInit(const std::string& appId) override;
    void SetOpenedHandler(OpenedHandler handler) override { handler_ = std::move(handler); }
    void EndInit() override;
    void SetInFocusDisplay(platform::InFocusDisplay display) override;

    // What the set-up recorded (tests).
    bool Initialized() const { return initialized_; }
    const std::string& AppId() const { return appId_; }
    platform::InFocusDisplay InFocus() const { return inFocus_; }
    const OpenedHandler& Handler() const { return handler_; }

private:
    std::string appId_;
    bool initializing_ = false, initialized_ = false;
    OpenedHandler handler_;
    platform::InFocusDisplay inFocus_ = platform::InFocusDisplay::InAppAlert;
};

}  // namespace sixrooms::services
