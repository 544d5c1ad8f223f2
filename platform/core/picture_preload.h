#pragma once
// The game names the screen that comes next as soon as its fade starts, so the device can decode that
// screen's picture pages while the old one goes black, instead of on their first draw.
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace platform {

class PicturePreload {
public:
    // Asks for the pages of the scene `sceneName` (the last request wins).
    static void RequestScene(const std::string& sceneName);
    // The device's side: the scene asked for since the last call, or "" (also when it was asked for on
    // another screen than the one shown now: that request is out of date).
    static std::string TakeRequest();
    // The scene asked for and not yet taken, or "" (left in place).
    static std::string PendingRequest();
    // A picture by its sheet's resource path (such as "Images/Title_Texture") and its sprite name.
    using PictureName = std::pair<std::string, std::string>;
    // The pictures a scene or template file names; empty for a file that cannot be read.
    static std::set<PictureName> PicturesIn(const std::filesystem::path& file);
};

}  // namespace platform
