/*
 * Drives three advertising networks through static show and hide functions that a screen can call
 * without holding the controller, and counts returns from the background. Each call fetches its
 * network from the service slot, and an empty slot turns the call into nothing. Start creates the
 * banners and hides them, so that later calls only switch their visibility. The banner handles and
 * the in-house view id are static and outlast a single controller, while current_ points at the
 * one that receives pause notices.
 */
#include "services/ad_controller.h"

#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/system.h"
#include "platform/services/service_slot.h"
#include "services/product_settings.h"
#include "state/user_data.h"

namespace sixrooms::services {
namespace {
using state::UserData;

platform::VideoNetwork* Video() {
    return platform::ServiceSlot<platform::VideoNetwork>::Get();
}
platform::HouseAdNetwork* House() {
    return platform::ServiceSlot<platform::HouseAdNetwork>::Get();
}
platform::BannerNetwork* Banners() {
    return platform::ServiceSlot<platform::BannerNetwork>::Get();
}
}  // namespace

bool AdController::watchMovie = false;
int AdController::adViewId = 0;
std::unique_ptr<platform::BannerView> AdController::bannerView;
std::unique_ptr<platform::BannerView> AdController::rectangleBannerView;
AdController* AdController::current_ = nullptr;

void AdController::Awake() {
    current_ = this;
    // One listener for the process, passing on to the controller alive now: the engine may tear the
    // controller down at exit after the system's listener table is gone, so OnDestroy must not touch it.
    static const bool listening = [] {
        // A local static is initialised once, so a second controller's Awake takes over current_
        // without adding a listener. Two listeners would count every return twice.
        platform::System::AddPauseListener([](bool paused) {
            if (current_) current_->OnApplicationPause(paused);
        });
        return true;
    }();
    (void)listening;
}

void AdController::Start() {
    videoNetworkAppKey = ProductSettings::Get().videoAppKey;
    CompanyAdInit();
    RequestBottomBanner();
    RequestRectangleBanner();
    if (auto* video = Video()) {
        video->ReportAppStarted();
        video->SetClientSideCallbacks(true);
        video->Init(videoNetworkAppKey);
        video->LoadInterstitial();
        video->LoadBanner(platform::BannerSize::Standard, platform::AdPosition::Bottom);
    }
    HideBottomBanner();
}

// If a new controller has already awakened when the old one is destroyed, current_ points at the
// new one and must be left alone; hence the comparison with `this`.
void AdController::OnDestroy() {
    // The banner handles stay: their views are gone with the engine's nodes, and a new controller makes
    // new ones. Resetting them here could run after they were destroyed at exit.
    if (current_ == this) current_ = nullptr;
}

void AdController::CompanyAdInit() {
    auto* house = House();
    if (!house) return;
    const auto& s = ProductSettings::Get();
    house->AddSpot(s.housePartnerId, s.houseMediaId, s.houseBannerSpotId);
    house->StartSpot(s.houseBannerSpotId);
    // ShowBanner returns the view id that the later visibility calls need, so the banner is shown
    // once here and hidden straight away.
    adViewId = house->ShowBanner(s.houseBannerSpotId, platform::HorizontalAlign::Center,
                                 platform::VerticalAlign::Bottom, true);
    HideCompanyBanner();
    house->AddSpot(s.housePartnerId, s.houseMediaId, s.houseFullScreenSpotId);
    // The observer is given by node name, and before the full-screen spot starts, so that an early
    // ready notice already has its receiver.
    house->SetObserver(GetNode()->Name());
    house->StartSpot(s.houseFullScreenSpotId);
}

void AdController::RequestBottomBanner() {
    auto* banners = Banners();
    if (!banners) return;
    // Assigning to the unique_ptr destroys any banner left from an earlier controller.
    bannerView = banners->CreateBanner(ProductSettings::Get().standardBannerUnit,
                                       platform::BannerSize::Standard, platform::AdPosition::Bottom);
    request = platform::AdRequest();
    bannerView->LoadAd(request);
    // Hidden after loading, the banner waits until a screen asks for it.
    HideAdXBottomBanner();
}

void AdController::RequestRectangleBanner() {
    auto* banners = Banners();
    if (!banners) return;
    // The rectangle has its own handle and request, so it is shown and hidden independently of the
    // standard banner.
    rectangleBannerView =
        banners->CreateBanner(ProductSettings::Get().rectangleBannerUnit,
                              platform::BannerSize::MediumRectangle, platform::AdPosition::Bottom);
    requestRectangle = platform::AdRequest();
    rectangleBannerView->LoadAd(requestRectangle);
    HideRectangleBanner();
}

void AdController::ShowMovieAd() {
    if (auto* video = Video()) video->ShowRewardedVideo();
}

void AdController::ShowInterstitial() {
    if (auto* video = Video()) video->ShowInterstitial();
    // The count restarts even when there is no video network to ask.
    UserData::SetInt("PausedCount", 0);
}

void AdController::ShowBottomBanner() {
    ShowAdXBottomBanner();
}
void AdController::HideBottomBanner() {
    HideAdXBottomBanner();
}

void AdController::ShowAdXBottomBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Show();
}

void AdController::HideAdXBottomBanner() {
    if (bannerView) bannerView->Hide();
}

void AdController::ShowRectangleBanner() {
    if (rectangleBannerView) rectangleBannerView->Show();
}

void AdController::HideRectangleBanner() {
    if (rectangleBannerView) rectangleBannerView->Hide();
}

void AdController::ShowCompanyBanner() {
    if (auto* house = House()) house->SetBannerVisible(adViewId, true);
}

void AdController::HideCompanyBanner() {
    if (auto* house = House()) house->SetBannerVisible(adViewId, false);
}

void AdController::ShowCompanyAd() {
    // This reuses the spot-ready handler: the configured id passes its comparison, and an id left
    // empty by the settings stops there.
    CompanyAdSpotDidReady(ProductSettings::Get().houseFullScreenSpotId);
}

void AdController::CompanyAdSpotDidReady(const std::string& spotId) {
    const std::string& fullScreen = ProductSettings::Get().houseFullScreenSpotId;
    // The empty test is needed besides the comparison: when the setting is missing, fullScreen is
    // empty too and an empty spotId would equal it.
    if (spotId.empty() || spotId != fullScreen) return;
    if (auto* house = House()) house->ShowFullScreen(spotId);
}

bool AdController::IsMovieAvailable() {
    auto* video = Video();
    return video && video->IsRewardedVideoAvailable();
}

void AdController::OnApplicationPause(bool isPaused) {
    // The network is told of both directions, so this comes before the early returns below.
    if (auto* video = Video()) video->OnApplicationPause(isPaused);
    if (isPaused) {
        UserData::SetInt("pause", 1);
        platform::Log::Info("<color=red>onPause</color>");
        return;
    }
    // A "Twetter" of 1 exempts one return from the count and is used up by it. With "PausedCount"
    // at 2, that return leaves 2 and clears the flag; the next one makes 3.
    if (UserData::GetInt("Twetter") == 1) {
        UserData::SetInt("Twetter", 0);
        return;
    }
    int count = UserData::Increment("PausedCount");
    platform::Log::Info("<color=red>Tester onResume</color>" + std::to_string(count));
}

}  // namespace sixrooms::services
