#pragma once
// The ad placement controller on the long-lived "AdController" node: the screens' static show and hide
// operations for the three ad networks, the reward flag of rewarded videos, and the count of returns
// from the background ("PausedCount", "pause", "Twetter") on which the game screen shows interstitials.
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/services/ad_networks.h"

namespace sixrooms::services {

class AdController : public platform::Behaviour, public platform::HouseAdObserver {
public:
    std::string ClassName() const override { return "AdController"; }
    // Listens for the app's pause and resume.
    void Awake() override;
    // The start sequence: the in-house spots, both banner-network banners, the video network; all hidden.
    void Start() override;
    // Stops passing the pause notification on to this controller.
    void OnDestroy() override;

    // Set when a rewarded video has been watched to its reward; the screen that asked clears it.
    static bool watchMovie;
    // View id of the in-house banner (0 until it has been shown once).
    static int adViewId;
    // The banner network's standard bottom banner and medium rectangle (null when not created).
    static std::unique_ptr<platform::BannerView> bannerView;
    static std::unique_ptr<platform::BannerView> rectangleBannerView;

    // The video network's application key (from the product settings).
    std::string videoNetworkAppKey;
    // The requests loaded into the two banners.
    platform::AdRequest request;
    platform::AdRequest requestRectangle;

    // --- Placements (each does nothing when its network or banner is missing) ---
    // Asks the video network for a rewarded video.
    static void ShowMovieAd();
    // Asks the video network for an interstitial; "PausedCount" back to 0.
    static void ShowInterstitial();
    static void ShowBottomBanner();
    static void HideBottomBanner();
    // Hides, then shows the standard banner.
    static void ShowAdXBottomBanner();
    static void HideAdXBottomBanner();
    static void ShowRectangleBanner();
    static void HideRectangleBanner();
    // Shows / hides the in-house banner.
    static void ShowCompanyBanner();
    static void HideCompanyBanner();
    // Shows the in-house full-screen advertisement.
    static void ShowCompanyAd();
    // True when the video network has a rewarded video to show now (the extension screen asks first).
    static bool IsMovieAvailable();

    // --- The start sequence's steps ---
    void RequestBottomBanner();
    void RequestRectangleBanner();
    void CompanyAdInit();

    // The app went to the background (true) or came back (false).
    void OnApplicationPause(bool isPaused);

private:
    // The in-house network's spot-ready handler: shows the full-screen spot; other spots are ignored.
    static void CompanyAdSpotDidReady(const std::string& spotId);
    void SpotDidReady(const std::string& spotId) override { CompanyAdSpotDidReady(spotId); }

    // The controller that hears the app's pause and resume.
    static AdController* current_;
};

}  // namespace sixrooms::services
