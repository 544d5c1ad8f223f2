#pragma once
// Builds node trees from the JSON of view templates and scenes.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/node.h"

namespace platform {

class TemplateLoader {
public:
    // The parsed JSON of "<resources>/<path>.json", cached; throws std::runtime_error with the file
    // name and reason when it is missing or malformed.
    static const nlohmann::json& Load(const std::filesystem::path& resourceDir, const std::string& path);
    // A detached node tree built from one node description (behaviours attached but not yet awake).
    // Throws std::runtime_error naming the node and the fault when the description is unusable.
    static NodePtr Build(const nlohmann::json& description);
    // The detached root trees of a scene file's "roots"; throws like Build, or when there is no list.
    static std::vector<NodePtr> BuildScene(const nlohmann::json& scene);
    static void ClearCache();
};

}  // namespace platform
