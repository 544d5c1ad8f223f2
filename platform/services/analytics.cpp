#include "platform/services/analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/device.h"

namespace platform {

void AnalyticsFile::LogEvent(const std::string& name, const Parameter& parameter) {
    const auto& dir = Device::DataDir();
    if (dir.empty()) {
        Log::Warning("analytics: no data folder, event \"" + name + "\" dropped");
        return;
    }
    nlohmann::json line = {{"event", name}, {"frame", Engine::Get().FrameCount()}};
    if (parameter) line["parameter"] = {{parameter->first, parameter->second}};
    std::ofstream out(dir / kFileName, std::ios::app);
    // Replacement instead of an exception for text that is not UTF-8: one bad name must not end the game.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Log::Warning("analytics: cannot write to " + (dir / kFileName).string());
}

}  // namespace platform
