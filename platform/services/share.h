#pragma once
// The platform's share sheet: hands a text, a link and a picture file to the apps the player picks.
#include <filesystem>
#include <string>

namespace platform {

class ShareService {
public:
    virtual ~ShareService() = default;
    // Opens the share sheet; `image` may be empty when there is no picture to share.
    virtual void Share(const std::string& text, const std::string& link,
                       const std::filesystem::path& image) = 0;
};

}  // namespace platform
