#pragma once
// Push notifications: the desktop has none, so set-up records the handler and logs one line.
#include <functional>
#include <string>

namespace sixrooms::services {

class PushNotifications {
public:
    using OpenedHandler = std::function<void(const std::string& result)>;
    static void Setup(OpenedHandler onOpened);
    static bool IsSetUp();
    // Delivers a tapped notification to the registered handler (for tests and the stand-in).
    static void Open(const std::string& result);
};

}  // namespace sixrooms::services
