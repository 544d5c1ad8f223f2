#pragma once
// The usage-analytics service: named events, each with at most one named integer. The stand-in
// AnalyticsFile writes every event as one JSON line to "analytics.jsonl" in the app's data folder.
#include <optional>
#include <string>
#include <utility>

namespace platform {

class AnalyticsService {
public:
    // An event's optional parameter: its name and value.
    using Parameter = std::optional<std::pair<std::string, int>>;
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const Parameter& parameter) = 0;
};

class AnalyticsFile : public AnalyticsService {
public:
    // The file's name inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
    // Appends {"event": name} or {"event": name, "parameter": {name: value}}, and the frame number.
    // With no data folder set, the event is dropped with a warning.
    void LogEvent(const std::string& name, const Parameter& parameter) override;
};

}  // namespace platform
