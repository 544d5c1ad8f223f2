#include "services/share_controller.h"

#include <nlohmann/json.hpp>

#include "frame/initializer.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/service_slot.h"
#include "platform/services/share.h"
#include "services/product_settings.h"
#include "state/user_data.h"

namespace sixrooms::services {

void ShareController::Awake() {
    RegisterOperation("OnClickShare", [this] { OnClickShare(); });
}

void ShareController::Configure(const nlohmann::json& fields) {
    text = fields.value("text", text);
    url = fields.value("url", url);
}

void ShareController::OnClickShare() {
    if (Sharing()) return;
    sharing_ = StartSequence(ShareSequence());
}

std::string ShareController::ShareText() {
    const auto& s = ProductSettings::Get();
    return s.shareTitle + " -" + s.shareEdition + "-\n#脱出ゲーム #Talvio\n";
}

std::filesystem::path ShareController::ImagePath() {
    const auto& dir = platform::Device::DataDir();
    return dir.empty() ? std::filesystem::path() : std::filesystem::path(dir.string() + "/" + kImageName);
}

platform::Sequence ShareController::ShareSequence() {
    std::filesystem::path image = ImagePath();
    bool saved = false;
    if (image.empty()) {
        platform::Log::Warning("share: the app has no data folder, so no picture is shared");
    } else {
        saved = platform::Device::Screenshot(image);
    }
    co_await platform::NextFrame{};

    using Mode = frame::Initializer::PlatformMode;
    const auto& s = ProductSettings::Get();
    switch (frame::Initializer::platformMode()) {
        case Mode::Android:
            text = ShareText();
            url = s.androidShareLink;
            break;
        case Mode::iOS:
            text = ShareText();
            url = s.iphoneShareLink;
            break;
        default:
            break;
    }
    co_await platform::Seconds{1};

    // Sharing takes the player out to another app: that one departure is not counted towards the
    // interstitial after every third return.
    state::UserData::SetInt("Twetter", 1);
    // A picture that could not be written is not handed over: the sheet would share a stale or missing file.
    if (auto* share = platform::ServiceSlot<platform::ShareService>::Get())
        share->Share(text, url, saved ? image : std::filesystem::path());
}

}  // namespace sixrooms::services
