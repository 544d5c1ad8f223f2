#pragma once
// The push-notification service: set up once at start-up with the app's id and a handler for the
// notifications the player opens.
#include <functional>
#include <string>

namespace platform {

// How a notification that arrives while the app is in front is shown.
enum class InFocusDisplay { None, InAppAlert, Notification };

class PushService {
public:
    using OpenedHandler = std::function<void(const std::string& result)>;
    virtual ~PushService() = default;
    // Begins the set-up for the app with this application id.
    virtual void StartInit(const std::string& appId) = 0;
    virtual void SetOpenedHandler(OpenedHandler handler) = 0;
    // Ends the set-up.
    virtual void EndInit() = 0;
    virtual void SetInFocusDisplay(InFocusDisplay display) = 0;
};

}  // namespace platform
