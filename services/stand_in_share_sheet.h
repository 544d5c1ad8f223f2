#pragma once
// The stand-in share sheet: the "ShareSheet" overlay shows the text and link to be shared and the saved
// picture, copies text and link to the clipboard, and closes with its close button ("ShareClose").
#include <filesystem>
#include <string>

#include "platform/core/node.h"
#include "platform/services/share.h"

namespace sixrooms::services {

class StandInShareSheet : public platform::ShareService {
public:
    // Where the sheet keeps the picture index it draws the shared file with.
    static constexpr const char* kPreviewFolder = "SharePreview";

    void Share(const std::string& text, const std::string& link, const std::filesystem::path& image) override;

    // The last share handed over, and how many there were (tests).
    struct Request {
        std::string text, link;
        std::filesystem::path image;
    };
    const Request& Last() const { return last_; }
    int Count() const { return count_; }

private:
    Request last_;
    int count_ = 0;
    platform::NodeRef sheet_;  // the sheet now up, if any
};

}  // namespace sixrooms::services
