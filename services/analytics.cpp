/*
 * The overloads differ only in the parameter, std::nullopt or a name with an integer; the slot is
 * read at each event, so a service registered later receives the events after that.
 */
#include "services/analytics.h"

#include "platform/services/analytics.h"
#include "platform/services/service_slot.h"

namespace sixrooms::services {

void Analytics::LogEvent(const std::string& name) {
    if (auto* service = platform::ServiceSlot<platform::AnalyticsService>::Get())
        service->LogEvent(name, std::nullopt);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
    if (auto* service = platform::ServiceSlot<platform::AnalyticsService>::Get())
        service->LogEvent(name, std::make_pair(parameter, value));
}

}  // namespace sixrooms::services
