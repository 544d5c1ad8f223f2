/*
 * Reads the remembered window size and gives either both sides from the file or both defaults,
 * never a mix. ReadSide checks one side and words the reason for refusing it, which ReadWindowSize
 * puts into its log line. A file that cannot be opened gives the default without a log line.
 */
#include "platform/sdl/window_size.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {
// The side stored under `key`, or why it cannot be used.
bool ReadSide(const nlohmann::json& j, const char* key, int& side, std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) {
        why = std::string("no \"") + key + "\"";
        return false;
    }
    // The JSON library holds 540.0 as a floating-point number, so it is refused although its value
    // is whole.
    if (!it->is_number_integer()) {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    // Read unsigned values as unsigned: 2^64 - 1 must not wrap into a small size.
    bool inRange = it->is_number_unsigned()
                       ? it->get<unsigned long long>() >= WindowSize::kMin &&
                             it->get<unsigned long long>() <= WindowSize::kMax
                       : it->get<long long>() >= WindowSize::kMin && it->get<long long>() <= WindowSize::kMax;
    if (!inRange) {
        why = std::string("\"") + key + "\" is " + it->dump() + ", outside " +
              std::to_string(WindowSize::kMin) + ".." + std::to_string(WindowSize::kMax);
        return false;
    }
    side = it->get<int>();
    return true;
}
}  // namespace

WindowSize ReadWindowSize(const std::filesystem::path& file) {
    WindowSize fallback;
    std::ifstream in(file);
    if (!in) return fallback;
    // The false makes a syntax error come back as a discarded value instead of an exception.
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::string why;
    // Kept apart from the fallback: a good "w" is already stored when a bad "h" is found.
    WindowSize size;
    if (j.is_discarded()) {
        why = "not JSON";
    } else if (!j.is_object()) {
        why = "not an object";
    } else if (ReadSide(j, "w", size.w, why) && ReadSide(j, "h", size.h, why)) {
        return size;
    }
    Log::Warning(file.string() + " is unusable (" + why + "); the window opens at " +
                 std::to_string(fallback.w) + " x " + std::to_string(fallback.h));
    return fallback;
}

}  // namespace platform
