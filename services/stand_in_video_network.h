#pragma once
// The stand-in rewarded-video and interstitial network. A requested video plays as a full-screen
// overlay ("VideoAd") for kVideoLength seconds of game time with a countdown and a close button; an
// interstitial ("InterstitialAd") shows for kInterstitialLength seconds. Both overlays carry the
// network's own bottom banner while it is loaded. Events come in the order a real network sends them:
//
//   rewarded, watched:  opened, started, availability false, ... ended, rewarded, ... closed,
//                       availability true (the next video is loaded)
//   rewarded, skipped:  opened, started, availability false, ... closed, availability true
//   no video:           show failed
//   interstitial:       opened, show succeeded, ... closed; loading the next one brings ready
//
// What the viewer does is set by the outcome (the command line's and the script's "ads"): watch to the
// reward, close after kSkipAfter seconds, or there is no video at all. Tapping the close button ends a
// video at once, before the reward if it has not come yet. Loads complete one frame after they are asked
// for. An overlay stands for the network's app in front of the game: while it is up the game stands
// still and the app counts as away (see StandInOverlay).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/node.h"
#include "platform/services/ad_networks.h"

namespace sixrooms::services {

// What the viewer of a requested rewarded video does.
enum class WatchOutcome { Reward, Skip, None };

class StandInVideoNetwork : public platform::VideoNetwork,
                            public std::enable_shared_from_this<StandInVideoNetwork> {
public:
    static constexpr double kVideoLength = 5;         // seconds until the reward
    static constexpr double kSkipAfter = 2;           // a skipping viewer closes the video then
    static constexpr double kEndCardLength = 1;       // after the reward, until the video closes by itself
    static constexpr double kInterstitialLength = 3;  // seconds until an interstitial closes by itself
    // Error codes of the stand-in.
    static constexpr int kNotStarted = 508, kNoVideo = 509, kAlreadyShowing = 510, kNoInterstitial = 520;
    // What the stand-in's placement grants.
    static constexpr int kRewardAmount = 1;
    static constexpr const char* kRewardName = "Hint";

    // What the viewer of the next requested video does; a change of availability is announced.
    void SetOutcome(WatchOutcome outcome);
    WatchOutcome Outcome() const { return outcome_; }

    // platform::VideoNetwork.
    void ReportAppStarted() override { appStarted_ = true; }
    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    void LoadBanner(platform::BannerSize size, platform::AdPosition position) override;
    void DestroyBanner() override;

    // --- The stand-in's own state, for its overlays, the script and tests ---
    bool Started() const { return started_; }
    bool AppStartReported() const { return appStarted_; }
    bool ClientSideCallbacks() const { return clientSideCallbacks_; }
    const std::string& AppKey() const { return appKey_; }
    // The app's pause state as last passed on.
    bool Paused() const { return paused_; }
    // The video or interstitial overlay now up, or null.
    platform::Node* Overlay() const;
    // The network's banner: whether one is loaded, and how many have been loaded so far.
    bool BannerLoaded() const { return bannerLoaded_; }
    int BannersLoaded() const { return bannersLoaded_; }
    // A tap on the network's banner: clicked, then left application.
    void ClickBanner();

private:
    friend class VideoAdOverlay;
    // Runs fn at the next frame's tweens, unless this network has been replaced or destroyed by then.
    void Later(std::function<void(StandInVideoNetwork&)> fn);
    void OverlayClosed(bool rewardedVideo);
    void PlaceOverlay(bool rewardedVideo);

    WatchOutcome outcome_ = WatchOutcome::Reward;
    bool appStarted_ = false, clientSideCallbacks_ = false, started_ = false, paused_ = false;
    bool interstitialReady_ = false, interstitialLoading_ = false;
    bool bannerLoaded_ = false;
    int bannersLoaded_ = 0;
    std::string appKey_;
    platform::NodeRef overlay_;
};

}  // namespace sixrooms::services
