#pragma once
// The listener for the rewarded-video and interstitial network's events, on the long-lived
// "VideoScript" node: a reward sets AdController::watchMovie; the music stops while an interstitial
// shows and "game" starts again after any video or interstitial; a tap on the network's banner takes
// one from "PausedCount". Every other event only writes a debug log line or is ignored.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/services/ad_networks.h"

namespace sixrooms::services {

class VideoScript : public platform::Behaviour {
public:
    std::string ClassName() const override { return "VideoScript"; }
    // Subscribes the handlers below to the network in use, in their order.
    void Awake() override;
    // Takes the handlers off the network again.
    void OnDestroy() override;

    // Rewarded video: log lines; closed also starts "game"; rewarded sets watchMovie and clears
    // "pause" and "showHintCount".
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const platform::AdError& error);
    // Interstitial: opened stops all sound; closed starts "game" and loads the next; ready and a failed
    // show write log lines; the rest do nothing.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const platform::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailEvent(const platform::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void InterstitialAdRewardedEvent();
    // The network's banner: a click takes one from "PausedCount" and reloads the banner; the rest do
    // nothing.
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const platform::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();

private:
    void Unsubscribe();
    std::weak_ptr<platform::VideoNetwork> network_;
    std::vector<std::function<void(platform::VideoNetwork&)>> unsubscribe_;
};

}  // namespace sixrooms::services
