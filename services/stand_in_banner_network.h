#pragma once
// The stand-in banner network: each banner view is a marked placeholder panel ("AD") at the bottom
// edge of the screen, above the game: "AdBanner" for the standard size (640 x 100 units, a 320 x 50
// point banner), "AdRectangle" for the medium rectangle (600 x 500 units). A panel takes the taps that
// land on it, as a real banner would; the game keeps what must stay tappable clear of it.
#include <string>

#include "platform/core/node.h"
#include "platform/services/ad_networks.h"

namespace sixrooms::services {

class StandInBannerView : public platform::BannerView {
public:
    // A view for the ad unit, of that size; its panel goes with it.
    StandInBannerView(std::string adUnitId, platform::BannerSize size)
        : adUnitId_(std::move(adUnitId)), size_(size) {}
    ~StandInBannerView() override;
    StandInBannerView(const StandInBannerView&) = delete;
    StandInBannerView& operator=(const StandInBannerView&) = delete;

    // Loading places the panel (hidden unless shown); a view with no ad unit id loads nothing.
    void LoadAd(const platform::AdRequest& request) override;
    // Shows / hides the panel; shown before loading, it appears when loaded.
    void Show() override;
    void Hide() override;
    bool IsShown() const override;
    // The panel, once loaded.
    platform::Node* Panel() const { return panel_.get(); }

private:
    std::string adUnitId_;
    platform::BannerSize size_;
    bool shown_ = false;
    platform::NodeRef panel_;
};

class StandInBannerNetwork : public platform::BannerNetwork {
public:
    // A view whose panel appears once an ad is loaded into it.
    std::unique_ptr<platform::BannerView> CreateBanner(const std::string& adUnitId, platform::BannerSize size,
                                                       platform::AdPosition position) override;
};

}  // namespace sixrooms::services
