#include "platform/core/picture_preload.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {
namespace {
std::string& Request() {
    static std::string request;
    return request;
}

void CollectSheets(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("picture"); it != j.end() && it->is_object()) {
            if (auto sheet = it->find("sheet"); sheet != it->end() && sheet->is_string() && !sheet->empty())
                out.insert(sheet->get<std::string>());
        }
        for (auto& [key, value] : j.items())
            if (key != "picture") CollectSheets(value, out);
    } else if (j.is_array()) {
        for (auto& value : j) CollectSheets(value, out);
    }
}
}  // namespace

void PicturePreload::RequestScene(const std::string& sceneName) {
    Request() = sceneName;
}

std::string PicturePreload::TakeRequest() {
    return std::exchange(Request(), {});
}

std::set<std::string> PicturePreload::SheetsIn(const std::filesystem::path& file) {
    std::set<std::string> sheets;
    std::ifstream in(file);
    if (!in) return sheets;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) CollectSheets(j, sheets);
    return sheets;
}

}  // namespace platform
