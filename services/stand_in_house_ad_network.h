#pragma once
// The stand-in in-house network: a banner spot drawn as "HouseBanner" at the bottom centre of the screen
// (640 x 100 units), and a full-screen spot drawn as the "HouseAd" overlay, which stays up until its
// close button ("HouseAdClose") is tapped. Spots must be registered and started before they show. The
// network never announces a ready spot by itself (that would put an ad up unasked); ReportSpotReady
// does, as the network would, through the observer node's HouseAdObserver.
#include <map>
#include <string>

#include "platform/core/node.h"
#include "platform/services/ad_networks.h"

namespace sixrooms::services {

class StandInHouseAdNetwork : public platform::HouseAdNetwork {
public:
    // platform::HouseAdNetwork.
    void AddSpot(const std::string& partnerId, const std::string& mediaId,
                 const std::string& spotId) override;
    void StartSpot(const std::string& spotId) override;
    int ShowBanner(const std::string& spotId, platform::HorizontalAlign horizontal,
                   platform::VerticalAlign vertical, bool adjustSize) override;
    void SetBannerVisible(int viewId, bool visible) override;
    void SetObserver(const std::string& nodeName) override { observer_ = nodeName; }
    void ShowFullScreen(const std::string& spotId) override;

    // --- The stand-in's own ---
    // Tells the observer that the spot is ready. False when there is no observer node to tell.
    bool ReportSpotReady(const std::string& spotId);
    const std::string& Observer() const { return observer_; }
    // True when the spot has been registered and started.
    bool Started(const std::string& spotId) const;
    // The full-screen overlay now up, or null.
    platform::Node* FullScreen() const;

private:
    struct Spot {
        std::string partnerId, mediaId;
        bool started = false;
    };
    std::map<std::string, Spot> spots_;
    std::map<int, platform::NodeRef> banners_;
    int nextViewId_ = 1;
    std::string observer_;
    platform::NodeRef fullScreen_;
};

}  // namespace sixrooms::services
