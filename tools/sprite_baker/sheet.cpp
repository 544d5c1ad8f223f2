/*
 * Turns a sheet folder into validated settings and a name-sorted picture list, and reports the
 * problems it checks for as a BakeError naming the file, folder or caller-supplied place. Settings
 * start from the SheetConfig defaults and are overwritten key by key, with each value checked
 * before it is stored. CheckScales sits apart from the JSON parsing, so scales from another source
 * can be held to the same rules. Reading settings and finding pictures share no state and can run
 * in either order.
 */
#include "tools/sprite_baker/sheet.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/sprite_baker/bake_error.h"

namespace sprite_baker {
namespace fs = std::filesystem;

namespace {
std::vector<int> ParseScales(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.empty())
        throw BakeError(where + ": \"scales\" must be a non-empty array of whole numbers, e.g. [1, 2]");
    std::vector<int> scales;
    for (const auto& s : j) {
        // Tests the JSON type rather than the value, so 2.0 is refused just as 2.5 is.
        if (!s.is_number_integer())
            throw BakeError(where + ": \"scales\" must hold whole numbers, found " + s.dump());
        scales.push_back(s.get<int>());
    }
    CheckScales(scales, where);
    return scales;
}

CanvasSize ParseCanvas(const nlohmann::json& j, const std::string& where) {
    // The size test comes before the indexing, so j[0] and j[1] are read only when both exist.
    // Fractions pass, but zero and negatives do not.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number() || j[0].get<double>() <= 0 ||
        j[1].get<double>() <= 0)
        throw BakeError(where + ": \"canvas\" must be [width, height] in design units, e.g. [750, 1334]");
    return {j[0].get<double>(), j[1].get<double>()};
}
}  // namespace

SheetConfig ReadSheetConfig(const fs::path& dir) {
    SheetConfig config;
    const fs::path file = dir / kSheetFile;
    if (!fs::exists(file)) return config;
    const std::string where = file.string();
    std::ifstream in(file);
    if (!in) throw BakeError(where + ": cannot be read");
    // The false argument turns off parse exceptions; bad JSON comes back as a discarded value,
    // which the next check turns into a BakeError.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw BakeError(where + ": is not valid JSON");
    if (!j.is_object()) throw BakeError(where + ": must be a JSON object such as {\"scales\": [1, 2]}");
    // A key that is absent keeps its default: {"canvas": [750, 1334]} still leaves scales at 1 and
    // 2.
    for (const auto& [key, value] : j.items()) {
        if (key == "scales")
            config.scales = ParseScales(value, where);
        else if (key == "canvas")
            config.canvas = ParseCanvas(value, where);
        else
            throw BakeError(where + ": unknown key \"" + key + "\" (known: scales, canvas)");
    }
    return config;
}

void CheckScales(const std::vector<int>& scales, const std::string& where) {
    if (scales.empty()) throw BakeError(where + ": no scales given");
    std::set<int> seen;
    for (int s : scales) {
        if (s < 1 || s > 8)
            throw BakeError(where + ": scale " + std::to_string(s) + " is not between 1 and 8");
        if (!seen.insert(s).second)
            throw BakeError(where + ": scale " + std::to_string(s) + " is listed twice");
    }
}

bool IsSvgFile(const fs::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters because tolower is undefined for negative values, which
    // non-ASCII bytes can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

std::vector<Picture> FindPictures(const fs::path& dir) {
    if (!fs::is_directory(dir)) throw BakeError(dir.string() + ": is not a folder");
    std::map<std::string, fs::path> byName;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            // Must run before the loop's ++it, which would otherwise step into the nested sheet.
            // The starting folder is never an entry itself, so its own sheet.json does not stop
            // the walk.
            if (fs::exists(it->path() / kSheetFile)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsSvgFile(it->path())) continue;
        const std::string name = it->path().stem().string();
        // emplace keeps the earlier entry on a clash, so both paths are at hand for the message.
        // The folder is not part of the key: a/icon.svg and b/icon.SVG collide.
        auto [existing, added] = byName.emplace(name, it->path());
        if (!added) {
            // Name both in a fixed order so the message does not depend on the folder walk.
            auto [first, second] = std::minmax(existing->second, it->path());
            throw BakeError("two pictures are named \"" + name + "\": " + first.string() + " and " +
                            second.string());
        }
    }
    std::vector<Picture> pictures;
    for (auto& [name, file] : byName) pictures.push_back({name, file});
    return pictures;
}

}  // namespace sprite_baker
