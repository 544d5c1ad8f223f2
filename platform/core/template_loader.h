#pragma once
// Builds node trees from the JSON of view templates and scenes.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/node.h"

namespace platform {

class TemplateLoader {
public:
    // The parsed JSON of "<resources>/<path>.json", cached; throws std::runtime_error with the file
    // name and reason when it is missing or malformed.
    static const nlohmann::json& Load(const std::filesystem::path& resourceDir, const std::string& path);
    // A detached node tree built from one node description (behaviours attached but not yet awake).
    static NodePtr Build(const nlohmann::json& description);
    static void ClearCache();
};

}  // namespace platform
