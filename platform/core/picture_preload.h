#pragma once
// The game names the screen that comes next as soon as its fade starts, so the device can decode that
// screen's picture pages while the old one goes black, instead of on their first draw.
#include <filesystem>
#include <set>
#include <string>

namespace platform {

class PicturePreload {
public:
    // Asks for the pages of the scene `sceneName` (the last request wins).
    static void RequestScene(const std::string& sceneName);
    // The device's side: the scene asked for since the last call, or "".
    static std::string TakeRequest();
    // The sheets the pictures of a scene or template file name (resource paths such as
    // "Images/Title_Texture"); empty for a file that cannot be read.
    static std::set<std::string> SheetsIn(const std::filesystem::path& file);
};

}  // namespace platform
