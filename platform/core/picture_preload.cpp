/*
 * Holds a single scene request between the game and the device, and lists the pictures that a
 * scene or template file names. A request carries the scene shown when it was made, and
 * TakeRequest hands it over only while that scene is still shown.
 */
#include "platform/core/picture_preload.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace platform {
namespace {
struct Pending {
    std::string scene;
    std::string madeOn;  // the scene shown when it was asked for
};
Pending& Request() {
    static Pending request;
    return request;
}

void CollectPictures(const nlohmann::json& j, std::set<PicturePreload::PictureName>& out) {
    if (j.is_object()) {
        // Objects are searched at any depth, and a picture lacking its sheet or sprite is left
        // out.
        if (auto it = j.find("picture"); it != j.end() && it->is_object()) {
            std::string sheet = it->value("sheet", ""), sprite = it->value("sprite", "");
            if (!sheet.empty() && !sprite.empty()) out.emplace(sheet, sprite);
        }
        for (auto& [key, value] : j.items())
            if (key != "picture") CollectPictures(value, out);
    } else if (j.is_array()) {
        for (auto& value : j) CollectPictures(value, out);
    }
}
}  // namespace

void PicturePreload::RequestScene(const std::string& sceneName) {
    Request() = {sceneName, Engine::Get().SceneName()};
}

std::string PicturePreload::TakeRequest() {
    // Emptied before the comparison, so an outdated request is dropped rather than kept for later.
    Pending taken = std::exchange(Request(), {});
    return taken.madeOn == Engine::Get().SceneName() ? taken.scene : "";
}

std::string PicturePreload::PendingRequest() { return Request().scene; }

std::set<PicturePreload::PictureName> PicturePreload::PicturesIn(const std::filesystem::path& file) {
    std::set<PictureName> pictures;
    std::ifstream in(file);
    if (!in) return pictures;
    // With false, broken JSON gives a discarded value instead of an exception, and the set stays
    // empty.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) CollectPictures(j, pictures);
    return pictures;
}

}  // namespace platform
