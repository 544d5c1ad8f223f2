/*
 * Turns the video network's events into changes of game state, music and debug lines. Awake
 * subscribes one handler per event and keeps a function that removes it; OnDestroy runs these
 * functions, since the handlers hold a bare pointer to this object. The network is held weakly, so
 * this listener does not keep it alive and must lock it before each later use. A reward is passed
 * on through the shared AdController::watchMovie, not through a call.
 */
#include "services/video_script.h"

#include <type_traits>

#include "media/sound.h"
#include "platform/core/log.h"
#include "platform/services/service_slot.h"
#include "services/ad_controller.h"
#include "state/user_data.h"

namespace sixrooms::services {
namespace {
using platform::Log;
using state::UserData;

std::string Text(bool value) {
    return value ? "true" : "false";
}

// Adds a handler to one event of the network and returns how to take it off again.
template <class... Args>
std::function<void(platform::VideoNetwork&)> Subscribe(
    platform::VideoNetwork& network, platform::AdEvent<Args...> platform::VideoNetwork::*event,
    std::type_identity_t<std::function<void(Args...)>> handler) {
    // The handler's type is wrapped in type_identity_t so that Args is deduced from the event
    // alone; without it a lambda would not convert to the std::function.
    int id = (network.*event).Add(std::move(handler));
    // Captures the event and the id but not the network, which is passed in at removal. The stored
    // function therefore neither keeps the network alive nor refers to one that is gone.
    return [event, id](platform::VideoNetwork& n) { (n.*event).Remove(id); };
}
}  // namespace

void VideoScript::Awake() {
    Log::Info("Tester VideoStart");
    auto network = platform::ServiceSlot<platform::VideoNetwork>::Shared();
    // Without a network nothing is subscribed, and the empty list and weak pointer leave
    // Unsubscribe nothing to do.
    if (!network) return;
    network_ = network;
    using N = platform::VideoNetwork;
    using platform::AdError;
    auto& n = *network;
    // Each entry subscribes while the list is being built and leaves its remover in unsubscribe_,
    // so an event added here is also taken off again. Braced lists are evaluated left to right,
    // which makes the subscription order the order written.
    unsubscribe_ = {
        Subscribe(n, &N::rewardedVideoAdOpened, [this] { RewardedVideoAdOpenedEvent(); }),
        Subscribe(n, &N::rewardedVideoAdClosed, [this] { RewardedVideoAdClosedEvent(); }),
        Subscribe(n, &N::rewardedVideoAvailabilityChanged,
                  [this](bool canShow) { RewardedVideoAvailabilityChangedEvent(canShow); }),
        Subscribe(n, &N::rewardedVideoAdStarted, [this] { RewardedVideoAdStartedEvent(); }),
        Subscribe(n, &N::rewardedVideoAdEnded, [this] { RewardedVideoAdEndedEvent(); }),
        Subscribe(n, &N::rewardedVideoAdRewarded,
                  [this](platform::AdPlacement p) { RewardedVideoAdRewardedEvent(p); }),
        Subscribe(n, &N::rewardedVideoAdShowFailed, [this](AdError e) { RewardedVideoAdShowFailedEvent(e); }),
        Subscribe(n, &N::interstitialAdReady, [this] { InterstitialAdReadyEvent(); }),
        Subscribe(n, &N::interstitialAdLoadFailed, [this](AdError e) { InterstitialAdLoadFailedEvent(e); }),
        Subscribe(n, &N::interstitialAdShowSucceeded, [this] { InterstitialAdShowSucceededEvent(); }),
        Subscribe(n, &N::interstitialAdShowFailed, [this](AdError e) { InterstitialAdShowFailEvent(e); }),
        Subscribe(n, &N::interstitialAdClicked, [this] { InterstitialAdClickedEvent(); }),
        Subscribe(n, &N::interstitialAdOpened, [this] { InterstitialAdOpenedEvent(); }),
        Subscribe(n, &N::interstitialAdClosed, [this] { InterstitialAdClosedEvent(); }),
        Subscribe(n, &N::interstitialAdRewarded, [this] { InterstitialAdRewardedEvent(); }),
        Subscribe(n, &N::bannerAdLoaded, [this] { BannerAdLoadedEvent(); }),
        Subscribe(n, &N::bannerAdLoadFailed, [this](AdError e) { BannerAdLoadFailedEvent(e); }),
        Subscribe(n, &N::bannerAdClicked, [this] { BannerAdClickedEvent(); }),
        Subscribe(n, &N::bannerAdScreenPresented, [this] { BannerAdScreenPresentedEvent(); }),
        Subscribe(n, &N::bannerAdScreenDismissed, [this] { BannerAdScreenDismissedEvent(); }),
        Subscribe(n, &N::bannerAdLeftApplication, [this] { BannerAdLeftApplicationEvent(); }),
    };
}

void VideoScript::OnDestroy() {
    Unsubscribe();
}

void VideoScript::Unsubscribe() {
    // When the network is gone its events went with it, so there is nothing to remove. Emptying
    // the list and the pointer afterwards makes a second call do nothing.
    if (auto network = network_.lock())
        for (auto& off : unsubscribe_) off(*network);
    unsubscribe_.clear();
    network_.reset();
}

void VideoScript::RewardedVideoAdOpenedEvent() {
    Log::Info("Tester 開いた");
}

void VideoScript::RewardedVideoAdClosedEvent() {
    // Closing follows a skipped video as well as a watched one, so the music comes back either
    // way. Nothing in this class sets watchMovie back to false, so the value logged may date from
    // an earlier video.
    media::Sound::PlayBGM("game", 1);
    Log::Info("Tester 閉じた" + Text(AdController::watchMovie));
}

void VideoScript::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    Log::Info("Tester 広告在庫の有無, value = " + Text(canShowAd));
}

void VideoScript::RewardedVideoAdStartedEvent() {
    Log::Info("Tester 開始");
}

void VideoScript::RewardedVideoAdEndedEvent() {
    Log::Info("Tester 終了" + Text(AdController::watchMovie));
}

void VideoScript::RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement) {
    // Of the handlers here only this one sets the flag; a video closed before its reward leaves it
    // as it was.
    AdController::watchMovie = true;
    UserData::SetInt("pause", 0);
    UserData::SetInt("showHintCount", 0);
    Log::Info("Tester 報酬を受ける" + std::to_string(placement.rewardAmount) +
              " name = " + placement.rewardName);
}

void VideoScript::RewardedVideoAdShowFailedEvent(const platform::AdError& error) {
    Log::Info("Tester 失敗" + std::to_string(error.code) + ", description : " + error.description);
}

void VideoScript::InterstitialAdReadyEvent() {
    Log::Info("Tester インステ表示可能");
}

void VideoScript::InterstitialAdLoadFailedEvent(const platform::AdError&) {}

void VideoScript::InterstitialAdShowSucceededEvent() {}

void VideoScript::InterstitialAdShowFailEvent(const platform::AdError& error) {
    Log::Info("Tester インステ表示失敗, code :  " + std::to_string(error.code) +
              ", description : " + error.description);
}

void VideoScript::InterstitialAdClickedEvent() {}

void VideoScript::InterstitialAdOpenedEvent() {
    // Stops every sound, not only the music; the closed handler brings back just "game".
    media::Sound::StopAllSound();
    Log::Info("Tester インステ表示");
}

void VideoScript::InterstitialAdClosedEvent() {
    media::Sound::PlayBGM("game", 1);
    // Keeps an interstitial loaded ahead: each close asks for the next one, whose arrival the
    // ready event reports.
    if (auto network = network_.lock()) network->LoadInterstitial();
}

void VideoScript::InterstitialAdRewardedEvent() {}

void VideoScript::BannerAdLoadedEvent() {}

void VideoScript::BannerAdLoadFailedEvent(const platform::AdError&) {}

void VideoScript::BannerAdClickedEvent() {
    // The count goes down before the network is looked up, so it changes even if the network is
    // gone.
    UserData::Increment("PausedCount", -1);
    if (auto network = network_.lock()) {
        // The old banner goes before the new one is asked for; in the other order DestroyBanner
        // could take down the new one. The locked pointer keeps the network alive across both
        // calls.
        network->DestroyBanner();
        network->LoadBanner(platform::BannerSize::Standard, platform::AdPosition::Bottom);
    }
}

void VideoScript::BannerAdScreenPresentedEvent() {}

void VideoScript::BannerAdScreenDismissedEvent() {}

void VideoScript::BannerAdLeftApplicationEvent() {}

}  // namespace sixrooms::services
