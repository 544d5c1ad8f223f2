// Ad placements, the rewarded-video and interstitial events, and the count of returns from the
// background, on the stand-in networks.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "game/game_manager.h"
#include "media/sound.h"
#include "platform/core/button.h"
#include "platform/services/service_slot.h"
#include "platform/services/share.h"
#include "services/ad_controller.h"
#include "services/product_settings.h"
#include "services/services.h"
#include "services/stand_in_house_ad_network.h"
#include "services/stand_in_video_network.h"
#include "services/stand_in_view.h"
#include "services/video_script.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using media::Sound;
using services::AdController;
using services::StandInVideoNetwork;
using state::UserData;
using Lines = std::vector<std::string>;

// Each test starts with the ad controller and the video script running on nodes of their own and
// the networks' first loads done. The tests then drive frames by hand and judge the result by the
// overlay on top, the stored UserData values and the log lines.
class AdsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Sound::Initialize();
        services::ProductSettings::ResetForTests();
        // A static flag outlives the fixture, so a reward earned in one test would still be set in
        // the next without this.
        AdController::watchMovie = false;
        // As start-up creates them.
        for (const char* name : {"AdController", "VideoScript"}) {
            auto node = platform::Node::Create(name);
            if (std::string(name) == "AdController") {
                node->AddBehaviour<AdController>();
            } else {
                node->AddBehaviour<services::VideoScript>();
            }
            // OpenGameScreen loads another scene, and the controller has to be there afterwards to
            // answer the calls.
            node->survivesSceneLoad = true;
            platform::Engine::Get().AddRoot(std::move(node));
        }
        Frames(2);  // the controller's start, then the network's loads
    }
    void TearDown() override {
        // The pause state belongs to the static System and not to the fixture, so a test that ends
        // while the app is away would hand that state to the next one.
        if (platform::System::Paused()) platform::System::NotifyPause(false);
        ScreenTest::TearDown();
    }
    // The real game screen, its countdown running.
    static game::GameManager& OpenGameScreen() {
        // Stored before the scene loads, so the screen finds the value from its first frame on.
        UserData::SetInt("TutorialFinish", 1);
        platform::Engine::Get().LoadScene("GameScene");
        Frames(3);
        game::GameManager* screen = game::GameManager::Current();
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // reference. The exception ends the test instead.
        if (!screen) throw std::runtime_error("the game screen did not open");
        return *screen;
    }
    int Interstitials() const { return log.Count("Tester インステ表示"); }
    static StandInVideoNetwork& Video() {
        return *dynamic_cast<StandInVideoNetwork*>(platform::ServiceSlot<platform::VideoNetwork>::Get());
    }
    static services::StandInHouseAdNetwork& House() {
        return *dynamic_cast<services::StandInHouseAdNetwork*>(
            platform::ServiceSlot<platform::HouseAdNetwork>::Get());
    }
    static bool Shown(const std::string& name) { return platform::Engine::Get().FindActive(name) != nullptr; }
    // Gives "" when no overlay is up, so a test can compare with "" to check that everything is
    // closed.
    static std::string Overlay() {
        platform::Node* overlay = services::TopmostOverlay();
        return overlay ? overlay->Name() : "";
    }
    // Presses and releases at the centre of the node, through hit-testing, and runs that frame.
    static void TapAt(const platform::Node& node) {
        // Both pointer events are queued before the one frame that handles them. The node only
        // supplies the place: whatever lies on top at that point gets the tap, which is how a test
        // can tap "at" a button covered by an overlay.
        platform::Rect r = platform::Engine::Get().ScreenRect(node);
        platform::Engine::Get().QueuePointer({platform::PointerAction::Down, r.x + r.w / 2, r.y + r.h / 2});
        platform::Engine::Get().QueuePointer({platform::PointerAction::Up, r.x + r.w / 2, r.y + r.h / 2});
        Frames(1);
    }
    // Turns seconds into frames at 60 a second. The added half makes the cast round to the nearest
    // frame, so a product just below a whole number does not lose one: 0.1 s gives 6.5, cut to 6
    // frames.
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // The video listener's lines since `from`, in order.
    Lines TesterLines(size_t from = 0) const {
        Lines out;
        for (size_t i = from; i < log.lines.size(); ++i)
            if (log.lines[i].rfind("Tester ", 0) == 0) out.push_back(log.lines[i]);
        return out;
    }
    // Away and back; as on a phone, no frame of the game runs while it is in the background.
    static void ReturnFromBackground() {
        // Both notices come without a frame in between, so whatever is counted by the time they
        // return was counted in the notices themselves and not in a frame update.
        platform::System::NotifyPause(true);
        platform::System::NotifyPause(false);
        Frames(2);  // the game screen looks, and an interstitial it asks for opens
    }
    LogRecorder log;
};

TEST_F(AdsTest, RequestedVideoEndsAsTheViewerChooses) {
    const std::string opened = "Tester 開いた", started = "Tester 開始",
                      gone = "Tester 広告在庫の有無, value = false",
                      back = "Tester 広告在庫の有無, value = true";
    const std::string rewarded = "Tester 報酬を受ける" + std::to_string(StandInVideoNetwork::kRewardAmount) +
                                 " name = " + StandInVideoNetwork::kRewardName;
    struct Case {
        std::string outcome;
        double tapCloseAfter;  // < 0: the viewer does not tap the close button
        bool reward;
        Lines lines;
    };
    // The reward comes only when the video runs to its end: the third case has the same outcome as
    // the first, but the viewer closes it after one second and gets nothing. "gone" and "back"
    // frame each video that opens, as the stock is empty while one plays. With "none" nothing
    // opens and the failure is the only line.
    const Case cases[] = {
        {"reward",
         -1,
         true,
         {opened, started, gone, "Tester 終了false", rewarded, "Tester 閉じたtrue", back}},
        {"skip", -1, false, {opened, started, gone, "Tester 閉じたfalse", back}},
        {"reward", 1, false, {opened, started, gone, "Tester 閉じたfalse", back}},
        {"none", -1, false, {"Tester 失敗509, description : no video to show"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome + (c.tapCloseAfter >= 0 ? ", closed by the viewer" : ""));
        AdController::watchMovie = false;
        // Both values start away from 0 because a reward clears them. After the first case they
        // must read 0 and 0, after the others still 1 and 3.
        UserData::SetInt("pause", 1);
        UserData::SetInt("showHintCount", 3);
        services::SetVideoOutcome(c.outcome);
        Frames(1);
        Sound::StopAllSound();  // the asking screens stop the music first
        // Taken after the frame that follows the change of outcome, so lines logged by that change
        // stay out of the comparison.
        size_t from = log.lines.size();

        AdController::ShowMovieAd();
        Frames(1);
        EXPECT_EQ(Overlay(), c.outcome == "none" ? "" : "VideoAd");
        if (c.tapCloseAfter >= 0) {
            Seconds(c.tapCloseAfter);
            TapAt(*platform::Engine::Get().FindActive("AdClose"));
        }
        // Waits half a second longer than the whole video and its end card. For a video closed
        // early this also shows that no late reward or second close line follows.
        Seconds(StandInVideoNetwork::kVideoLength + StandInVideoNetwork::kEndCardLength + 0.5);

        EXPECT_EQ(TesterLines(from), c.lines);
        EXPECT_EQ(Overlay(), "");
        EXPECT_EQ(AdController::watchMovie, c.reward);
        EXPECT_EQ(UserData::GetInt("pause"), c.reward ? 0 : 1);
        EXPECT_EQ(UserData::GetInt("showHintCount"), c.reward ? 0 : 3);
        // The music was stopped before the request, so "game" can only come from the closing of
        // the video. With no video there is no close, and the silence stays.
        EXPECT_EQ(Sound::CurrentMusic(), c.outcome == "none" ? "" : "game");
        EXPECT_EQ(AdController::IsMovieAvailable(), c.outcome != "none");
    }
}

TEST_F(AdsTest, OverlaysTakeTheTapsOfTheGameBelow) {
    struct Case {
        std::string overlay;
        std::function<void()> show;
        std::string closeButton;
    };
    const Case cases[] = {
        {"VideoAd", &AdController::ShowMovieAd, "AdClose"},
        {"InterstitialAd", &AdController::ShowInterstitial, "AdClose"},
        {"HouseAd", &AdController::ShowCompanyAd, "HouseAdClose"},
    };
    platform::Node* game = Root("GameButton");
    // The button fills the whole 750 x 1334 area, so a tap that slipped past an overlay would be
    // counted wherever it landed.
    game->size = {750, 1334};
    game->hitArea = platform::HitArea{};
    int clicks = 0;
    game->AddBehaviour<platform::Button>()->AddListener([&clicks] { ++clicks; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        clicks = 0;
        c.show();
        Frames(1);
        ASSERT_EQ(Overlay(), c.overlay);
        TapAt(*game);
        EXPECT_EQ(clicks, 0);
        // The close button lies over the game button as well. The overlay goes with this tap, but
        // the same tap must not reach the game, so the count is still 0.
        TapAt(*platform::Engine::Get().FindActive(c.closeButton));
        EXPECT_EQ(Overlay(), "");
        EXPECT_EQ(clicks, 0);
        // The count of 1 proves that the button could be clicked all along, and that the zeros
        // before came from the overlay.
        TapAt(*game);
        EXPECT_EQ(clicks, 1);
        Frames(2);  // the next interstitial loads
    }
}

TEST_F(AdsTest, InterstitialStopsTheSoundRestartsGameMusicAndLoadsTheNext) {
    // These three lines come from the fixture's own start, so the controller has already asked for
    // an interstitial before any test shows one.
    EXPECT_EQ(TesterLines(),
              (Lines{"Tester VideoStart", "Tester 広告在庫の有無, value = true", "Tester インステ表示可能"}));
    Sound::PlayBGM("Title");
    UserData::SetInt("PausedCount", 5);
    size_t from = log.lines.size();

    AdController::ShowInterstitial();
    // Checked before any frame runs: the count goes from 5 to 0 in the call itself, not when the
    // overlay opens or closes.
    EXPECT_EQ(UserData::GetInt("PausedCount"), 0);
    Frames(1);
    EXPECT_EQ(Overlay(), "InterstitialAd");
    EXPECT_EQ(Sound::CurrentMusic(), "");
    // The second request is refused with code 510 and leaves the first alone. Its line therefore
    // stands between the showing of the first and the loading of the next.
    AdController::ShowInterstitial();  // one at a time
    Seconds(StandInVideoNetwork::kInterstitialLength);
    EXPECT_EQ(Overlay(), "");
    EXPECT_EQ(Sound::CurrentMusic(), "game");
    // The next interstitial is requested when this one closes and needs one more frame to be
    // ready.
    Frames(1);
    EXPECT_TRUE(Video().IsInterstitialReady());
    EXPECT_EQ(TesterLines(from), (Lines{"Tester インステ表示",
                                        "Tester インステ表示失敗, code :  510, description : a video is "
                                        "already showing",
                                        "Tester インステ表示可能"}));
}

TEST_F(AdsTest, EveryThirdReturnToTheGameScreenBringsOneInterstitial) {
    OpenGameScreen();
    // The count runs 1, 2, and at the third return the interstitial sets it back to 0. The log
    // line carries the count before that reset, so it reads 3 while PausedCount is already 0.
    for (int n = 1; n <= 3; ++n) {
        ReturnFromBackground();
        EXPECT_EQ(log.Count("<color=red>Tester onResume</color>" + std::to_string(n)), 1) << n;
        EXPECT_EQ(Interstitials(), n == 3 ? 1 : 0) << n;
        EXPECT_EQ(UserData::GetInt("PausedCount"), n == 3 ? 0 : n) << n;
    }
    // The interstitial takes the player away in turn, and its return is the first since it: two more
    // returns bring the next one.
    EXPECT_EQ(Overlay(), "InterstitialAd");
    Seconds(StandInVideoNetwork::kInterstitialLength + 0.1);
    EXPECT_EQ(Overlay(), "");
    EXPECT_EQ(UserData::GetInt("PausedCount"), 1);
    EXPECT_EQ(UserData::GetInt("pause"), 0);
    ReturnFromBackground();
    EXPECT_EQ(Interstitials(), 1);
    ReturnFromBackground();
    EXPECT_EQ(Interstitials(), 2);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 0);
    // Five trips to the background, three in the loop and two after it, and two interstitials make
    // seven departures. The second interstitial is still up, so a departure is logged when an
    // overlay opens, not when it closes.
    EXPECT_EQ(log.Count("<color=red>onPause</color>"), 7);
}

TEST_F(AdsTest, TwetterSkipsTheCountOfOneReturn) {
    UserData::SetInt("PausedCount", 1);
    UserData::SetInt("Twetter", 1);
    // With Twetter at 1 this return leaves the count at 1 and puts the flag back to 0. The flag is
    // used up by it, so the next return counts again and gives 2.
    ReturnFromBackground();
    EXPECT_EQ(UserData::GetInt("PausedCount"), 1);
    EXPECT_EQ(UserData::GetInt("Twetter"), 0);
    EXPECT_EQ(UserData::GetInt("pause"), 1);  // the departure itself is still noted
    ReturnFromBackground();
    EXPECT_EQ(UserData::GetInt("PausedCount"), 2);
}

TEST_F(AdsTest, AReturnAfterARewardDoesNotBringAnInterstitialByItself) {
    OpenGameScreen();
    // One return short of an interstitial, so the return from the video would bring one if the
    // count alone decided.
    UserData::SetInt("PausedCount", 2);
    // The video takes the player away, and the reward comes before the return.
    AdController::ShowMovieAd();
    Seconds(StandInVideoNetwork::kVideoLength + StandInVideoNetwork::kEndCardLength + 0.5);
    ASSERT_TRUE(AdController::watchMovie);
    EXPECT_EQ(Overlay(), "");
    EXPECT_EQ(UserData::GetInt("PausedCount"), 3);  // the return is counted ...
    EXPECT_EQ(Interstitials(), 0);                  // ... but the reward had cleared "pause"
    // This return raises the count from 3 to 4 and the interstitial still comes, so one that was
    // held back is not lost. Here "pause" is set by the departure and no reward clears it.
    ReturnFromBackground();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 0);
}

TEST_F(AdsTest, OverlaysHoldTheGameScreenStillAndCountAsATripAway) {
    struct Case {
        std::string overlay;
        std::function<void()> show;
        std::string closeButton;  // "": it closes by itself
        int pausedCountAfter;     // from 1 before
        int pauseAfterReturn;     // "pause" at the return, before the game screen looks
    };
    // Each case starts with a count of 1. The video and the house ad add their return and give 2.
    // The interstitial first sets the count to 0, so its return gives 1. The share sheet runs with
    // Twetter at 1, so its return is not counted and the count stays 1.
    const Case cases[] = {
        {"VideoAd", &AdController::ShowMovieAd, "", 2, 0},  // the reward clears "pause"
        {"InterstitialAd", &AdController::ShowInterstitial, "", 1, 1},
        {"HouseAd", &AdController::ShowCompanyAd, "HouseAdClose", 2, 1},
        {"ShareSheet",
         [] { platform::ServiceSlot<platform::ShareService>::Get()->Share("text", "link", {}); },
         "ShareClose", 1, 1},
    };
    OpenGameScreen();
    auto& engine = platform::Engine::Get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        UserData::SetInt("PausedCount", 1);
        UserData::SetInt("Twetter", c.overlay == "ShareSheet" ? 1 : 0);  // as the share button sets it
        UserData::SetInt("pause", 0);
        UserData::totalTime = 100;
        c.show();
        // No frame has run since the call, so the departure is noted as soon as the overlay is
        // asked for.
        EXPECT_EQ(UserData::GetInt("pause"), 1);  // the departure
        // Kept to show that engine time stands still under the overlay. The comparison below is
        // exact, so the frame in which the overlay closes may not move the clock either.
        double time = engine.Time();
        // Longer than any overlay's own countdown: those close by themselves meanwhile.
        for (int frame = 0; frame < 12 * 60 && Overlay() == c.overlay; ++frame) Frames(1);
        if (!c.closeButton.empty()) {
            ASSERT_EQ(Overlay(), c.overlay);
            TapAt(*engine.FindActive(c.closeButton));
        }
        ASSERT_EQ(Overlay(), "");
        EXPECT_EQ(engine.Time(), time);
        EXPECT_EQ(UserData::totalTime, 100);
        EXPECT_EQ(UserData::GetInt("PausedCount"), c.pausedCountAfter);
        EXPECT_EQ(UserData::GetInt("pause"), c.pauseAfterReturn);
        EXPECT_EQ(UserData::GetInt("Twetter"), 0);
        // c refers into the array, so the pointer difference is the index of the case. The log is
        // not cleared between cases, and each overlay adds one departure: 1 after the first, 4
        // after the last.
        EXPECT_EQ(log.Count("<color=red>onPause</color>"), static_cast<int>(&c - cases) + 1);
        // One second of play takes the countdown from 100 to 99, which shows that the clock runs
        // on from where it stopped and does not make up for the time under the overlay.
        Seconds(1);  // the game runs again, and the game screen has looked at "pause"
        EXPECT_NEAR(UserData::totalTime, 99, 1e-3);
        EXPECT_EQ(UserData::GetInt("pause"), 0);
        EXPECT_EQ(Overlay(), "");
    }
}

TEST_F(AdsTest, ATripToTheBackgroundUnderAnOverlayIsNoDepartureOfItsOwn) {
    UserData::SetInt("PausedCount", 1);
    AdController::ShowCompanyAd();
    Frames(1);
    // The house ad already counts as a trip away, so this pair of notices changes nothing and the
    // count stays 1. Only closing the ad makes it 2.
    platform::System::NotifyPause(true);
    platform::System::NotifyPause(false);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 1);
    TapAt(*platform::Engine::Get().FindActive("HouseAdClose"));
    EXPECT_EQ(UserData::GetInt("PausedCount"), 2);
    // Away to the background while it is up, and its close while away: the return is when the app is back.
    AdController::ShowCompanyAd();
    Frames(1);
    platform::System::NotifyPause(true);
    // Frames are driven by hand, so the ad can close while the app is paused. The return is held
    // back until the app itself is there again: the count stays 2 here and becomes 3 after the
    // notice below.
    TapAt(*platform::Engine::Get().FindActive("HouseAdClose"));
    EXPECT_EQ(UserData::GetInt("PausedCount"), 2);
    platform::System::NotifyPause(false);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 3);
    // Two ads were shown and the app went away twice under them, yet only the two ads count as
    // departures.
    EXPECT_EQ(log.Count("<color=red>onPause</color>"), 2);
}

TEST_F(AdsTest, TapOnTheVideoNetworksBannerTakesOneReturnOffAndReloadsIt) {
    UserData::SetInt("PausedCount", 2);
    AdController::ShowMovieAd();
    Frames(1);
    platform::Node* banner = platform::Engine::Get().FindActive("AdVideoBanner");
    ASSERT_NE(banner, nullptr);
    // Earlier loads are already in this number, so the check below is for one more and not for a
    // fixed total.
    int loaded = Video().BannersLoaded();
    // The tap takes the count from 2 to 1 at once and destroys the banner. Two frames later its
    // replacement is up.
    TapAt(*banner);
    EXPECT_EQ(UserData::GetInt("PausedCount"), 1);
    EXPECT_FALSE(Shown("AdVideoBanner"));  // destroyed, the new one is loading
    Frames(2);
    EXPECT_EQ(Video().BannersLoaded(), loaded + 1);
    EXPECT_TRUE(Shown("AdVideoBanner"));
    // The tap left the app, and the video's close is the return: no change in all.
    Seconds(StandInVideoNetwork::kVideoLength + StandInVideoNetwork::kEndCardLength);
    EXPECT_EQ(Overlay(), "");
    EXPECT_EQ(UserData::GetInt("PausedCount"), 2);
}

TEST_F(AdsTest, StartLeavesEveryBannerHiddenAndPlacementsShowThem) {
    const auto& settings = services::ProductSettings::Get();
    EXPECT_TRUE(Video().Started());
    EXPECT_TRUE(Video().AppStartReported());
    EXPECT_TRUE(Video().ClientSideCallbacks());
    EXPECT_EQ(Video().AppKey(), settings.videoAppKey);
    EXPECT_TRUE(Video().IsInterstitialReady());
    EXPECT_TRUE(Video().BannerLoaded());
    EXPECT_TRUE(House().Started(settings.houseBannerSpotId));
    EXPECT_TRUE(House().Started(settings.houseFullScreenSpotId));
    EXPECT_EQ(House().Observer(), "AdController");
    EXPECT_NE(AdController::adViewId, 0);

    struct Step {
        std::function<void()> placement;
        bool bottom, rectangle, house;
    };
    // The steps build on each other, so their order matters: each row gives what is visible after
    // all the placements so far. The empty first step checks the state after the start, and the
    // repeated one shows that showing a visible banner leaves it visible. The AdX calls act on the
    // same bottom banner as the plain ones.
    const Step steps[] = {
        {[] {}, false, false, false},
        {&AdController::ShowBottomBanner, true, false, false},
        {&AdController::ShowBottomBanner, true, false, false},
        {&AdController::ShowRectangleBanner, true, true, false},
        {&AdController::HideBottomBanner, false, true, false},
        {&AdController::ShowCompanyBanner, false, true, true},
        {&AdController::HideRectangleBanner, false, false, true},
        {&AdController::ShowAdXBottomBanner, true, false, true},
        {&AdController::HideCompanyBanner, true, false, false},
        {&AdController::HideAdXBottomBanner, false, false, false},
    };
    int n = 0;
    for (const auto& step : steps) {
        step.placement();
        Frames(1);
        EXPECT_EQ(Shown("AdBanner"), step.bottom) << "step " << n;
        EXPECT_EQ(Shown("AdRectangle"), step.rectangle) << "step " << n;
        EXPECT_EQ(Shown("HouseBanner"), step.house) << "step " << n;
        ++n;
    }
}

TEST_F(AdsTest, BannerSitsOnTheBottomEdgeOfAnyScreen) {
    AdController::ShowBottomBanner();
    // The first entry names the pair type for the braces after it. The sizes include a tall screen
    // and one wider than it is high, so the banner cannot pass by being placed for one shape
    // alone.
    for (auto [w, h] : {std::pair{750, 1334}, {1080, 2400}, {1600, 1000}}) {
        platform::Engine::Get().GetViewport().SetScreenSize(w, h);
        Frames(1);
        // Screen y grows downwards, so r.y + r.h is the lower edge and must equal the screen
        // height. One pixel of leeway allows for rounding when the layout is scaled.
        platform::Rect r =
            platform::Engine::Get().ScreenRect(*platform::Engine::Get().FindActive("AdBanner"));
        EXPECT_NEAR(r.y + r.h, h, 1) << w << "x" << h;
        EXPECT_NEAR(r.x + r.w / 2, w / 2.0, 1) << w << "x" << h;
    }
}

// Records what the controller asks of the banner network's views.
class RecordingBanners : public platform::BannerNetwork {
public:
    class View : public platform::BannerView {
    public:
        // The list belongs to the RecordingBanners that made the view, so that object has to
        // outlive its views. The test keeps it alive through its own shared pointer.
        explicit View(Lines* calls) : calls_(calls) {}
        void LoadAd(const platform::AdRequest&) override { calls_->push_back("load"); }
        void Show() override { calls_->push_back("show"); }
        void Hide() override { calls_->push_back("hide"); }
        // Answers false even after Show, so the recorded calls stand for a view that never reports
        // itself as shown.
        bool IsShown() const override { return false; }

    private:
        Lines* calls_;
    };
    std::unique_ptr<platform::BannerView> CreateBanner(const std::string&, platform::BannerSize size,
                                                       platform::AdPosition) override {
        // The size alone picks the list: Standard goes to bottom and every other size to
        // rectangle. The unit name and the position are ignored.
        return std::make_unique<View>(size == platform::BannerSize::Standard ? &bottom : &rectangle);
    }
    Lines bottom, rectangle;
};

TEST_F(AdsTest, ShowingTheBottomBannerHidesItFirst) {
    auto banners = std::make_shared<RecordingBanners>();
    // Has to come before the second controller is added, because a controller creates its views
    // when it starts. The one from the fixture already has views from the earlier network.
    platform::ServiceSlot<platform::BannerNetwork>::Use(banners);
    Root("SecondController")->AddBehaviour<AdController>();
    Frames(1);
    EXPECT_EQ(banners->bottom,
              (Lines{"load", "hide", "hide"}));  // its own request, then the start's last step
    EXPECT_EQ(banners->rectangle, (Lines{"load", "hide"}));
    // Drops the calls of the start, so that the comparison below holds only what the two show
    // calls did.
    banners->bottom.clear();
    // The static call reaches the views of the controller that started last. Each call gives
    // "hide" and then "show", even the second one with the banner already asked to show, hence
    // four entries.
    AdController::ShowBottomBanner();
    AdController::ShowBottomBanner();
    EXPECT_EQ(banners->bottom, (Lines{"hide", "show", "hide", "show"}));
}

TEST_F(AdsTest, InHouseFullScreenAdShowsOnlyForItsSpotAndClosesWithItsButton) {
    const auto& settings = services::ProductSettings::Get();
    EXPECT_TRUE(House().ReportSpotReady(settings.houseBannerSpotId));
    Frames(1);
    EXPECT_EQ(Overlay(), "");  // the banner spot being ready shows nothing
    EXPECT_TRUE(House().ReportSpotReady(settings.houseFullScreenSpotId));
    Frames(1);
    EXPECT_EQ(Overlay(), "HouseAd");
    AdController::ShowCompanyAd();  // one at a time
    Frames(1);
    // TopmostOverlay would give the same name for one ad or for two on top of each other, so the
    // roots are counted. Each comparison adds 0 or 1.
    int overlays = 0;
    for (platform::Node* root : platform::Engine::Get().RootsInDrawOrder())
        overlays += root->Name() == "HouseAd";
    EXPECT_EQ(overlays, 1);
    TapAt(*platform::Engine::Get().FindActive("HouseAdClose"));
    EXPECT_EQ(Overlay(), "");
    // The refusal of a second ad lasts only while one is up: after the close, a new request opens
    // it again.
    AdController::ShowCompanyAd();
    Frames(1);
    EXPECT_EQ(Overlay(), "HouseAd");
}

}  // namespace
}  // namespace sixrooms::test
