/*
 * Draws banners as placeholder panels instead of fetching ads. A view from CreateBanner has no
 * panel until LoadAd places one; before that, Show and Hide only set shown_, which LoadAd then
 * applies to the new panel. The position asked for is ignored, since panels are placed at the
 * bottom.
 */
#include "services/stand_in_banner_network.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/stand_in_view.h"

namespace sixrooms::services {

StandInBannerView::~StandInBannerView() {
    if (platform::Node* panel = panel_.get()) platform::Engine::Get().Destroy(panel);
}

void StandInBannerView::LoadAd(const platform::AdRequest&) {
    if (adUnitId_.empty()) {
        platform::Log::Warning("banner ads: no ad unit id, nothing to load");
        return;
    }
    // A repeated load keeps the panel already there, so panels do not pile up.
    if (panel_) return;
    bool standard = size_ == platform::BannerSize::Standard;
    platform::Node* panel =
        PlaceStandInView(standard ? "Prefabs/Services/Banner" : "Prefabs/Services/RectangleBanner",
                         standard ? "AdBanner" : "AdRectangle", kBannerSortOrder, ScreenAnchor::Mode::Bottom);
    if (!panel) return;
    panel->SetActive(shown_);
    panel_ = platform::NodeRef(panel);
}

void StandInBannerView::Show() {
    shown_ = true;
    if (platform::Node* panel = panel_.get()) panel->SetActive(true);
}

void StandInBannerView::Hide() {
    shown_ = false;
    if (platform::Node* panel = panel_.get()) panel->SetActive(false);
}

bool StandInBannerView::IsShown() const {
    // Needs both the wish and the panel: after Show but before a successful load this is still
    // false.
    return shown_ && panel_;
}

std::unique_ptr<platform::BannerView> StandInBannerNetwork::CreateBanner(const std::string& adUnitId,
                                                                         platform::BannerSize size,
                                                                         platform::AdPosition) {
    return std::make_unique<StandInBannerView>(adUnitId, size);
}

}  // namespace sixrooms::services
