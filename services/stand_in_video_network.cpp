/*
 * Plays rewarded videos and interstitials as timed overlays and raises the ad events around them.
 * Init with a key must come first; a show call then places a VideoAdOverlay, which raises the
 * opening events in Start, counts time in Update and ends in Close, which reports back through
 * OverlayClosed. Work meant for a later frame goes through Later, which queues it on the overlay
 * while one is up and on a tween otherwise. The overlay holds the network weakly, so it never
 * keeps it alive.
 */
#include "services/stand_in_video_network.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "services/stand_in_view.h"

namespace sixrooms::services {

// The full-screen overlay of one rewarded video or interstitial, timed on the frame loop.
class VideoAdOverlay : public StandInOverlay {
public:
    // The outcome is fixed when the overlay is made: a later SetOutcome affects the next video,
    // not the one playing.
    VideoAdOverlay(std::weak_ptr<StandInVideoNetwork> network, bool rewarded, WatchOutcome outcome)
        : network_(std::move(network)), rewarded_(rewarded), outcome_(outcome) {}
    std::string ClassName() const override { return "VideoAdOverlay"; }

    void Awake() override {
        RegisterOperation("OnClickAdClose", [this] { Close(); });
        RegisterOperation("OnClickAdVideoBanner", [this] {
            if (auto network = network_.lock()) network->ClickBanner();
        });
        // Taps on the picture count as ad clicks for interstitials only; on a rewarded video they
        // do nothing.
        RegisterOperation("OnClickAdVideo", [this] {
            auto network = network_.lock();
            if (network && !rewarded_) network->interstitialAdClicked.Raise();
        });
        Refresh();
    }

    void Start() override {
        auto network = network_.lock();
        if (!network) return;
        if (rewarded_) {
            network->rewardedVideoAdOpened.Raise();
            network->rewardedVideoAdStarted.Raise();
            // Agrees with IsRewardedVideoAvailable, which is false as long as an overlay is up.
            network->rewardedVideoAvailabilityChanged.Raise(false);
        } else {
            network->interstitialAdOpened.Raise();
            network->interstitialAdShowSucceeded.Raise();
        }
    }

    // Runs fn at the overlay's next frame: the network's own work goes on while the game stands still.
    void Defer(std::function<void(StandInVideoNetwork&)> fn) { asked_.push_back(std::move(fn)); }

    void Update() override {
        auto network = network_.lock();
        if (closed_) return;
        // Taken out of the member first: a callback that leads to Close makes it walk and clear
        // due_, which must not happen to the list being looped over here.
        auto due = std::move(due_);
        due_.clear();
        for (auto& fn : due)
            if (network) fn(*network);
        // Asked again because the callbacks just run may have closed the overlay.
        if (closed_) return;
        // With the network gone nobody can be told of the end, so the overlay just removes itself.
        if (!network) {
            Close();
            return;
        }
        elapsed_ += platform::Engine::Get().DeltaTime();
        if (!rewarded_) {
            if (elapsed_ >= StandInVideoNetwork::kInterstitialLength) Close();
        } else if (outcome_ == WatchOutcome::Skip) {
            // This branch never reaches the one that raises the reward, so a skipped video earns
            // nothing.
            if (elapsed_ >= StandInVideoNetwork::kSkipAfter) Close();
        } else if (!ended_ && elapsed_ >= StandInVideoNetwork::kVideoLength) {
            // Set before the events are raised, so the reward is given once. The end-card test is
            // an else branch, so even one very long frame gives the reward first and closes at a
            // later update.
            ended_ = true;
            network->rewardedVideoAdEnded.Raise();
            network->rewardedVideoAdRewarded.Raise(
                {StandInVideoNetwork::kRewardAmount, StandInVideoNetwork::kRewardName});
        } else if (ended_ &&
                   elapsed_ >= StandInVideoNetwork::kVideoLength + StandInVideoNetwork::kEndCardLength) {
            Close();
        }
        if (closed_) return;
        Refresh();
        // Work asked for between updates 4 and 5 lands in asked_, moves to due_ at the end of
        // update 5 and runs in update 6. due_ was emptied above, so nothing is overwritten.
        due_ = std::move(asked_);
        asked_.clear();
    }

    // Ends the video now: the overlay goes and the network says so. Work still deferred to the overlay
    // goes back to the network, which runs it on the game's frames.
    void Close() {
        // The close button and the timer both end here; the flag lets only the first call through,
        // so the closing events are raised once.
        if (closed_) return;
        closed_ = true;
        // Must come before the hand-over below: Overlay() leaves out a node waiting to be
        // destroyed, so Later uses a tween instead of deferring the work back to this overlay.
        platform::Engine::Get().Destroy(GetNode());
        auto network = network_.lock();
        if (!network) return;
        // Due work was asked for earlier than the rest, so it goes first and the order is kept.
        for (auto* list : {&due_, &asked_})
            for (auto& fn : *list) network->Later(std::move(fn));
        due_.clear();
        asked_.clear();
        // Comes last because a handler of the closing event may show another ad, and the old work
        // should already be on its way by then.
        network->OverlayClosed(rewarded_);
    }

private:
    void Refresh() {
        platform::Node* root = GetNode();
        double length =
            rewarded_ ? StandInVideoNetwork::kVideoLength : StandInVideoNetwork::kInterstitialLength;
        double left = std::max(0.0, length - elapsed_);
        // Rounds up, so 4.2 seconds left reads 5 and zero is reached only at the end. The small
        // margin keeps a rounding error such as 3.0000001 from reading 4.
        int seconds = static_cast<int>(std::ceil(left - 1e-6));
        std::string count = std::to_string(seconds);
        if (rewarded_) {
            SetLabel(root, "AdCountdown",
                     ended_ ? InPlayersLanguage("Reward earned", "ごほうびをゲット！")
                            : InPlayersLanguage("Reward in ", "ごほうびまで ") + count +
                                  InPlayersLanguage(" s", " 秒"));
            // Once earned, the line under the count says what is left to do.
            SetLabel(root, "AdHint",
                     ended_ ? InPlayersLanguage("Tap × to close", "×をタップで閉じる")
                            : InPlayersLanguage("Watch to the end to earn the reward",
                                                "最後まで見るとごほうびがもらえます"));
        } else {
            SetLabel(
                root, "AdCountdown",
                InPlayersLanguage("Closes in ", "あと ") + count + InPlayersLanguage(" s", " 秒で閉じます"));
        }
        if (platform::Node* bar = root->Find("AdVideoFrame/AdProgress")) {
            float done = static_cast<float>(std::min(1.0, elapsed_ / length));
            float width = bar->size.x;
            bar->scale.x = done;
            // Shifts the shrunken bar so its left end stays put: at width 200 and a quarter done
            // it is 50 wide and centred on -75, reaching from -100 to -50.
            bar->position.x = -width / 2 + width * done / 2;
        }
        auto network = network_.lock();
        if (platform::Node* banner = root->Find("AdVideoBanner")) {
            bool loaded = network && network->BannerLoaded();
            banner->SetActive(loaded);
            banner->position.y = -root->size.y / 2 + banner->size.y / 2;  // the screen's bottom edge
            if (loaded)
                SetLabel(banner, "AdVideoBannerText",
                         InPlayersLanguage("Sponsored banner no. ", "スポンサーバナー ") +
                             std::to_string(network->BannersLoaded()));
        }
    }

    std::weak_ptr<StandInVideoNetwork> network_;
    bool rewarded_;
    WatchOutcome outcome_;
    double elapsed_ = 0;
    bool ended_ = false, closed_ = false;
    // Deferred work: asked for during this frame, and due at the next update.
    std::vector<std::function<void(StandInVideoNetwork&)>> asked_, due_;
};

void StandInVideoNetwork::SetOutcome(WatchOutcome outcome) {
    bool before = IsRewardedVideoAvailable();
    outcome_ = outcome;
    // Only a changed answer is announced: reward to skip stays available and raises nothing, while
    // reward to none raises false. During an overlay both answers are false, so nothing is raised.
    if (started_ && before != IsRewardedVideoAvailable()) {
        Later([](StandInVideoNetwork& n) {
            n.rewardedVideoAvailabilityChanged.Raise(n.IsRewardedVideoAvailable());
        });
    }
}

void StandInVideoNetwork::Init(const std::string& appKey) {
    if (appKey.empty()) {
        platform::Log::Warning("video ads: no application key, the network stays off");
        return;
    }
    appKey_ = appKey;
    started_ = true;
    // Raised later rather than inside Init, and the answer is worked out when the event goes out,
    // not now.
    Later([](StandInVideoNetwork& n) {
        n.rewardedVideoAvailabilityChanged.Raise(n.IsRewardedVideoAvailable());
    });
}

bool StandInVideoNetwork::IsRewardedVideoAvailable() const {
    return started_ && outcome_ != WatchOutcome::None && !Overlay();
}

platform::Node* StandInVideoNetwork::Overlay() const {
    platform::Node* node = overlay_.get();
    return node && !node->DestroyPending() ? node : nullptr;
}

void StandInVideoNetwork::ShowRewardedVideo() {
    if (!started_) {
        rewardedVideoAdShowFailed.Raise({kNotStarted, "the network is not started"});
    } else if (Overlay()) {
        rewardedVideoAdShowFailed.Raise({kAlreadyShowing, "a video is already showing"});
    } else if (outcome_ == WatchOutcome::None) {
        rewardedVideoAdShowFailed.Raise({kNoVideo, "no video to show"});
    } else {
        PlaceOverlay(true);
    }
}

// The loading flag is set at once and the ready flag only later, so repeated calls in between
// still give a single ready event.
void StandInVideoNetwork::LoadInterstitial() {
    if (!started_ || interstitialReady_ || interstitialLoading_) return;
    interstitialLoading_ = true;
    Later([](StandInVideoNetwork& n) {
        n.interstitialLoading_ = false;
        n.interstitialReady_ = true;
        n.interstitialAdReady.Raise();
    });
}

void StandInVideoNetwork::ShowInterstitial() {
    if (Overlay()) {
        // No test of started_ is needed here: an interstitial becomes ready only through
        // LoadInterstitial, which requires it.
        interstitialAdShowFailed.Raise({kAlreadyShowing, "a video is already showing"});
    } else if (!interstitialReady_) {
        interstitialAdShowFailed.Raise({kNoInterstitial, "no interstitial is loaded"});
    } else {
        // Used up before the overlay is placed, so another load is needed even if drawing fails.
        interstitialReady_ = false;
        PlaceOverlay(false);
    }
}

void StandInVideoNetwork::LoadBanner(platform::BannerSize, platform::AdPosition) {
    if (!started_) return;
    Later([](StandInVideoNetwork& n) {
        n.bannerLoaded_ = true;
        ++n.bannersLoaded_;
        n.bannerAdLoaded.Raise();
    });
}

void StandInVideoNetwork::DestroyBanner() {
    // The count of loaded banners is kept, so after one banner is destroyed the next to load is
    // no. 2.
    bannerLoaded_ = false;
}

void StandInVideoNetwork::ClickBanner() {
    if (!bannerLoaded_) return;
    bannerAdClicked.Raise();
    bannerAdLeftApplication.Raise();
}

void StandInVideoNetwork::Later(std::function<void(StandInVideoNetwork&)> fn) {
    // While an overlay holds the game still, the game's tweens wait: the overlay runs the work instead.
    if (platform::Node* overlay = Overlay()) {
        if (auto* shown = overlay->GetBehaviour<VideoAdOverlay>()) {
            shown->Defer(std::move(fn));
            return;
        }
    }
    // The waiting tween does not keep the network alive, and its work is dropped if the network
    // goes first. The network must be owned by a shared pointer, or this is empty and the work
    // never runs.
    std::weak_ptr<StandInVideoNetwork> self = weak_from_this();
    platform::TweenSequence::Create().AppendCallback([self, fn = std::move(fn)] {
        if (auto network = self.lock()) fn(*network);
    });
}

void StandInVideoNetwork::PlaceOverlay(bool rewardedVideo) {
    platform::Node* root = PlaceStandInView(
        rewardedVideo ? "Prefabs/Services/VideoAd" : "Prefabs/Services/InterstitialAd",
        rewardedVideo ? "VideoAd" : "InterstitialAd", kOverlaySortOrder, ScreenAnchor::Mode::FullScreen);
    // A missing view ends in the show-failed event, so the caller still gets an answer.
    if (!root) {
        if (rewardedVideo) {
            rewardedVideoAdShowFailed.Raise({kNoVideo, "the video cannot be drawn"});
        } else {
            interstitialAdShowFailed.Raise({kNoInterstitial, "the interstitial cannot be drawn"});
        }
        return;
    }
    // Set before the behaviour is added, so the overlay already counts as up when its own events
    // are raised.
    overlay_ = platform::NodeRef(root);
    root->AddBehaviour<VideoAdOverlay>(weak_from_this(), rewardedVideo, outcome_);
}

void StandInVideoNetwork::OverlayClosed(bool rewardedVideo) {
    if (!rewardedVideo) {
        interstitialAdClosed.Raise();
        return;
    }
    rewardedVideoAdClosed.Raise();
    // The next video loads while the viewer is back in the game.
    if (IsRewardedVideoAvailable()) {
        Later([](StandInVideoNetwork& n) {
            // Asked a second time because another video may have been shown, or the outcome
            // changed, since the work was queued.
            if (n.IsRewardedVideoAvailable()) n.rewardedVideoAvailabilityChanged.Raise(true);
        });
    }
}

}  // namespace sixrooms::services
