#pragma once
// Usage-analytics events of the screens: a name, with or without one named integer ("HintFirst" with
// "HintFirst" = the hint number). They go to the analytics service in use; none: they are dropped.
#include <string>

namespace sixrooms::services {

class Analytics {
public:
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, int value);
};

}  // namespace sixrooms::services
