#include "services/stand_in_share_sheet.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/file_picture.h"
#include "services/stand_in_view.h"

namespace sixrooms::services {

void StandInShareSheet::Share(const std::string& text, const std::string& link,
                              const std::filesystem::path& image) {
    last_ = {text, link, image};
    ++count_;
    platform::Log::Info("share sheet: text, link" + std::string(image.empty() ? "" : " and picture") +
                        " handed over");
    platform::Device::SetClipboard(text + link);

    // One sheet at a time: a new share replaces the one still up.
    if (platform::Node* old = sheet_.get()) platform::Engine::Get().Destroy(old);
    platform::Node* root = PlaceStandInView("Prefabs/Services/ShareSheet", "ShareSheet", kOverlaySortOrder,
                                            ScreenAnchor::Mode::FullScreen);
    if (!root) return;
    sheet_ = platform::NodeRef(root);
    SetLabel(root, "SharePanel/ShareText", text + link);
    platform::Node* picture = root->Find("SharePanel/SharePicture");
    const auto& dataDir = platform::Device::DataDir();
    std::optional<platform::Picture> made;
    if (picture && !image.empty() && !dataDir.empty())
        made = platform::FilePicture::Make(image, dataDir / kPreviewFolder);
    if (made) {
        // Fit the picture into the frame the template gives, keeping its shape.
        platform::Vec2 box = picture->size, native = made->nativeSize;
        float scale = std::min(box.x / native.x, box.y / native.y);
        picture->size = {native.x * scale, native.y * scale};
        picture->picture = *made;
        SetLabel(root, "SharePanel/SharePictureNone", "");
    }
    // The picture is a full screen's worth of pixels: it goes with the sheet.
    root->AddBehaviour<ClosingOverlay>("OnClickShareClose", [made] {
        if (made) platform::FilePicture::Release(*made);
    });
}

}  // namespace sixrooms::services
