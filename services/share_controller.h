#pragma once
// The share button's component: a screenshot of the screen goes to "ZorereOrvane5Image.png" in the
// app's data folder, and a moment later the share text, the share link and that file's path go to the
// platform's share sheet.
#include <filesystem>
#include <string>

#include "platform/core/behaviour.h"

namespace sixrooms::services {

class ShareController : public platform::Behaviour {
public:
    // The screenshot's file name in the data folder.
    static constexpr const char* kImageName = "ZorereOrvane5Image.png";

    std::string ClassName() const override { return "ShareController"; }
    // Offers the operation "OnClickShare" to the button of its view.
    void Awake() override;
    // Template fields "text" and "url": what a platform with no link of its own shares.
    void Configure(const nlohmann::json& fields) override;

    // Starts the share sequence; a tap while one is under way is ignored.
    void OnClickShare();
    bool Sharing() const { return sharing_.Running(); }

    // The share text: the title and edition line, then the hashtags line.
    static std::string ShareText();
    // The data folder followed by "/ZorereOrvane5Image.png" ("" when the app has no data folder).
    static std::filesystem::path ImagePath();

    // What is shared: set for Android and iPhone when the sequence runs, else as the view set them up.
    std::string text;
    std::string url;

private:
    platform::Sequence ShareSequence();
    platform::SequenceHandle sharing_;
};

}  // namespace sixrooms::services
