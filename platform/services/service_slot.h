#pragma once
// One slot per kind of outside service (an ad network, the analytics service, the share sheet, ...):
// the device or the game's stand-ins put an implementation in, callers find it there. An empty slot
// reads as null, and callers then do nothing, as an unavailable service would.
#include <memory>
#include <utility>

namespace platform {

template <class Service>
class ServiceSlot {
public:
    // The service in use, or null.
    static Service* Get() { return Held().get(); }
    // A shared handle to the service in use (for holders that must notice a replacement).
    static std::shared_ptr<Service> Shared() { return Held(); }
    // Puts `service` in the slot (null empties it).
    static void Use(std::shared_ptr<Service> service) { Held() = std::move(service); }

private:
    static std::shared_ptr<Service>& Held() {
        static std::shared_ptr<Service> held;
        return held;
    }
};

}  // namespace platform
