/*
 * Keeps a register of ad spots and draws those that have been started. A spot goes through
 * AddSpot, then StartSpot, and only then do ShowBanner and ShowFullScreen act on it. Banners are
 * reached again through the number ShowBanner returns, while the single full-screen overlay is
 * tracked by node reference.
 */
#include "services/stand_in_house_ad_network.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/stand_in_view.h"

namespace sixrooms::services {

void StandInHouseAdNetwork::AddSpot(const std::string& partnerId, const std::string& mediaId,
                                    const std::string& spotId) {
    if (partnerId.empty() || mediaId.empty() || spotId.empty()) {
        platform::Log::Warning("in-house ads: a spot without its ids is not registered");
        return;
    }
    // Adding a known spot again replaces its entry and clears the started flag, so it must be
    // started again before it shows.
    spots_[spotId] = Spot{partnerId, mediaId, false};
}

void StandInHouseAdNetwork::StartSpot(const std::string& spotId) {
    auto it = spots_.find(spotId);
    // Starting an unregistered spot is ignored and does not register it.
    if (it != spots_.end()) it->second.started = true;
}

bool StandInHouseAdNetwork::Started(const std::string& spotId) const {
    auto it = spots_.find(spotId);
    return it != spots_.end() && it->second.started;
}

int StandInHouseAdNetwork::ShowBanner(const std::string& spotId, platform::HorizontalAlign horizontal,
                                      platform::VerticalAlign vertical, bool) {
    // Zero means no banner was drawn. Real numbers begin at 1, so the two cannot be confused.
    if (!Started(spotId)) return 0;
    if (horizontal != platform::HorizontalAlign::Center || vertical != platform::VerticalAlign::Bottom)
        platform::Log::Warning("in-house ads: banners are drawn at the bottom centre only");
    platform::Node* banner = PlaceStandInView("Prefabs/Services/HouseBanner", "HouseBanner", kBannerSortOrder,
                                              ScreenAnchor::Mode::Bottom);
    if (!banner) return 0;
    // Each successful call adds a banner with the next number, 1, then 2, and leaves earlier ones
    // in place.
    int id = nextViewId_++;
    banners_[id] = platform::NodeRef(banner);
    return id;
}

void StandInHouseAdNetwork::SetBannerVisible(int viewId, bool visible) {
    auto it = banners_.find(viewId);
    if (it == banners_.end()) return;
    if (platform::Node* banner = it->second.get()) banner->SetActive(visible);
}

void StandInHouseAdNetwork::ShowFullScreen(const std::string& spotId) {
    // A second request is dropped while an overlay is up.
    if (!Started(spotId) || FullScreen()) return;
    platform::Node* root = PlaceStandInView("Prefabs/Services/HouseAd", "HouseAd", kOverlaySortOrder,
                                            ScreenAnchor::Mode::FullScreen);
    if (!root) return;
    // The full-screen spot stays up until its close button is tapped.
    root->AddBehaviour<ClosingOverlay>("OnClickHouseAdClose");
    fullScreen_ = platform::NodeRef(root);
}

platform::Node* StandInHouseAdNetwork::FullScreen() const {
    // A node waiting to be destroyed counts as gone, so a new overlay can be shown without waiting
    // for its removal.
    platform::Node* node = fullScreen_.get();
    return node && !node->DestroyPending() ? node : nullptr;
}

bool StandInHouseAdNetwork::ReportSpotReady(const std::string& spotId) {
    platform::Node* node = observer_.empty() ? nullptr : platform::Engine::Get().FindActive(observer_);
    if (!node) return false;
    bool told = false;
    // Every observer on the node is told, not just the first; a node without one gives false, as a
    // missing node does.
    for (auto& behaviour : node->Behaviours()) {
        if (auto* observer = dynamic_cast<platform::HouseAdObserver*>(behaviour.get())) {
            observer->SpotDidReady(spotId);
            told = true;
        }
    }
    return told;
}

}  // namespace sixrooms::services
